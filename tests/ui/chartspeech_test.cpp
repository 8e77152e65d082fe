// The chart window as a screen reader and a keyboard meet it: each chart view
// a chart named by its title and described by what it shows, the window
// opening on its commands, and a focused view marked on the screen but not in
// a saved picture.
#include <QAccessible>
#include <QChartView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

#include "probe.h"
#include "sim/expectedpath.h"
#include "sim/random.h"
#include "ui/frmchart.h"

namespace {

frmchart* chartwindow(const frmtussle& window) {
    return window.findChild<frmchart*>(QStringLiteral("frmchart"));
}

void openchart(frmtussle& window) {
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.windowHandle(), Qt::Key_G, Qt::ControlModifier);
    QTRY_VERIFY(chartwindow(window) && chartwindow(window)->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(chartwindow(window)));
}

QAccessibleInterface* view(const frmtussle& window, const char* name) {
    return QAccessible::queryAccessibleInterface(chartwindow(window)->control(name));
}

QString description(const frmtussle& window, const char* name) {
    return view(window, name)->text(QAccessible::Description);
}

// "A: 50.00% at turn 1, 61.00% at turn 200": the grid's cells of the column.
QString startandend(const frmtussle& window, const QString& who, int column) {
    const int last = probe::gridrows(window) - 1;
    return QStringLiteral("%1: %2 at turn 1, %3 at turn %4")
        .arg(who, probe::cell(window, 1, column), probe::cell(window, last, column))
        .arg(last);
}

// The numbers that each "this model expects" of a description gives, in order.
QList<double> expectations(const QString& text) {
    static const QRegularExpression expects(QStringLiteral("where this model expects ([-0-9.]+)(%?)"));
    QList<double> out;
    for (const auto& m : expects.globalMatch(text)) out.append(m.captured(1).toDouble());
    return out;
}

// The percentages just before each `marker` of a text, in order.
QList<double> numbersafter(const QString& text, const QString& marker) {
    const QRegularExpression number(QStringLiteral("([-0-9.]+)% ") + QRegularExpression::escape(marker));
    QList<double> out;
    for (const auto& m : number.globalMatch(text)) out.append(m.captured(1).toDouble());
    return out;
}

}  // namespace

class ChartSpeechTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void viewsAreChartsNamedByTheirTitles();
    void descriptionsSayWhatTheChartsShow_data();
    void descriptionsSayWhatTheChartsShow();
    void manyRunsAreNamedAndDescribed();
    void opensOnItsCommandsAndTabReachesTheCharts();
    void focusIsMarkedOnTheScreenButNotInThePicture();
};

void ChartSpeechTest::viewsAreChartsNamedByTheirTitles() {
    frmtussle window;
    probe::show(window);
    probe::click(window, "Opt2pop");
    probe::click(window, "cmdstart");
    openchart(window);
    const std::pair<const char*, const char*> titles[] = {
        {"chtshares", "Share of each strategy per turn"},
        {"chtsizes", "Population size per turn"},
        {"chttrajectory", "Hawk shares of the two populations"},
    };
    for (const auto& [name, title] : titles) {
        QAccessibleInterface* iface = view(window, name);
        QCOMPARE(iface->role(), QAccessible::Chart);
        QCOMPARE(iface->text(QAccessible::Name), QString::fromLatin1(title));
        QVERIFY(iface->state().focusable);
        // One picture: the scroll area's parts are not a reader's business.
        QCOMPARE(iface->childCount(), 0);
    }
}

void ChartSpeechTest::descriptionsSayWhatTheChartsShow_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<bool>("two");
    QTest::newRow("one population") << QStringList{} << false;
    QTest::newRow("one population with Bullies") << QStringList{"Chkbully"} << false;
    QTest::newRow("two populations") << QStringList{"Opt2pop"} << true;
}

