/*
 * Draws the charts of one run from the results grid and from the path the model expects for the
 * same settings. runcharts works that path out once and hands it to the chart builders. A builder
 * reads grid columns as numbers, leaves blanks out, scales expected fractions to the table's
 * percent where it draws shares, adds axes before series and sets the fonts last. The simplex
 * takes two stages: runcharts keeps only its picture, and simplexchart draws that later with the
 * run and, if given, the mean of many runs. Both of these need a model that shows a run.
 */
#include "ui/runcharts.h"

#include <QApplication>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <vector>

#include "charts/chart.h"
#include "charts/chartfit.h"
#include "charts/chartparts.h"
#include "charts/simplex.h"
#include "experiment/chartdata.h"
#include "experiment/simplex.h"
#include "sim/expectedpath.h"
#include "sim/inplay.h"
#include "sim/modeltext.h"
#include "sim/restpoint.h"
#include "ui/gridnumbers.h"
#include "ui/resultsmodel.h"

namespace tussle::ui {

namespace {

using charts::strategycolour;
using charts::strategytext;

// Shares fill one block of columns per population, in slot order from column 1. With four
// strategies, Hawks of population 1 are in column 1 and Hawks of population 2 in 1 + 0 + 4 * 1 =
// 5. Populations count from 1, so a 0 here would point before the first block.
constexpr int sharecolumn(int population, Strategy s) {
    return 1 + slot(s) + strategycount * (population - 1);
}
// Sizes follow the two blocks of shares: column 9 for population 1, column 10 for population 2.
// The 8 is two blocks of four, so it has to change together with strategycount.
constexpr int sizecolumn(int population) { return 8 + population; }

const QColor populationcolour(0x34, 0x49, 0x5e);

QPen runpen(const QColor& colour, int population) {
    return QPen(charts::populationshade(colour, population), 2, charts::populationline(population));
}
// Darker and thinner than runpen for the same population, so the two lines can be told apart where
// the run stays close to its expected path.
QPen expectedpen(const QColor& colour, int population) {
    return QPen(charts::populationshade(colour, population).darker(170), 1.5,
                charts::populationexpectedline(population));
}

// The chart's texts at a size that reads at 96 dpi; they scale with the screen.
// Then they are kept whole at whatever size the window gives the chart.
void styletexts(QChart& chart) {
    QFont text = QApplication::font();
    // A font set in pixels reports a point size of -1, so the maximum yields 9 for it just as for
    // a font that is too small.
    text.setPointSizeF(std::max(9.0, text.pointSizeF()));
    QFont bold = text;
    bold.setBold(true);
    QFont title = bold;
    title.setPointSizeF(text.pointSizeF() + 1);
    chart.setTitleFont(title);
    chart.legend()->setFont(text);
    // This reaches only axes that are already in the chart, so a builder calls styletexts after
    // adding its last one.
    for (QAbstractAxis* axis : chart.axes()) {
        axis->setLabelsFont(text);
        axis->setTitleFont(bold);
    }
    charts::fitchart(chart);
}

// The chart owns the axis from addAxis on, so the pointer returned is for attaching series and
// changing the range, not for deleting.
QValueAxis* addaxis(QChart& chart, Qt::Alignment side, const QString& title, double low, double high) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setRange(low, high);
    axis->setLabelFormat(QStringLiteral("%d"));
    chart.addAxis(axis, side);
    return axis;
}

// The legend shows each marker as a piece of its line, so dashes read in it.
std::unique_ptr<QChart> makechart(const QString& title) {
    auto chart = std::make_unique<QChart>();
    chart->setTitle(title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

// Lines that the key above the charts explains rather than the legend.
void keepoutoflegend(QChart& chart, QAbstractSeries* series) {
    for (QLegendMarker* marker : chart.legend()->markers(series)) marker->setVisible(false);
}

// The series has to be in the chart before attachAxis can work, and both axes must have been added
// to that same chart. Legend markers exist from addSeries on, so keepoutoflegend may follow at
// once. The chart owns the series returned.
QLineSeries* addline(QChart& chart, QValueAxis* x, QValueAxis* y, const QString& name, const QPen& pen,
                     const QList<QPointF>& points) {
    auto* series = new QLineSeries;
    series->setName(name);
    series->setPen(pen);
    series->replace(points);
    chart.addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
    return series;
}

// The run's values by turn, leaving out the turns whose cell is empty.
QList<QPointF> byturn(const std::vector<double>& values) {
    // Entry i belongs to turn i + 1. The values 60, blank, 55 give the points (1, 60) and (3, 55),
    // and the line then runs straight across turn 2.
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!std::isnan(values[i])) points.append(QPointF(static_cast<double>(i + 1), values[i]));
    }
    return points;
}

// False for a column without entries as well as for one that holds nothing but NaN, which is how
// an empty cell arrives here.
bool anyvalue(const std::vector<double>& values) {
    return std::any_of(values.begin(), values.end(), [](double v) { return !std::isnan(v); });
}

QString populationname(const QString& name, int population, bool both) {
    return both ? QStringLiteral("%1 (%2)").arg(name).arg(population) : name;
}

// repeatchart recognises expected lines by the ending added here, so changing these words can
// bring those lines back into its legend.
QString expectedname(const QString& name) { return name + QStringLiteral(" expected by this model"); }

// The game's equilibrium where only Hawks and Doves are in play, and this
// model's one attracting rest point in one population.
charts::HawkLevels hawklevels(const SimulationSettings& settings) {
    charts::HawkLevels levels;
    levels.gameequilibrium = experiment::hawkdoveequilibrium(settings);
    if (settings.mode == PopulationMode::TwoPopulations) return levels;  // no one Hawk share
    if (const auto point = hawkreference(settings, restpoints(settings))) {
        // share[0] is population 1, the only one there is past the check above. The level stays a
        // fraction, and sharechart passes 100 to addhawklevels to bring it to its percent axis.
        levels.restpoint = point->share[0][static_cast<std::size_t>(slot(Strategy::Hawk))];
        levels.restpointlabel = QString::fromStdString(restpointlabel(*point));
    }
    return levels;
}

std::vector<int> populations(const SimulationSettings& settings) {
    return settings.mode == PopulationMode::TwoPopulations ? std::vector<int>{1, 2} : std::vector<int>{1};
}

// Each strategy in play gets a run line and an expected line per population. The x axis starts at
// 0 because the expected path includes the start as turn 0, while the first row of the run is turn
// 1.
std::unique_ptr<QChart> sharechart(const ResultsModel& model, const SimulationSettings& settings,
                                   const ExpectedPath& path, const charts::HawkLevels& levels) {
    const bool both = settings.mode == PopulationMode::TwoPopulations;
    auto chart = makechart(QString::fromLatin1(sharestitle));
    QValueAxis* x = addaxis(*chart, Qt::AlignBottom, QStringLiteral("Turn"), 0, settings.turns);
    QValueAxis* y = addaxis(*chart, Qt::AlignLeft, QStringLiteral("Share of the population (%)"), 0, 100);
    y->setTickCount(6);
    for (int population : populations(settings)) {
        for (Strategy s : strategiesinplay(settings, population)) {
            const std::vector<double> values = columnnumbers(model, sharecolumn(population, s));
            // A strategy whose columns the run leaves empty (switched off, two
            // populations) has nothing to draw.
            if (!anyvalue(values)) continue;
            const QString name = populationname(strategytext(s), population, both);
            QLineSeries* run =
                addline(*chart, x, y, name, runpen(strategycolour(s), population), byturn(values));
            // One legend entry per strategy, named by the strategy: its colour.
            if (population == 1) {
                // With two populations the series itself is named with its number, as in "name
                // (1)". The legend drops the number, since the colour stands for the strategy in
                // both.
                chart->legend()->markers(run).value(0)->setLabel(strategytext(s));
            } else {
                keepoutoflegend(*chart, run);
            }
            // The path holds fractions and the table percent, so an expected 0.6 is drawn at 60. A
            // turn for which expectedshare has no value adds no point.
            QList<QPointF> expected;
            for (int turn = 0; turn <= path.turns(); ++turn) {
                if (const auto share = expectedshare(path, turn, population, s))
                    expected.append(QPointF(turn, 100 * *share));
            }
            keepoutoflegend(*chart, addline(*chart, x, y, expectedname(name),
                                            expectedpen(strategycolour(s), population), expected));
        }
    }
    charts::addhawklevels(*chart, *x, *y, levels, 100);
    styletexts(*chart);
    return chart;
}

// The members axis gets a provisional range of 0 to 1, because the real one depends on the highest
// point of every line and is known only after the loop.
std::unique_ptr<QChart> sizechart(const ResultsModel& model, const SimulationSettings& settings,
                                  const ExpectedPath& path) {
    auto chart = makechart(QString::fromLatin1(sizestitle));
    QValueAxis* x = addaxis(*chart, Qt::AlignBottom, QStringLiteral("Turn"), 0, settings.turns);
    QValueAxis* y = addaxis(*chart, Qt::AlignLeft, QStringLiteral("Members"), 0, 1);
    // Starting at 1 rather than 0 keeps the axis from collapsing to no height when the sizes are
    // all zero or blank.
    double highest = 1;
    for (int population : populations(settings)) {
        const std::vector<double> values = columnnumbers(model, sizecolumn(population));
        const QString name =
            QString::fromLatin1(resultsheaders[static_cast<std::size_t>(sizecolumn(population))]);
        const QList<QPointF> run = byturn(values);
        QList<QPointF> expected;
        for (int turn = 0; turn <= path.turns(); ++turn)
            expected.append(QPointF(turn, expectedtotal(path, turn, population)));
        for (const QPointF& p : run) highest = std::max(highest, p.y());
        for (const QPointF& p : expected) highest = std::max(highest, p.y());
        addline(*chart, x, y, name, runpen(populationcolour, population), run);
        keepoutoflegend(*chart, addline(*chart, x, y, expectedname(name),
                                        expectedpen(populationcolour, population), expected));
    }
    // Leaves a twentieth of room above the highest line: a top of 200 gives 210, which
    // applyNiceNumbers then rounds so that the ticks fall on even values.
    y->setRange(0, highest * 1.05);
    y->applyNiceNumbers();
    styletexts(*chart);
    return chart;
}

// A marked point with its text beside it on the plot, on a light ground: the
// legend of a square chart has no room for it.
QScatterSeries* addpoint(QChart& chart, QValueAxis* x, QValueAxis* y, const QString& name, QPointF point,
                         QScatterSeries::MarkerShape shape, const QColor& colour) {
    auto* series = new QScatterSeries;
    series->setName(name);
    series->setMarkerShape(shape);
    series->setMarkerSize(11);
    series->setColor(colour);
    series->setBorderColor(colour.darker(150));
    series->append(point);
    chart.addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
    keepoutoflegend(chart, series);

    // The text needs pixel positions, which are known only once the chart is laid out, so it is
    // made here and placed by the handler below.
    const charts::Plate plate = charts::addplate(chart, name, QColor(0x40, 0x40, 0x40));
    QChart* owner = &chart;
    // The handler copies what it needs, as it runs long after this function returns. With the
    // chart as context object, the connection ends when the chart is destroyed. A range change
    // alone does not trigger it, so ranges should be settled before the chart is laid out.
    QObject::connect(owner, &QChart::plotAreaChanged, owner, [=](const QRectF& area) {
        charts::placeplate(plate, owner->mapToPosition(point, series), area);
    });
    return series;
}

// Both axes over the same span around the points, within 0 to 100%, so that a
// short run is not a dot and a step reads the same either way.
void fitsquare(QValueAxis& x, QValueAxis& y, const QList<QPointF>& points) {
    // Without points the axes keep the 0 to 100 they were made with.
    if (points.isEmpty()) return;
    // The limits start at the wrong ends so that the first point replaces them, which relies on
    // values between 0 and 100.
    double left = 100, right = 0, bottom = 100, top = 0;
    for (const QPointF& p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        bottom = std::min(bottom, p.y());
        top = std::max(top, p.y());
    }
    // The larger extent counts for both axes, with at least 8 and a margin of 2. For x from 40 to
    // 52 and y from 30 to 37 that is 12 + 2 = 14. The tick is then 5 and the span is rounded up to
    // 15.
    const double widest = std::max({right - left, top - bottom, 8.0}) + 2;
    const double tick = widest <= 20 ? 5 : widest <= 50 ? 10 : 20;
    // Rounding up can pass 100: points from 0 to 100 give 102, a tick of 20 and 120. The cap also
    // keeps the upper bound of the clamp below from going negative.
    const double span = std::min(100.0, std::ceil(widest / tick) * tick);
    const auto fit = [&](QValueAxis& axis, double low, double high) {
        // Centres the span on the points and pushes it back inside the range. With a span of 15, x
        // from 40 to 52 gives 38.5 to 53.5. With a span of 10, points from 0 to 4 would start at
        // -3 and are moved to 0 to 10.
        const double from = std::clamp((low + high - span) / 2, 0.0, 100.0 - span);
        axis.setRange(from, from + span);
        // A range such as 38.5 to 53.5 would put evenly divided ticks on odd values. Ticks
        // anchored at 0 fall on multiples of the interval instead, here 40, 45 and 50.
        axis.setTickType(QValueAxis::TicksDynamic);
        axis.setTickAnchor(0);
        axis.setTickInterval(tick);
    };
    fit(x, left, right);
    fit(y, bottom, top);
}

// Plots one population's Hawks against the other's, so turns are not on an axis and the run's two
// ends are marked with their turn numbers instead.
std::unique_ptr<QChart> trajectorychart(const ResultsModel& model, const SimulationSettings& settings,
                                        const ExpectedPath& path) {
    auto chart = makechart(QString::fromLatin1(trajectorytitle));
    QValueAxis* x = addaxis(*chart, Qt::AlignBottom, QStringLiteral("Hawks in population 1 (%)"), 0, 100);
    QValueAxis* y = addaxis(*chart, Qt::AlignLeft, QStringLiteral("Hawks in population 2 (%)"), 0, 100);
    const std::vector<double> hawks1 = columnnumbers(model, sharecolumn(1, Strategy::Hawk));
    const std::vector<double> hawks2 = columnnumbers(model, sharecolumn(2, Strategy::Hawk));
    QList<QPointF> run;
    int first = 0, last = 0;
    for (std::size_t i = 0; i < std::min(hawks1.size(), hawks2.size()); ++i) {
        // A point needs both shares of the same turn. Turns lacking either are skipped, so first
        // and last are the turns of the points really drawn, not simply 1 and the row count.
        if (std::isnan(hawks1[i]) || std::isnan(hawks2[i])) continue;
        if (run.isEmpty()) first = static_cast<int>(i + 1);
        last = static_cast<int>(i + 1);
        run.append(QPointF(hawks1[i], hawks2[i]));
    }
    const QColor hawk = strategycolour(Strategy::Hawk);
    QList<QPointF> expected;
    for (int turn = 0; turn <= path.turns(); ++turn) {
        const auto h1 = expectedshare(path, turn, 1, Strategy::Hawk);
        const auto h2 = expectedshare(path, turn, 2, Strategy::Hawk);
        if (h1 && h2) expected.append(QPointF(100 * *h1, 100 * *h2));
    }
    addline(*chart, x, y, QStringLiteral("Run"), QPen(hawk, 1.5), run);
    addline(*chart, x, y, QStringLiteral("Expected by this model"), QPen(hawk.darker(170), 2, Qt::DotLine),
            expected);
    // constFirst and constLast need a list that is not empty. A run with a single point gets both
    // marks on the same spot.
    if (!run.isEmpty()) {
        addpoint(*chart, x, y, QStringLiteral("turn %1").arg(first), run.constFirst(),
                 QScatterSeries::MarkerShapeCircle, QColor(Qt::white));
        addpoint(*chart, x, y, QStringLiteral("turn %1").arg(last), run.constLast(),
                 QScatterSeries::MarkerShapeRectangle, hawk);
    }
    QList<QPointF> shown = run + expected;
    if (const auto game = experiment::hawkdoveequilibrium(settings)) {
        // The game has one equilibrium share of Hawks for both populations, so the point lies on
        // the diagonal: 0.5 is drawn at (50, 50).
        const double at = 100 * game->value();
        addpoint(*chart, x, y, charts::gameequilibriumlabel(*game), QPointF(at, at),
                 QScatterSeries::MarkerShapeTriangle, strategycolour(Strategy::Dove));
        // Counted among the points shown so that the fitted range includes it even when the run
        // stays far away.
        shown.append(QPointF(at, at));
    }
    fitsquare(*x, *y, shown);
    styletexts(*chart);
    return chart;
}

// The first population with exactly three strategies in play.
std::optional<experiment::SimplexPicture> simplexmodel(const SimulationSettings& settings,
                                                       const ExpectedPath& path) {
    // Only one simplex is kept: when both populations have three strategies in play, population 1
    // is the one shown.
    for (int population : populations(settings)) {
        if (const auto corners = experiment::simplexcorners(settings, population))
            return experiment::simplexpicture(settings, population, *corners, path);
    }
    return std::nullopt;
}

}  // namespace

