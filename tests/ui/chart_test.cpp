// The chart of the run in a window of its own: how it opens and closes, what
// it draws in each mode, that it follows the grid and the model, and saving it.
#include <QAbstractAxis>
#include <QAction>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QXYSeries>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>

#include "fulldisk.h"
#include "modal.h"
#include "probe.h"
#include "sim/expectedpath.h"
#include "sim/random.h"
#include "ui/frmchart.h"

namespace {

// Finds the chart window by its object name, among the main window's descendants. It is null until
// the chart has been opened for the first time. Afterwards it is found whether open or closed,
// because closing only hides it.
frmchart* chartwindow(const frmtussle& window) {
    return window.findChild<frmchart*>(QStringLiteral("frmchart"));
}

// The chart window is used without a null check, so the chart must have been opened before this is
// called.
QChart* chart(const frmtussle& window, const char* view) {
    return chartwindow(window)->control<QChartView>(view)->chart();
}

// The names come in the order the series were added to the chart, and the tests compare that order
// too. Series without a legend entry are listed as well.
QStringList seriesnames(QChart* c) {
    QStringList names;
    for (const QAbstractSeries* s : c->series()) names << s->name();
    return names;
}

// Only markers that are switched on count, so a series can be in seriesnames() and yet be absent
// here.
QStringList legendlabels(QChart* c) {
    QStringList labels;
    for (QLegendMarker* m : c->legend()->markers()) {
        if (m->isVisible()) labels << m->label();
    }
    return labels;
}

// Finds the first series of that name. A missing name aborts the whole test program through
// qFatal, so callers need no check before they read the points.
QXYSeries* series(QChart* c, const QString& name) {
    for (QAbstractSeries* s : c->series()) {
        if (s->name() == name) return qobject_cast<QXYSeries*>(s);
    }
    qFatal("no series %s", qPrintable(name));
}

// The key goes to the native window and not straight to the widget, so it takes the usual way
// through shortcuts and focus. windowHandle() is null until the widget has been shown.
void key(QWidget& w, Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(w.windowHandle(), k, modifiers);
}

// Ctrl+G is a shortcut of the main window, so that window has to be active before the key is sent.
// The wait at the end covers both the creation of the chart window and its showing.
void openchart(frmtussle& window) {
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    key(window, Qt::Key_G, Qt::ControlModifier);
    QTRY_VERIFY(chartwindow(window) && chartwindow(window)->isVisible());
}

// choices is a flat list of pairs, control name then value: {"cboturns", "300"} chooses 300 in
// cboturns. A last name without a value is ignored. The clicks come first, so that Chkbully, say,
// is on before cbobullyset1 is chosen.
void setup(frmtussle& window, const QStringList& clicks, const QStringList& choices) {
    for (const QString& c : clicks) probe::click(window, qPrintable(c));
    for (qsizetype i = 0; i + 1 < choices.size(); i += 2)
        probe::choose(window, qPrintable(choices[i]), choices[i + 1]);
}

// A grid column as the chart should draw it: (turn, number) where the cell has one.
QList<QPointF> gridpoints(const frmtussle& window, int column) {
    QList<QPointF> points;
    // Row 1 is turn 1, so the row number serves as the turn; row 0 holds no turn. With 100 turns
    // the grid has 101 rows and a full column gives 100 points.
    for (int row = 1; row < probe::gridrows(window); ++row) {
        QString text = probe::cell(window, row, column);
        // An empty cell gives no point at all, not a zero: the chart must leave it out too.
        if (text.isEmpty()) continue;
        // Shares are shown with a percent sign and sizes without one. "50.00%" in row 1 becomes
        // the point (1, 50).
        if (text.endsWith('%')) text.chop(1);
        points.append(QPointF(row, text.toDouble()));
    }
    return points;
}

// The leading space matters: it is appended to a series name, so "Hawk" gives "Hawk expected by
// this model".
const QString expected = QStringLiteral(" expected by this model");
const QString game = QStringLiteral("game equilibrium: 7/12 Hawks");
const QString rest = QStringLiteral("this model's rest point: 3/5 Hawks");

}  // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data supplies the
// rows for the test of the same name, which runs once for each row. initTestCase runs once before
// them all.
class ChartTest : public QObject {
    Q_OBJECT
private slots:
    // The file dialogs keep their last folder among Qt's test settings, not the user's.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs after each test and each data row, also when one has failed, so that nothing prepared
    // for a dialog reaches the next test.
    void cleanup() { probe::forgetmodals(); }
    void opensByMenuAndShortcutAndEscapeClosesIt();
    void saysNoRunHasBeenMadeUntilTheFirstRun();
    void seriesMatchTheMode_data();
    void seriesMatchTheMode();
    void seriesAreTheGridsAndTheModelsNumbers();
    void followsTheGridNotTheControls();
    void savesAsPngAndSvg_data();
    void savesAsPngAndSvg();
    void failedSaveShowsAMessageAndWritesNothing();
    void savingOnAFullDiskKeepsTheOldFile_data();
    void savingOnAFullDiskKeepsTheOldFile();
    void closingTheMainWindowClosesIt();
};