// Where each line starts and ends, as the grid shows it, what this model
// expects at the end, the game's equilibrium where only Hawks and Doves play,
// and this model's rest point where one population has one that attracts.
void ChartSpeechTest::descriptionsSayWhatTheChartsShow() {
    QFETCH(QStringList, clicks);
    QFETCH(bool, two);
    frmtussle window(std::make_unique<tussle::SeededRandom>(11));
    probe::show(window);
    for (const QString& c : clicks) probe::click(window, qPrintable(c));
    if (clicks.contains(QStringLiteral("Chkbully"))) probe::choose(window, "cbobullyset1", "10");
    probe::click(window, "cmdstart");
    openchart(window);
    const tussle::ExpectedPath path = tussle::expectedpath(window.readsettings());
    const bool bully = clicks.contains(QStringLiteral("Chkbully"));

    const QString shares = description(window, "chtshares");
    const QString hawks = two ? QStringLiteral("Hawks of population 1") : QStringLiteral("Hawks");
    QVERIFY2(shares.startsWith(startandend(window, hawks, 1) + QStringLiteral(", where this model expects ")),
             qPrintable(shares));
    QVERIFY2(
        shares.contains(startandend(
            window, two ? QStringLiteral("Doves of population 2") : QStringLiteral("Doves"), two ? 6 : 2)),
        qPrintable(shares));
    QCOMPARE(shares.contains(QStringLiteral("Bullies: ")), bully);
    const QList<double> expects = expectations(shares);
    QCOMPARE(expects.size(), (bully ? 3 : 2) * (two ? 2 : 1));
    QVERIFY(qAbs(expects[0] - 100 * *tussle::expectedshare(path, path.turns(), 1, tussle::Strategy::Hawk)) <=
            0.005);
    QCOMPARE(shares.contains(QStringLiteral("Game equilibrium: 7/12 Hawks")), !bully);
    QCOMPARE(shares.contains(QStringLiteral("This model's rest point: 3/5 Hawks.")), !two && !bully);

    const QString sizes = description(window, "chtsizes");
    QVERIFY2(sizes.startsWith(startandend(window, QStringLiteral("Members of population 1"), 9)),
             qPrintable(sizes));
    QCOMPARE(sizes.contains(QStringLiteral("Members of population 2")), two);
    QCOMPARE(expectations(sizes).value(0), std::round(tussle::expectedtotal(path, path.turns(), 1)));

    const QString trajectory = description(window, "chttrajectory");
    QCOMPARE(trajectory.isEmpty(), !two);
    if (two) {
        const int last = probe::gridrows(window) - 1;
        QVERIFY2(
            trajectory.startsWith(QStringLiteral("Hawks of population 1 and of population 2: %1 and %2 at "
                                                 "turn 1, %3 and %4 at turn %5")
                                      .arg(probe::cell(window, 1, 1), probe::cell(window, 1, 5),
                                           probe::cell(window, last, 1), probe::cell(window, last, 5))
                                      .arg(last)),
            qPrintable(trajectory));
        QVERIFY(trajectory.endsWith(QStringLiteral("Game equilibrium: 7/12 Hawks in both populations.")));
    }
}

