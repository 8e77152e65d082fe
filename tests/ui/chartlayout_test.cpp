// The chart window draws every text whole, inside its chart and unclipped,
// with whichever font the system gives, at its default size and at its
// smallest; ctest runs it at 1x and 2x and under more than one font set. The
// charts are painted onto a device that keeps what each text covers.
#include <QAction>
#include <QChartView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>

#include <memory>

#include "paintedtexts.h"
#include "probe.h"
#include "sim/random.h"
#include "ui/frmchart.h"
#include "ui/runcharts.h"

namespace {

const QString game = QStringLiteral("game equilibrium: 7/12 Hawks");
const QString rest = QStringLiteral("this model's rest point: 3/5 Hawks");

// Opens the chart through the menu action, which does not need the main window to be active. Null
// means that the window was not found or not exposed in time, so callers must check.
frmchart* openchart(frmtussle& window) {
    window.findChild<QAction*>(QStringLiteral("mnuchart"))->trigger();
    auto* chart = window.findChild<frmchart*>(QStringLiteral("frmchart"));
    if (chart && QTest::qWaitForWindowExposed(chart)) return chart;
    return nullptr;
}

// The texts of the charts as they are drawn now, and those not drawn whole.
struct Drawing {
    std::vector<PaintedText> texts;
    // Empty when nothing is cut, which is what the tests compare with.
    QString cut;
};

// Renders the widget with its children onto a recorder of the same size and pixel ratio, so that
// the texts are laid out as on the screen. The painter has to end before the recorder is read.
Drawing draw(QWidget& charts) {
    TextRecorder device(charts.size(), charts.devicePixelRatioF());
    QPainter painter(&device);
    charts.render(&painter);
    painter.end();
    return {device.texts(), cuttexts(device.texts(), device.area())};
}

// Joins the wanted texts that were not drawn whole, so a failed comparison with an empty string
// names them all at once.
QString missing(const std::vector<PaintedText>& texts, const QStringList& wanted) {
    QStringList out;
    for (const QString& text : wanted) {
        if (!drawnwhole(texts, text)) out << text;
    }
    return out.join(QStringLiteral(" | "));
}

}  // namespace

// One test run over many rows: each row sets up a run, and its charts are drawn at two window
// sizes.
class ChartLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void drawsEveryTextWhole_data();
    void drawsEveryTextWhole();
};

void ChartLayoutTest::drawsEveryTextWhole_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QSize>("size");  // the window's at first
    QTest::addColumn<int>("runs");    // made with Repeat; 0 for none
    QTest::addColumn<QStringList>("texts");
    const QStringList sizes{"Population size per turn", "Turn", "Members", "Pop. 1"};
    const QStringList shares{"Share of each strategy per turn", "Share of the population (%)", "Hawk",
                             "Dove"};
    const QStringList trajectory{"Hawk shares of the two populations",
                                 "Hawks in population 1 (%)",
                                 "Hawks in population 2 (%)",
                                 "Run",
                                 "Expected by this model",
                                 "turn 1"};
    // size is the size the window must choose by itself, not one the test sets. Two populations
    // add the trajectory chart, so their rows expect a width of 1560 instead of 1240.
    QTest::newRow("one population, Hawks and Doves")
        << QStringList{} << QStringList{} << QSize(1240, 900) << 0
        << shares + sizes + QStringList{game, rest, "Solid: the run; dotted: this model's expected path."};
    // Bully and Retaliator are expected without their boxes being clicked, because mutation brings
    // them into play.
    QTest::newRow("one population, mutants of every strategy")
        << QStringList{} << QStringList{"cbomutate", "0.5"} << QSize(1240, 900) << 0
        << shares + sizes + QStringList{"Bully", "Retaliator"};
    QTest::newRow("two populations, Hawks and Doves")
        << QStringList{"Opt2pop"} << QStringList{} << QSize(1560, 900) << 0
        << shares + sizes + trajectory + QStringList{"Pop. 2", "turn 200", game};
    // Four strategies in each population and a four-digit turn number make for more and longer
    // texts to fit in.
    QTest::newRow("two populations, every strategy, many turns")
        << QStringList{"Opt2pop", "Chkbully", "Chkretaliate"}
        << QStringList{"cbobullyset1",     "10", "cboretaliateset1", "10",  "cbobullyset2", "10",
                       "cboretaliateset2", "10", "cboturns",         "1000"}
        << QSize(1560, 900) << 0
        << shares + sizes + trajectory +
               QStringList{"Bully", "Pop. 2", "turn 1000",
                           "Solid: population 1; dashed and lighter: population 2; dotted: this model's "
                           "expected path "
                           "(dash-dot for population 2)."};
    // Many runs take the room beside the run's charts, from the largest seed.
    const QString band = QStringLiteral("Share of the population (%): mean, 5th to 95th percentile");
    // The seed is 2^64 - 1, the largest that fits in 64 unsigned bits, so with its 20 digits no
    // title can need more room for it.
    QTest::newRow("one population, many runs")
        << QStringList{} << QStringList{} << QSize(1240, 900) << 200
        << shares + sizes +
               QStringList{game, rest, band,
                           "Share of each strategy over 200 runs from seed 18446744073709551615"};
    // The longest title of the rows: it also says that both populations are taken together.
    QTest::newRow("two populations, every strategy, many runs")
        << QStringList{"Opt2pop", "Chkbully", "Chkretaliate"}
        << QStringList{"cbobullyset1", "10", "cboretaliateset2", "10"} << QSize(1560, 900) << 200
        << shares + sizes + trajectory +
               QStringList{"Bully", "Retaliator", band,
                           "Share of each strategy over 200 runs from seed 18446744073709551615, both "
                           "populations together"};
}