void ChartTest::opensByMenuAndShortcutAndEscapeClosesIt() {
    frmtussle window;
    probe::show(window);
    // The chart window is not made together with the main window, only when it is first asked for.
    QVERIFY(!chartwindow(window));
    openchart(window);
    frmchart* c = chartwindow(window);
    QVERIFY(c->isWindow());
    QCOMPARE(c->windowTitle(), QStringLiteral("Tussle Game - Chart"));
    QVERIFY(QTest::qWaitForWindowActive(c));
    key(*c, Qt::Key_Escape);
    QTRY_VERIFY(!c->isVisible());
    QVERIFY(window.isVisible());

    window.findChild<QAction*>(QStringLiteral("mnuchart"))->trigger();
    QTRY_VERIFY(c->isVisible());
    // Reopening must show the same object. The other tests rely on this when they keep the pointer
    // c across a close.
    QCOMPARE(chartwindow(window), c);
    QVERIFY(QTest::qWaitForWindowActive(c));
    QTest::mouseClick(c->control<QPushButton>("cmdclosechart"), Qt::LeftButton);
    QTRY_VERIFY(!c->isVisible());
}

void ChartTest::saysNoRunHasBeenMadeUntilTheFirstRun() {
    frmtussle window;
    probe::show(window);
    openchart(window);
    frmchart* c = chartwindow(window);
    QVERIFY(c->control("lblnorun")->isVisible());
    QVERIFY(c->control<QLabel>("lblnorun")->text().contains(QStringLiteral("No run has been made")));
    QVERIFY(!c->control("frmcharts")->isVisible());
    QVERIFY(!c->control("cmdsavechart")->isEnabled());

    // The run ends with the chart open: it draws the run at once.
    probe::click(window, "cmdstart");
    // Checked without waiting: the chart has to be up to date by the time the click on cmdstart
    // returns.
    QVERIFY(!c->control("lblnorun")->isVisible());
    QVERIFY(c->control("frmcharts")->isVisible());
    QVERIFY(c->control("cmdsavechart")->isEnabled());
    QVERIFY(c->control<QLabel>("lblruntitle")
                ->text()
                .startsWith(QStringLiteral("1 population: 50 Hawks, 50 Doves")));
}