// The chart of many runs, once made: each strategy's mean at the first and the
// last turn and its 5th to 95th percentile at the last, from the runs' bands.
void ChartSpeechTest::manyRunsAreNamedAndDescribed() {
    frmtussle window;
    probe::show(window);
    probe::choose(window, "cboturns", "100");
    probe::click(window, "cmdstart");
    openchart(window);
    frmchart* c = chartwindow(window);
    QAccessibleInterface* runs = view(window, "chtruns");
    QCOMPARE(runs->role(), QAccessible::Chart);
    QCOMPARE(runs->text(QAccessible::Name), QStringLiteral("Share of each strategy over many runs"));
    c->control<QSpinBox>("spnruns")->setValue(20);
    c->control<QLineEdit>("txtseed")->setText(QStringLiteral("7"));
    QTest::mouseClick(c->control<QPushButton>("cmdrepeat"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(c->repeated(), 240000);
    const tussle::experiment::ShareBands& bands = c->repeated()->bands;
    const QString said = runs->text(QAccessible::Description);
    QVERIFY2(said.startsWith(QStringLiteral("20 runs from seed 7. Hawks: a mean of ")), qPrintable(said));
    const QList<double> means = numbersafter(said, QStringLiteral("at turn 100"));
    QCOMPARE(means.size(), static_cast<qsizetype>(bands.strategies.size()));
    for (qsizetype i = 0; i < means.size(); ++i)
        QVERIFY(qAbs(means[i] - 100 * bands.at(bands.mean, 100, static_cast<std::size_t>(i))) <= 0.005);
    QVERIFY2(said.contains(QStringLiteral("where 5 in 100 runs end below ")), qPrintable(said));
    QVERIFY2(
        said.endsWith(QStringLiteral("Game equilibrium: 7/12 Hawks. This model's rest point: 3/5 Hawks.")),
        qPrintable(said));
}

// The focus does not land on a chart when the window opens: on Save As once
// there is a run, else on Close. Tab then reaches each chart.
void ChartSpeechTest::opensOnItsCommandsAndTabReachesTheCharts() {
    {
        frmtussle norun;
        probe::show(norun);
        openchart(norun);
        QCOMPARE(chartwindow(norun)->focusWidget(), chartwindow(norun)->control("cmdclosechart"));
    }
    frmtussle window;
    probe::show(window);
    probe::click(window, "cmdstart");
    openchart(window);
    frmchart* c = chartwindow(window);
    QCOMPARE(c->focusWidget(), c->control("cmdsavechart"));
    // Once round the window's Tab stops, back to Save As.
    QStringList reached;
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(c->focusWidget(), Qt::Key_Tab);
        if (c->focusWidget() == c->control("cmdsavechart")) break;
        if (auto* v = qobject_cast<QChartView*>(c->focusWidget())) {
            QVERIFY(!QAccessible::queryAccessibleInterface(v)->text(QAccessible::Description).isEmpty());
            reached.append(v->objectName());
        }
    }
    QCOMPARE(c->focusWidget(), c->control("cmdsavechart"));
    reached.sort();
    QCOMPARE(reached, (QStringList{"chtshares", "chtsizes"}));
    // Back on a chart when it closed, the window opens again on its commands.
    while (!qobject_cast<QChartView*>(c->focusWidget())) QTest::keyClick(c->focusWidget(), Qt::Key_Tab);
    QTest::keyClick(c, Qt::Key_Escape);
    QTRY_VERIFY(!c->isVisible());
    openchart(window);
    QCOMPARE(c->focusWidget(), c->control("cmdsavechart"));
}

// A chart that Tab reached shows a focus frame; the picture saved then is the
// one saved with the focus elsewhere.
void ChartSpeechTest::focusIsMarkedOnTheScreenButNotInThePicture() {
    frmtussle window(std::make_unique<tussle::SeededRandom>(4));
    probe::show(window);
    probe::click(window, "cmdstart");
    openchart(window);
    frmchart* c = chartwindow(window);
    auto* shares = c->control<QChartView>("chtshares");
    const QImage unfocused = shares->grab().toImage();
    while (c->focusWidget() != shares) QTest::keyClick(c->focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(shares->grab().toImage() != unfocused);

    QTemporaryDir folder;
    const QString focused = folder.filePath(QStringLiteral("focused.png"));
    QVERIFY(c->savechart(focused));
    QVERIFY(shares->hasFocus());
    c->control("cmdclosechart")->setFocus();
    QTRY_VERIFY(shares->grab().toImage() == unfocused);
    const QString elsewhere = folder.filePath(QStringLiteral("elsewhere.png"));
    QVERIFY(c->savechart(elsewhere));
    QCOMPARE(QImage(focused), QImage(elsewhere));
}

QTEST_MAIN(ChartSpeechTest)
#include "chartspeech_test.moc"
