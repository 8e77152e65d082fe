// The chart window draws every text whole, inside its chart and unclipped,
// with whichever font the system gives, at its default size and at its
// smallest; ctest runs it at 1x and 2x and under more than one font set. The
// charts are painted onto a device that keeps what each text covers.
#include <QAction>
#include <QChartView>
#include <QPainter>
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

frmchart* openchart(frmtussle& window) {
    window.findChild<QAction*>(QStringLiteral("mnuchart"))->trigger();
    auto* chart = window.findChild<frmchart*>(QStringLiteral("frmchart"));
    if (chart && QTest::qWaitForWindowExposed(chart)) return chart;
    return nullptr;
}

// The texts of the charts as they are drawn now, and those not drawn whole.
struct Drawing {
    std::vector<PaintedText> texts;
    QString cut;
};

Drawing draw(QWidget& charts) {
    TextRecorder device(charts.size(), charts.devicePixelRatioF());
    QPainter painter(&device);
    charts.render(&painter);
    painter.end();
    return {device.texts(), cuttexts(device.texts(), device.area())};
}

QString missing(const std::vector<PaintedText>& texts, const QStringList& wanted) {
    QStringList out;
    for (const QString& text : wanted) {
        if (!drawnwhole(texts, text)) out << text;
    }
    return out.join(QStringLiteral(" | "));
}

}  // namespace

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
    QTest::newRow("one population, Hawks and Doves")
        << QStringList{} << QStringList{} << QSize(860, 820)
        << shares + sizes + QStringList{game, "Solid: the run; dotted: this model's expected path."};
    QTest::newRow("one population, mutants of every strategy")
        << QStringList{} << QStringList{"cbomutate", "0.5"} << QSize(860, 820)
        << shares + sizes + QStringList{"Bully", "Retaliator"};
    QTest::newRow("two populations, Hawks and Doves")
        << QStringList{"Opt2pop"} << QStringList{} << QSize(1240, 820)
        << shares + sizes + trajectory + QStringList{"Pop. 2", "turn 200", game};
    QTest::newRow("two populations, every strategy, many turns")
        << QStringList{"Opt2pop", "Chkbully", "Chkretaliate"}
        << QStringList{"cbobullyset1",     "10", "cboretaliateset1", "10",  "cbobullyset2", "10",
                       "cboretaliateset2", "10", "cboturns",         "1000"}
        << QSize(1240, 820)
        << shares + sizes + trajectory +
               QStringList{"Bully", "Pop. 2", "turn 1000",
                           "Solid: population 1; dashed: population 2; dotted: this model's expected path "
                           "(dash-dot for population 2)."};
}

void ChartLayoutTest::drawsEveryTextWhole() {
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, choices);
    QFETCH(QSize, size);
    QFETCH(QStringList, texts);
    frmtussle window(std::make_unique<tussle::SeededRandom>(3));
    probe::show(window);
    for (const QString& c : clicks) probe::click(window, qPrintable(c));
    for (qsizetype i = 0; i + 1 < choices.size(); i += 2)
        probe::choose(window, qPrintable(choices[i]), choices[i + 1]);
    probe::click(window, "cmdstart");
    frmchart* chart = openchart(window);
    QVERIFY(chart);
    QCOMPARE(chart->size(), size);
    texts << tussle::ui::runtitle(window.readsettings()).split('\n');
    QWidget* charts = chart->control("frmcharts");
    // Each chart settles as its texts take their room; a user sees it settled.
    QTRY_COMPARE(draw(*charts).cut, QString());
    QCOMPARE(missing(draw(*charts).texts, texts), QString());

    chart->resize(chart->minimumSizeHint());
    QTRY_COMPARE(chart->size(), chart->minimumSizeHint());
    QTRY_COMPARE(draw(*charts).cut, QString());
    QCOMPARE(missing(draw(*charts).texts, texts), QString());
}

QTEST_MAIN(ChartLayoutTest)
#include "chartlayout_test.moc"