void ChartTest::seriesMatchTheMode_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QStringList>("shares");
    QTest::addColumn<QStringList>("legend");  // of the shares
    QTest::addColumn<QStringList>("sizes");
    QTest::addColumn<QStringList>("trajectory");  // empty: not shown
    QTest::addColumn<QStringList>("simplex");     // empty: not shown
    // These names are for the triangle chart alone. Its "expected by this model" is a whole name,
    // without the leading space of the suffix above.
    const QStringList simplex{"the mixes", "this model's expected motion", "the run",
                              "expected by this model"};
    const QStringList rests{"rest point, attracting", "rest point, not attracting"};
    // Puts each expected path right after its own run: {"Hawk", "Dove"} gives Hawk, Hawk expected
    // by this model, Dove, Dove expected by this model.
    const auto with = [](const QStringList& names) {
        QStringList out;
        for (const QString& n : names) out << n << n + expected;
        return out;
    };
    // The two equilibrium lines come after the shares and their paths. The legend expected here
    // has two entries for these six series.
    QTest::newRow("one population, Hawks and Doves")
        << QStringList{} << QStringList{} << with({"Hawk", "Dove"}) + QStringList{game, rest}
        << QStringList{"Hawk", "Dove"} << with({"Pop. 1"}) << QStringList{} << QStringList{};
    // A third strategy removes the game's equilibrium line, while the model's rest point stays and
    // moves to 1/2 Hawks. With exactly three strategies in play the simplex is shown, with its
    // rest points.
    QTest::newRow("one population with Bullies")
        << QStringList{"Chkbully"} << QStringList{"cbobullyset1", "10"}
        << with({"Hawk", "Dove", "Bully"}) + QStringList{"this model's rest point: 1/2 Hawks"}
        << QStringList{"Hawk", "Dove", "Bully"} << with({"Pop. 1"}) << QStringList{} << simplex + rests;
    // Mutation brings Bullies and Retaliators into play although their boxes are off. That makes
    // four strategies, one too many for the simplex.
    QTest::newRow("one population, mutants of every strategy")
        << QStringList{} << QStringList{"cbomutate", "0.5"}
        << with({"Hawk", "Dove", "Bully", "Retaliator"}) +
               QStringList{"this model's rest point: 0.0009 Hawks"}
        << QStringList{"Hawk", "Dove", "Bully", "Retaliator"} << with({"Pop. 1"}) << QStringList{}
        << QStringList{};
    // Each strategy now has a series for each population, told apart by (1) and (2), while the
    // legend names it once. The rest point line is not expected with two populations; the game's
    // equilibrium is in both the shares and the trajectory.
    QTest::newRow("two populations, Hawks and Doves")
        << QStringList{"Opt2pop"} << QStringList{}
        << with({"Hawk (1)", "Dove (1)", "Hawk (2)", "Dove (2)"}) + QStringList{game}
        << QStringList{"Hawk", "Dove"} << with({"Pop. 1", "Pop. 2"})
        << QStringList{"Run", "Expected by this model", "turn 1", "turn 200", game} << QStringList{};
    // Two populations leave the columns of a switched-off strategy empty, mutants or not.
    QTest::newRow("two populations, mutants, both switched off")
        << QStringList{"Opt2pop"} << QStringList{"cbomutate", "1.", "cboturns", "300"}
        << with({"Hawk (1)", "Dove (1)", "Hawk (2)", "Dove (2)"}) << QStringList{"Hawk", "Dove"}
        << with({"Pop. 1", "Pop. 2"}) << QStringList{"Run", "Expected by this model", "turn 1", "turn 300"}
        << QStringList{};
    // Each population has three strategies, but not the same three: Bullies play only in the
    // first, Retaliators only in the second. The simplex is shown, without rest points. The legend
    // expected is that of population 1's strategies.
    QTest::newRow("two populations, every strategy")
        << QStringList{"Opt2pop", "Chkbully", "Chkretaliate"}
        << QStringList{"cbobullyset1", "10", "cboretaliateset2", "10"}
        << with({"Hawk (1)", "Dove (1)", "Bully (1)", "Hawk (2)", "Dove (2)", "Retaliator (2)"})
        << QStringList{"Hawk", "Dove", "Bully"} << with({"Pop. 1", "Pop. 2"})
        << QStringList{"Run", "Expected by this model", "turn 1", "turn 200"} << simplex;
}