QString runtitle(const SimulationSettings& settings) {
    return QString::fromStdString(experiment::settingstitle(settings));
}

// These words describe the line styles that runpen and expectedpen take from charts, so they have
// to change along with those styles.
QString runkey(const SimulationSettings& settings) {
    if (settings.mode == PopulationMode::TwoPopulations) {
        return QStringLiteral(
            "Solid: population 1; dashed and lighter: population 2; dotted: this model's expected path "
            "(dash-dot for population 2).");
    }
    return QStringLiteral("Solid: the run; dotted: this model's expected path.");
}

experiment::ChartReferences repeatreferences(const experiment::RepeatResult& result) {
    experiment::ChartReferences references =
        experiment::chartreferences(result.settings, result.bands.strategies);
    // Taken from hawklevels so that the label is the same as in the single run's share chart. With
    // two populations it is empty, because hawklevels returns before it looks for a rest point.
    references.restpointlabel = hawklevels(result.settings).restpointlabel.toStdString();
    return references;
}

std::unique_ptr<QChart> repeatchart(const experiment::RepeatResult& result,
                                    const experiment::ChartReferences& references) {
    std::string title = "Share of each strategy over " + std::to_string(result.runs) +
                        (result.runs == 1 ? " run" : " runs") + " from seed " + std::to_string(result.seed);
    if (result.settings.mode == PopulationMode::TwoPopulations) title += ", both populations together";
    auto chart = charts::drawbands(result.bands, title, references, {100, 400});
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    // The key above the charts says what the dotted lines are.
    for (QAbstractSeries* series : chart->series()) {
        // An empty name passed to expectedname leaves just the ending, which is compared with each
        // series' name. The series come from drawbands, so their names are all there is to go by.
        if (series->name().endsWith(expectedname(QString()))) keepoutoflegend(*chart, series);
    }
    styletexts(*chart);
    return chart;
}