void ChartLayoutTest::drawsEveryTextWhole() {
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, choices);
    QFETCH(QSize, size);
    QFETCH(int, runs);
    QFETCH(QStringList, texts);
    frmtussle window(std::make_unique<tussle::SeededRandom>(3));
    probe::show(window);
    for (const QString& c : clicks) probe::click(window, qPrintable(c));
    for (qsizetype i = 0; i + 1 < choices.size(); i += 2)
        probe::choose(window, qPrintable(choices[i]), choices[i + 1]);
    probe::click(window, "cmdstart");
    frmchart* chart = openchart(window);
    QVERIFY(chart);
    // Checked before any resizing, so the texts are first judged at the size a user gets on
    // opening.
    QCOMPARE(chart->size(), size);
    if (runs > 0) {
        // The number of runs and the seed have to be in place before cmdrepeat is clicked, as the
        // titles expected in the row name both.
        chart->control<QSpinBox>("spnruns")->setValue(runs);
        chart->control<QLineEdit>("txtseed")->setText(QStringLiteral("18446744073709551615"));
        QTest::mouseClick(chart->control<QPushButton>("cmdrepeat"), Qt::LeftButton);
        // The runs go on after the click has returned, and repeated() gives a result only once
        // they are done. The limit of four minutes leaves time for 200 runs on a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(chart->repeated(), 240000);
    }
    // The title is drawn line by line, so each of its lines is looked for as a text of its own.
    // The controls have not been touched since the run, so readsettings() still describes it.
    texts << tussle::ui::runtitle(window.readsettings()).split('\n');
    QWidget* charts = chart->control("frmcharts");
    // Each chart settles as its texts take their room; a user sees it settled.
    QTRY_COMPARE(draw(*charts).cut, QString());
    // The check for cut texts sees only what was drawn. A text that was left out altogether is
    // found only here, by looking for each one wanted.
    QCOMPARE(missing(draw(*charts).texts, texts), QString());

    // The same two checks at the smallest size the layout allows, where texts have the least room.
    // The resize may take effect later, so the new size is waited for before anything is drawn.
    chart->resize(chart->minimumSizeHint());
    QTRY_COMPARE(chart->size(), chart->minimumSizeHint());
    QTRY_COMPARE(draw(*charts).cut, QString());
    QCOMPARE(missing(draw(*charts).texts, texts), QString());
}

QTEST_MAIN(ChartLayoutTest)
#include "chartlayout_test.moc"