void ChartTest::seriesMatchTheMode() {
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, choices);
    QFETCH(QStringList, shares);
    QFETCH(QStringList, legend);
    QFETCH(QStringList, sizes);
    QFETCH(QStringList, trajectory);
    QFETCH(QStringList, simplex);
    // The fixed seed makes each row the same run every time.
    frmtussle window(std::make_unique<tussle::SeededRandom>(3));
    probe::show(window);
    setup(window, clicks, choices);
    probe::click(window, "cmdstart");
    openchart(window);
    QCOMPARE(seriesnames(chart(window, "chtshares")), shares);
    QCOMPARE(legendlabels(chart(window, "chtshares")), legend);
    QCOMPARE(seriesnames(chart(window, "chtsizes")), sizes);
    // An empty list in the row stands for a hidden chart, so visibility is checked first and the
    // names only when there are some.
    QCOMPARE(chartwindow(window)->control("chttrajectory")->isVisible(), !trajectory.isEmpty());
    if (!trajectory.isEmpty()) {
        QCOMPARE(seriesnames(chart(window, "chttrajectory")), trajectory);
        // The marks are labelled on the plot.
        QCOMPARE(legendlabels(chart(window, "chttrajectory")), trajectory.mid(0, 2));
    }
    // Only where a population has exactly three strategies in play.
    QCOMPARE(chartwindow(window)->control("chtsimplex")->isVisible(), !simplex.isEmpty());
    if (!simplex.isEmpty()) {
        QCOMPARE(seriesnames(chart(window, "chtsimplex")), simplex);
        // A screen reader hears its name, its corners and its rest points.
        const QWidget* view = chartwindow(window)->control("chtsimplex");
        QCOMPARE(view->accessibleName(), QStringLiteral("Mix of three strategies"));
        QVERIFY(view->accessibleDescription().startsWith(QStringLiteral("Mix of Hawk, Dove and Bully")));
        // Both sides are booleans: the description must mention the rest point exactly when its
        // series is expected. It does with Bullies in one population, where 1/2 Hawks leaves 50%
        // Bullies, and must not in the two-population row.
        QCOMPARE(view->accessibleDescription().contains(
                     QStringLiteral("rest point at Hawk 50%, Bully 50%, attracting")),
                 simplex.contains(QStringLiteral("rest point, attracting")));
    }
    // Texts large enough to read at 96 dpi; at twice the scale they double.
    for (const char* view : {"chtshares", "chtsizes"}) {
        // pointSizeF() is -1 for a font set in pixels, so these checks also fail when a size is
        // not given in points.
        QChart* c = chart(window, view);
        QVERIFY(c->titleFont().pointSizeF() >= 10);
        QVERIFY(c->legend()->font().pointSizeF() >= 9);
        for (const QAbstractAxis* axis : c->axes()) {
            QVERIFY(axis->labelsFont().pointSizeF() >= 9);
            QVERIFY(!axis->titleText().isEmpty());
        }
    }
}

// What is drawn is what the grid shows, and the model's expected path.
void ChartTest::seriesAreTheGridsAndTheModelsNumbers() {
    frmtussle window(std::make_unique<tussle::SeededRandom>(8));
    probe::show(window);
    setup(window, {"Opt2pop", "Chkbully"}, {"cbobullyset2", "20", "cboturns", "400", "cbomutate", "0.25"});
    probe::click(window, "cmdstart");
    openchart(window);
    QChart* shares = chart(window, "chtshares");
    // Grid columns 1 and 5 hold the Hawks of populations 1 and 2, column 7 the Bullies of
    // population 2 and column 10 its size.
    QCOMPARE(series(shares, "Hawk (1)")->points(), gridpoints(window, 1));
    QCOMPARE(series(shares, "Bully (2)")->points(), gridpoints(window, 7));
    QCOMPARE(series(chart(window, "chtsizes"), "Pop. 2")->points(), gridpoints(window, 10));
    const QList<QPointF> hawks1 = gridpoints(window, 1), hawks2 = gridpoints(window, 5);
    const QList<QPointF> run = series(chart(window, "chttrajectory"), "Run")->points();
    // Checked before the loop, which uses one index for the run and for both columns.
    QCOMPARE(run.size(), hawks1.size());
    // The trajectory has no turn axis: a point's x is the Hawk share of population 1 and its y
    // that of population 2 in the same turn.
    for (qsizetype i = 0; i < run.size(); ++i) QCOMPARE(run[i], QPointF(hawks1[i].y(), hawks2[i].y()));

    // Computed from the controls, which still hold the settings of the run, as nothing has been
    // changed since cmdstart.
    const tussle::ExpectedPath path = tussle::expectedpath(window.readsettings());
    const QList<QPointF> dove2 = series(shares, "Dove (2)" + expected)->points();
    // The expected path begins at turn 0, before the first turn in the grid. For 400 turns it has
    // 401 points, and a point's index is its turn.
    QCOMPARE(dove2.size(), path.turns() + 1);
    for (int turn : {0, 1, 200, 400}) {
        QCOMPARE(dove2[turn].x(), double(turn));
        // The model gives a fraction and the chart shows percent, hence the factor 100. The result
        // is an optional, and it is dereferenced because Doves are in play in population 2.
        QCOMPARE(dove2[turn].y(), 100 * *tussle::expectedshare(path, turn, 2, tussle::Strategy::Dove));
    }
    const QList<QPointF> pop1 = series(chart(window, "chtsizes"), "Pop. 1" + expected)->points();
    QCOMPARE(pop1.constLast().y(), tussle::expectedtotal(path, 400, 1));
}