QString simplexwords(const experiment::SimplexPicture& picture) {
    QString words = QString::fromStdString(experiment::simplexheading(picture.corners)) +
                    QStringLiteral(": each corner one strategy alone.");
    for (const experiment::SimplexRest& rest : picture.rests) {
        QStringList shares;
        for (std::size_t c = 0; c < 3; ++c) {
            // A strategy absent from the mix is not named: 0.6, 0.4 and 0 list two shares, 60% and
            // 40%. A tiny share above zero is still listed and can read 0%.
            if (rest.mix[c] > 0)
                shares << QStringLiteral("%1 %2%")
                              .arg(strategytext(picture.corners[c]))
                              .arg(100 * rest.mix[c], 0, 'f', 0);
        }
        // Both texts go in with a single call, so percent signs inside the shares are not searched
        // for place markers.
        words += QStringLiteral(" This model's rest point at %1, %2.")
                     .arg(shares.join(QStringLiteral(", ")),
                          rest.attracting ? QStringLiteral("attracting") : QStringLiteral("not attracting"));
    }
    return words;
}

// `repeat` may be null, in which case there is no mean path. The picture has to belong to the run
// the model shows, as its population and corners choose the columns read here.
std::unique_ptr<QChart> simplexchart(const ResultsModel& model, const experiment::SimplexPicture& picture,
                                     const experiment::RepeatResult* repeat) {
    const SimulationSettings& settings = *model.shownrun();
    const std::array<Strategy, 3>& corners = picture.corners;
    charts::SimplexPaths paths;
    std::array<std::vector<double>, 3> columns;
    for (std::size_t c = 0; c < 3; ++c)
        columns[c] = columnnumbers(model, sharecolumn(picture.population, corners[c]));
    // The loop runs to the length of the first column, so the other two must be at least as long.
    for (std::size_t turn = 0; turn < columns[0].size(); ++turn) {
        const experiment::Mix3 mix{columns[0][turn], columns[1][turn], columns[2][turn]};
        // One blank makes the whole sum NaN, and NaN > 0 is false, so this drops turns with any
        // blank share as well as turns where all three are zero.
        if (mix[0] + mix[1] + mix[2] > 0) paths.run.push_back(mix);
    }
    // The bands of repeated runs put both populations together, so with two populations their mean
    // would not belong to the one drawn here.
    if (repeat && settings.mode == PopulationMode::OnePopulation) {
        paths.mean = experiment::meanpath(repeat->bands, corners);
        paths.meanruns = repeat->runs;
    }
    std::string title = experiment::simplexheading(corners);
    if (settings.mode == PopulationMode::TwoPopulations)
        title += " in population " + std::to_string(picture.population) + ", the other held at its start";
    auto chart = charts::drawsimplex(picture, paths, title);
    chart->setMargins(QMargins(4, 4, 4, 4));
    styletexts(*chart);
    return chart;
}

// The caller has to check shownrun first, as it is read here without a test.
RunCharts runcharts(const ResultsModel& model) {
    const SimulationSettings& settings = *model.shownrun();
    const ExpectedPath path = expectedpath(settings);
    RunCharts charts;
    // The levels come before the share chart and the words, which both take them, so the reference
    // lines drawn and the text read out agree.
    charts.levels = hawklevels(settings);
    charts.shares = sharechart(model, settings, path, charts.levels);
    charts.sizes = sizechart(model, settings, path);
    if (settings.mode == PopulationMode::TwoPopulations)
        charts.trajectory = trajectorychart(model, settings, path);
    charts.simplex = simplexmodel(settings, path);
    charts.words = chartwords(model, path, charts.levels);
    return charts;
}

}  // namespace tussle::ui
