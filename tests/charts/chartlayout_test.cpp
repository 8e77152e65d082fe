// The batch's charts draw every text whole, inside the picture and unclipped,
// with whichever font the system gives: they are painted as they are saved,
// onto a device that keeps what each text covers.
#include <gtest/gtest.h>

#include <QChart>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <functional>
#include <numeric>

#include "charts/chart.h"
#include "charts/chartparts.h"
#include "charts/drawing.h"
#include "charts/populationchart.h"
#include "charts/sweepchart.h"
#include "collect.h"
#include "experiment/provenance.h"
#include "paintedtexts.h"
#include "sim/inplay.h"
#include "sim/modeltext.h"

namespace tussle::charts {

using namespace experiment;
namespace {

// Runs a real batch, so the legend and the references are those the settings lead to. The layout
// tests look at the texts and not at the shares.
ShareBands bandsof(const SimulationSettings& settings, long long runs) {
    BatchPlan plan = collecting::planof(settings, runs, 3, 4);
    plan.turnshares = strategiesinplay(settings);
    return collecting::collect(plan).bands.at(0);
}

// Pairs a way to paint a chart with the texts that must turn up in it. paint holds copies of what
// it needs, as it is called after the function that made it has returned.
struct Drawn {
    std::function<void(QPainter&)> paint;
    QStringList texts;  // each drawn whole, wrapped or not
    QSize size = chartsize;
};

Drawn turnchart(const SimulationSettings& s, long long firstrun) {
    // The seed has 20 digits to make the title long. It is above the largest signed 64-bit number,
    // about 9.22e18, and so needs the unsigned suffix.
    const std::string title = charttitle(s, 8, firstrun, 12345678901234567890ull);
    const ChartReferences references = chartreferences(s, strategiesinplay(s));
    // The batch is run and the scene built only when painting starts, and the scene lives until
    // the painting is done.
    Drawn d{[=](QPainter& painter) {
                ChartScene scene(buildchart(bandsof(s, 8), title, references));
                scene.paint(painter);
            },
            QString::fromStdString(title).split('\n') +
                QStringList{"Turn", "Share of the population (mean, 5th to 95th percentile)"}};
    for (const Strategy strategy : strategiesinplay(s))
        d.texts << strategytext(strategy) << strategytext(strategy) + " expected by this model";
    // Either reference can be missing, depending on the settings; its label is expected only where
    // chartreferences gave one.
    if (references.gameequilibrium) d.texts << gameequilibriumlabel(*references.gameequilibrium);
    if (references.restpoint) d.texts << QString::fromStdString(references.restpointlabel);
    return d;
}

// Each population's shares above, their distance below.
Drawn populationchart(const SimulationSettings& s) {
    const std::string title = charttitle(s, 8, 0, 12345678901234567890ull);
    const ChartReferences references = chartreferences(s, strategiesinplay(s));
    BatchPlan plan = collecting::planof(s, 8, 3, 4);
    plan.turnshares = strategiesinplay(s);
    plan.perpopulation = true;
    const collecting::Collected got = collecting::collect(plan);
    TurnChart chart{plan.turnshares, std::nullopt, got.populations.at(0), got.distance.at(0)};
    Drawn d{[=](QPainter& painter) { paintpopulationchart(painter, chart, title, references); },
            QString::fromStdString(title).split('\n') +
                QStringList{"Turn", "Share of the population (mean, 5th to 95th percentile)",
                            "Drift between the two populations", "Distance between the mixes",
                            QString::fromStdString(distancelabel(plan.turnshares))},
            populationchartsize};
    for (const Strategy strategy : strategiesinplay(s)) {
        // Each strategy is expected in both populations, so this suits only settings where both
        // can have all the strategies in play. With four strategies it asks for 4 * 2 * 2 = 16
        // names.
        for (const QString p : {"1", "2"}) {
            d.texts << strategytext(strategy) + " (population " + p + ")"
                    << strategytext(strategy) + " expected by this model (population " + p + ")";
        }
    }
    return d;
}

Axis axisof(Field field, std::vector<int> values) {
    std::string text;
    // The comma goes before each value but the first. The text has to be finished before the
    // values are moved into the axis below.
    for (const int v : values) text += (text.empty() ? "" : ",") + fieldtext(field, v);
    return {field, std::move(values), text};
}

// Both ends are included when the step meets them: -200 to 0 by 10 gives 21 values. The step must
// be above 0, or the loop would not come to its end.
std::vector<int> range(int from, int to, int step) {
    std::vector<int> out;
    for (int v = from; v <= to; v += step) out.push_back(v);
    return out;
}

// A sweep's chart with made-up means, each point's own; `empty` points had no
// members, `absent` ones no population 2 for `value`, the value --map chose.
Drawn sweepchart(const std::vector<Axis>& axes, const std::vector<Strategy>& strategies,
                 const std::vector<long long>& empty = {}, const char* value = nullptr,
                 const std::vector<long long>& absent = {}) {
    // The sweep is here only for its arithmetic: from the axes it gives the number of points and
    // the coordinates of each, and no run is made.
    Sweep sweep;
    sweep.axes = axes;
    SweepChart c;
    c.axes = axes;
    c.strategies = value ? std::vector<Strategy>{Strategy::Hawk} : strategies;
    // The result is used unchecked, so a case must give a name that findmapvalue knows. It is set
    // before the title, which takes a pointer to it.
    if (value) c.value = *findmapvalue(value);
    c.title = sweepcharttitle(sweep, 1000, 2000, 12345678901234567890ull, value ? &*c.value : nullptr);
    for (long long p = 0; p < sweep.points(); ++p) {
        SweepChartPoint point;
        point.at = sweep.coordinates(p);
        const bool none = std::find(empty.begin(), empty.end(), p) != empty.end();
        point.absent = std::find(absent.begin(), absent.end(), p) != absent.end();
        for (std::size_t s = 0; s < strategies.size(); ++s) {
            // The first strategy gets 0.6 and the others divide 0.4, so four strategies get 0.6
            // and three times 0.133. A single strategy doesn't reach the division by size - 1 = 0.
            // The point's number lowers the share by 0 to 0.006, repeating after seven points:
            // point 8 gives the first strategy 0.599.
            const double share = (s == 0 ? 0.6 : 0.4 / static_cast<double>(strategies.size() - 1)) -
                                 0.001 * static_cast<double>(p % 7);
            // An empty point still adds an entry here and to the lists below, so that one index
            // means the same strategy in each of them.
            point.mean.push_back(none ? std::nullopt : std::optional<double>(share));
            point.low.push_back(share - 0.02);
            point.high.push_back(share + 0.02);
            point.expected.push_back(share + 0.01);
        }
        point.rest = std::vector<double>(strategies.size(), 0.5);
        c.points.push_back(point);
    }
    Drawn d{[=](QPainter& painter) { paintsweepchart(painter, c); },
            QString::fromStdString(c.title).split('\n')};
    for (const Axis& a : axes) {
        // An axis is titled with its setting's help text and the option that sets it.
        d.texts << QString::fromStdString(std::string(fieldinfo(a.field).help) + " (--" +
                                          fieldinfo(a.field).name + ")");
    }
    return d;
}

// Holds a function and not a finished Drawn: the suite's values are made before a test body runs,
// when there is no application yet to draw with.
struct Case {
    std::string name;
    std::function<Drawn()> chart;
};

// GoogleTest finds this by the type's namespace and prints the name in its messages; without it,
// it would fall back on the bytes of the object.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ChartLayout : public ::testing::TestWithParam<Case> {};

// Makes the chart once the application exists, paints it onto the recorder and then asks two
// things of the record: that no text is cut, and that each expected text is there, in one piece or
// in wrapped ones.
TEST_P(ChartLayout, DrawsEveryTextWholeInsideThePicture) {
    const OffscreenApplication application;
    const Drawn drawn = GetParam().chart();
    TextRecorder device(drawn.size);
    QPainter painter(&device);
    drawn.paint(painter);
    painter.end();
    // cuttexts names each text that fails, so comparing with an empty string puts the list into
    // the message.
    EXPECT_EQ(cuttexts(device.texts(), device.area()).toStdString(), "")
        << device.strings().join(" | ").toStdString();
    for (const QString& text : drawn.texts)
        EXPECT_TRUE(drawnwhole(device.texts(), text)) << text.toStdString() << "\n"
                                                      << device.strings().join(" | ").toStdString();
}

SimulationSettings mutating() {
    SimulationSettings s;
    s.mutationrate = 1.0;
    return s;
}

// No count is 0, so the title has to name four strategies in each population and the legend is as
// long as it gets.
SimulationSettings twopopulations() {
    SimulationSettings s;
    s.mode = PopulationMode::TwoPopulations;
    s.bullyon = s.retaliatoron = true;
    s.initialcount = {{{10, 20, 30, 40}, {50, 60, 70, 80}}};
    return s;
}

const std::vector<Strategy> hawkdove{Strategy::Hawk, Strategy::Dove};
const std::vector<Strategy> all{Strategy::Hawk, Strategy::Dove, Strategy::Bully, Strategy::Retaliator};

// The last argument makes each case's name part of the test's name, so names must differ and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Charts, ChartLayout,
    ::testing::Values(
        Case{"HawksAndDoves", [] { return turnchart(SimulationSettings{}, 0); }},
        Case{"EveryStrategyByMutation", [] { return turnchart(mutating(), 0); }},
        Case{"TwoPopulationsFromALaterRun", [] { return turnchart(twopopulations(), 123456789); }},
        Case{"EachOfTwoPopulations", [] { return populationchart(twopopulations()); }},
        Case{"SweepOfOneSetting",
             [] { return sweepchart({axisof(Field::Death, range(-200, 0, 10))}, hawkdove); }},
        Case{"SweepOfEveryStrategy",
             [] { return sweepchart({axisof(Field::Mutation, range(0, 100, 5))}, all); }},
        Case{"MapOfTwoSettings",
             [] {
                 // 21 by 20 values make 420 cells. Point 3 has no members and therefore no mean.
                 return sweepchart({axisof(Field::Death, range(-200, 0, 10)),
                                    axisof(Field::Reproduction, range(10, 200, 10))},
                                   {Strategy::Hawk}, {3});
             }},
        Case{"MapOfTurnsWithCellsOfEveryKind",
             [] {
                 return sweepchart({axisof(Field::Death, range(-200, 0, 10)), axisof(Field::Mode, {1, 2})},
                                   {}, {30, 31}, "retaliatorextinct2turn", {0, 2, 4, 6, 8, 10});
             }},
        Case{"MapOfExtinctionsWithIntervals",
             [] {
                 // Six points, against the 420 of the next case: the same kind of map with large
                 // cells and with small ones.
                 return sweepchart(
                     {axisof(Field::Death, {-200, -100, 0}), axisof(Field::Reproduction, {10, 200})}, {}, {},
                     "retaliatorextinct1");
             }},
        Case{"MapOfExtinctionsTooManyForIntervals",
             [] {
                 return sweepchart({axisof(Field::Death, range(-200, 0, 10)),
                                    axisof(Field::Reproduction, range(10, 200, 10))},
                                   {}, {}, "extinct2");
             }},
        Case{"LineOfAValue",
             [] {
                 return sweepchart({axisof(Field::Death, range(-200, 0, 10))}, {}, {}, "bullycount2",
                                   {0, 1, 2});
             }},
        Case{"MapOfFewWideValues",
             [] {
                 return sweepchart(
                     {axisof(Field::Mutation, {0, 1, 100}), axisof(Field::Retaliators2, {0, 100})},
                     {Strategy::Hawk});
             }}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// A label on the plot stays inside it wherever its point lies, wrapped where
// the plot is narrower than the label: beside a marked point, and on a level
// line at the top or the bottom of the plot.
TEST(ChartPlates, StayInsideThePlotWhereverTheirPoint) {
    const OffscreenApplication application;
    const QString label =
        "this model's rest point under reproduction 100, death -100, mutation 1%: 0.0017 Hawks";
    // The four corners, where a label beside the point would most easily leave the plot, and the
    // middle.
    for (const QPointF point :
         {QPointF(100, 100), QPointF(0, 0), QPointF(100, 0), QPointF(0, 100), QPointF(50, 50)}) {
        QGraphicsScene scene;
        auto* chart = new QChart;
        scene.addItem(chart);
        auto* x = new QValueAxis;
        auto* y = new QValueAxis;
        x->setRange(0, 100);
        y->setRange(0, 100);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        auto* mark = new QLineSeries;
        mark->append(point);
        attachseries(*chart, mark, x, y);
        const Plate beside = addplate(*chart, label, Qt::black);
        // Connected before the chart gets its size, as the change of the plot area is what places
        // the label. The point's position is worked out anew each time, since it moves with the
        // area.
        QObject::connect(chart, &QChart::plotAreaChanged, chart, [=](const QRectF& area) {
            placeplate(beside, chart->mapToPosition(point, mark), area);
        });
        // The last argument is true only for the points at y = 100; the middle, at 50, counts with
        // the lower ones.
        addlevel(*chart, *x, *y, point.y(), label, Qt::DashLine, point.y() > 50);
        chart->setGeometry(QRectF(0, 0, 400, 300));
        // Layout requests are posted as events; they have to be handled before the positions are
        // read.
        QCoreApplication::processEvents();
        const QRectF plot = chart->plotArea().adjusted(-0.5, -0.5, 0.5, 0.5);
        int plates = 0;
        for (QGraphicsItem* item : chart->childItems()) {
            // A plate is known by its first child being a simple text. Other items of the chart
            // are passed over, and value(0) gives null for those without children.
            auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item->childItems().value(0));
            if (!text || text->text().isEmpty()) continue;
            ++plates;
            EXPECT_EQ(text->text().replace('\n', ' '), label);
            // The plot area is in the chart's coordinates and the item's box in the scene's. They
            // agree because the chart lies at the scene's origin.
            EXPECT_TRUE(plot.contains(item->sceneBoundingRect()))
                << point.x() << "," << point.y() << ": " << text->text().toStdString();
        }
        // One label beside the point and one on the level line. Without this count the loop would
        // pass having found neither.
        EXPECT_EQ(plates, 2);
    }
}

}  // namespace
}  // namespace tussle::charts