// The chart shows the grid's last run: settings changed since do not count,
// the next run's mode does.
void ChartTest::followsTheGridNotTheControls() {
    frmtussle window;
    probe::show(window);
    probe::click(window, "cmdstart");
    openchart(window);
    frmchart* c = chartwindow(window);
    QVERIFY(!c->control("chttrajectory")->isVisible());
    // Only the controls change here. The title and the visible charts must stay those of the
    // finished run until cmdstart is clicked again.
    probe::click(window, "Opt2pop");
    probe::choose(window, "cboturns", "100");
    QVERIFY(!c->control("chttrajectory")->isVisible());
    QVERIFY(c->control<QLabel>("lblruntitle")->text().startsWith(QStringLiteral("1 population")));

    probe::click(window, "cmdstart");
    QVERIFY(c->control("chttrajectory")->isVisible());
    QVERIFY(c->control<QLabel>("lblruntitle")->text().startsWith(QStringLiteral("2 populations")));
    // The 100 turns chosen before this run count now. The run's own line has no point for turn 0,
    // so it has 100 points, not 101.
    QCOMPARE(series(chart(window, "chtshares"), "Hawk (2)")->points().size(), 100);

    probe::click(window, "Opt1pop");
    probe::click(window, "cmdstart");
    QVERIFY(!c->control("chttrajectory")->isVisible());
    // Going back to one population must remove the second population's series, not just leave them
    // without points.
    QVERIFY(!seriesnames(chart(window, "chtshares")).contains(QStringLiteral("Hawk (2)")));
    QCOMPARE(series(chart(window, "chtshares"), "Hawk")->points().size(), 100);

    // Closed, it draws the latest run when it opens again.
    key(*c, Qt::Key_Escape);
    QTRY_VERIFY(!c->isVisible());
    // This run takes place while the chart is hidden. Its window must not reappear with the old
    // charts, so the two-population trajectory is looked for after reopening.
    probe::click(window, "Opt2pop");
    probe::click(window, "cmdstart");
    openchart(window);
    QVERIFY(c->control("chttrajectory")->isVisible());
}

// name is what is typed into the file dialog, saved the file that must then exist.
void ChartTest::savesAsPngAndSvg_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("saved");
    QTest::newRow("png") << "chart.png"
                         << "chart.png";
    QTest::newRow("svg") << "chart.svg"
                         << "chart.svg";
    QTest::newRow("no extension: png") << "chart"
                                       << "chart.png";
}

void ChartTest::savesAsPngAndSvg() {
    QFETCH(QString, name);
    QFETCH(QString, saved);
    frmtussle window;
    probe::show(window);
    probe::click(window, "Opt2pop");
    probe::click(window, "cmdstart");
    openchart(window);
    frmchart* c = chartwindow(window);
    QTemporaryDir folder;
    // Prepared before the click, because the dialog runs inside the click: mouseClick returns only
    // when the dialog has been answered.
    const auto seen = probe::answerfile(folder.filePath(name));
    QTest::mouseClick(c->control<QPushButton>("cmdsavechart"), Qt::LeftButton);
    QVERIFY(*seen);
    // The file must be the only one in the folder. Hidden files are listed as well, so a temporary
    // file left behind would fail the test.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{saved});
    const QString path = folder.filePath(saved);
    if (saved.endsWith(".svg")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        QVERIFY(svg.contains("<svg"));
        // The title is searched for in the raw file, so it has to be stored as readable text.
        QVERIFY(svg.contains("Tussle Game - Chart"));
    } else {
        const QImage image(path);
        // The picture has twice the widget's logical size, whatever the scale of the screen: a
        // widget of 600 by 400 gives 1200 by 800 pixels.
        QCOMPARE(image.size(), c->control("frmcharts")->size() * 2);
        // Drawn, not blank: the strategies' colours are there.
        QSet<QRgb> colours;
        // Every third pixel in both directions, about a ninth of them all, is enough to count
        // colours. A blank picture would give one.
        for (int y = 0; y < image.height(); y += 3) {
            for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
        }
        QVERIFY2(colours.size() > 20, qPrintable(QString::number(colours.size())));
    }
}

void ChartTest::failedSaveShowsAMessageAndWritesNothing() {
    frmtussle window;
    probe::show(window);
    probe::click(window, "cmdstart");
    openchart(window);
    // No ordinary file can be created in /proc, not even by root, so the save fails for whoever
    // runs the test.
    const QString path = QStringLiteral("/proc/tussle-chart.png");
    const auto chosen = probe::answerfile(path);
    auto message = std::make_shared<QString>();
    // The reader of the message must also be in place before the click. The text is shared, since
    // it is filled in later, when the message appears.
    const auto shown = probe::readmessage(message);
    QTest::mouseClick(chartwindow(window)->control<QPushButton>("cmdsavechart"), Qt::LeftButton);
    QVERIFY(*chosen);
    QTRY_VERIFY(*shown);
    QVERIFY2(message->contains(path), qPrintable(*message));
    // section('\n', 1) is everything after the first line break. The first line names the file, so
    // this demands that a reason follows it.
    QVERIFY2(!message->section('\n', 1).trimmed().isEmpty(), qPrintable(*message));
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(chartwindow(window)->isVisible());
}

void ChartTest::savingOnAFullDiskKeepsTheOldFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("room");  // bytes free on the disk
    // With 4096 bytes free a new file can be begun but not finished; with none free not even its
    // first block fits.
    QTest::newRow("png, 4 KB free") << "chart.png" << 4096;
    QTest::newRow("svg, 4 KB free") << "chart.svg" << 4096;
    QTest::newRow("png, nothing free") << "chart.png" << 0;
}

// A chart that does not fit leaves the chart saved before as it was and no
// other file, and the message names the file and the system's reason.
void ChartTest::savingOnAFullDiskKeepsTheOldFile() {
    QFETCH(QString, name);
    QFETCH(int, room);
    probe::FullDisk disk;
    if (!disk.mounted()) QSKIP(qPrintable(disk.why()));
    const QString path = disk.filepath(name);
    const QByteArray old = "an earlier chart";
    QFile earlier(path);
    // The old file must be on the disk before the space is taken up, or it would not fit itself.
    QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write(old) == old.size() && earlier.flush());
    earlier.close();
    QVERIFY(disk.leave(room));

    frmtussle window;
    probe::show(window);
    probe::click(window, "cmdstart");
    openchart(window);
    const auto chosen = probe::answerfile(path);
    auto message = std::make_shared<QString>();
    const auto shown = probe::replacethenreadmessage(message);
    QTest::mouseClick(chartwindow(window)->control<QPushButton>("cmdsavechart"), Qt::LeftButton);
    QVERIFY(*chosen);
    // Read back in full: a save that opened the old file for writing would already have emptied
    // it.
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), old);
    // filler is the file that takes up the disk's space. The list is sorted by name, so the chart
    // comes first. Hidden and system entries count too, which would reveal a half-written
    // temporary file.
    QCOMPARE(
        QDir(disk.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList{name, "filler"}));
    // The failed save must give back every byte it took, so the free space is the same as before.
    QCOMPARE(disk.freebytes(), static_cast<long long>(room));
    QTRY_VERIFY(*shown);
    // The whole text is compared, with the system's own words for ENOSPC, so that the test holds
    // in any language the system uses.
    QCOMPARE(*message, QStringLiteral("The chart could not be saved to %1.\n%2")
                           .arg(path, QString::fromLocal8Bit(std::strerror(ENOSPC))));
    QVERIFY(chartwindow(window)->isVisible());
}

void ChartTest::closingTheMainWindowClosesIt() {
    frmtussle window;
    probe::show(window);
    openchart(window);
    // With this attribute on, a chart left open would count as a window that keeps the application
    // running after the main one is closed.
    QVERIFY(!chartwindow(window)->testAttribute(Qt::WA_QuitOnClose));
    window.close();
    QTRY_VERIFY(!chartwindow(window)->isVisible());
}

// Supplies main() with a QApplication. The moc file is included after it because a class with
// Q_OBJECT is defined in this source file itself.
QTEST_MAIN(ChartTest)
#include "chart_test.moc"
