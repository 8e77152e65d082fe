/*
 * Turns a sweep into a picture. Over one setting, buildsweepchart collects the points by value
 * index, strategylines copies their numbers into Qt series in increasing order of the setting, and
 * addstrategylines styles these and hands them to the chart. A sweep of one chosen value takes the
 * same path through addvalue, with its numbers read at index 0. Over two settings paintsweepchart
 * passes the work to paintsweepmap instead. Points name a setting's values by index into the
 * unsorted Axis::values, so the order from valueorder serves to walk the values and not to
 * renumber them.
 */
#include "charts/sweepchart.h"

#include <QAreaSeries>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>

#include "charts/chartfit.h"
#include "charts/chartparts.h"
#include "charts/drawing.h"
#include "charts/sweepmap.h"

namespace tussle::charts {

using namespace experiment;

namespace {

QString qtext(const std::string& s) { return QString::fromStdString(s); }

// A setting's values as numbers for an axis: the mutation rate in percent.
double axisvalue(const Axis& a, std::size_t i) { return fieldnumber(a.field, a.values[i]); }

// The scale's colours from 0 to 1, perceptually even and readable without
// colour vision: dark blue, teal, green, yellow.
constexpr std::array<std::array<int, 3>, 9> scale{{{68, 1, 84},
                                                   {71, 44, 122},
                                                   {59, 81, 139},
                                                   {44, 113, 142},
                                                   {33, 144, 141},
                                                   {39, 173, 129},
                                                   {92, 200, 99},
                                                   {170, 220, 50},
                                                   {253, 231, 37}}};

}  // namespace

QString sweepaxistitle(const Axis& a) {
    return qtext(std::string(fieldinfo(a.field).help) + " (--" + fieldinfo(a.field).name + ")");
}

// The values stay where they are and only their indices are sorted, because a point's `at` holds
// indices into the unsorted list. Values 30, 10, 20 give the order 1, 2, 0.
std::vector<std::size_t> valueorder(const Axis& a) {
    std::vector<std::size_t> order(a.values.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](std::size_t x, std::size_t y) { return a.values[x] < a.values[y]; });
    return order;
}

// Interpolates linearly between two neighbouring colours of the scale. A share of 0.3 lies at x =
// 0.3 * 8 = 2.4, so 0.4 of the way from entry 2 to entry 3, which gives red 53, green 94 and blue
// 140. A share outside 0 to 1 gets the colour of the nearer end.
std::uint32_t scalecolour(double share) {
    const double x = std::clamp(share, 0.0, 1.0) * static_cast<double>(scale.size() - 1);
    // A share of 1 gives x = 8, the last entry, which has no neighbour above it. The limit of 7
    // turns this into entry 7 with f = 1, so that scale[i + 1] stays in range.
    const auto i = std::min(static_cast<std::size_t>(x), scale.size() - 2);
    const double f = x - static_cast<double>(i);
    std::uint32_t rgb = 0xff000000u;
    for (std::size_t c = 0; c < 3; ++c) {
        const double v = scale[i][c] + f * (scale[i + 1][c] - scale[i][c]);
        // Red goes to bits 16 to 23, green to 8 to 15 and blue to 0 to 7, below the opaque alpha
        // set at the start.
        rgb |= static_cast<std::uint32_t>(std::lround(v)) << (16 - 8 * c);
    }
    return rgb;
}

namespace {

// The setting's axis: a tick at each value, or at every k-th where there are many.
QValueAxis* addsweepaxis(QChart& chart, const Axis& axis, const std::vector<std::size_t>& order) {
    auto* xaxis = new QValueAxis;
    xaxis->setTitleText(sweepaxistitle(axis));
    const double low = axisvalue(axis, order.front()), high = axisvalue(axis, order.back());
    // The greatest common divisor of the gaps, so that ticks counted from the lowest value meet
    // the others even when the gaps differ. It starts at 0 because gcd(0, d) is d. Values 10, 20
    // and 40 give 10, and the wider gap then gets a tick at 30 as well.
    int step = 0;
    for (std::size_t i = 1; i < order.size(); ++i)
        step = std::gcd(step, axis.values[order[i]] - axis.values[order[i - 1]]);
    const double unit = fieldnumber(axis.field, step);
    // The ticks needed at one per unit. The interval is then widened by a whole factor so that at
    // most twelve remain: 21 ticks give ceil(21 / 12) = 2, a tick at every second unit.
    const double ticks = (high - low) / unit + 1;
    xaxis->setTickType(QValueAxis::TicksDynamic);
    xaxis->setTickAnchor(low);
    xaxis->setTickInterval(unit * std::ceil(ticks / 12));
    // Half a unit on each side keeps the marks of the first and last values off the plot's edges.
    xaxis->setRange(low - unit / 2, high + unit / 2);
    const int places = fieldinfo(axis.field).decimals;
    xaxis->setLabelFormat(places == 0 ? "%d" : "%." + QString::number(places) + "f");
    chart.addAxis(xaxis, Qt::AlignBottom);
    return xaxis;
}

// The strategy's colour halfway to white: unlike a darker shade, it stands
// apart from the mean's line and legend square at a glance.
QColor expectedcolour(const QColor& colour) {
    // The integer halves round down: 44, 113, 142 becomes 149, 184, 198.
    return QColor((colour.red() + 255) / 2, (colour.green() + 255) / 2, (colour.blue() + 255) / 2);
}

// One strategy's series over the setting's values.
struct StrategyLines {
    // Declared first because the two edges below take it as their QObject parent and are deleted
    // with it. They serve as the band's bounds and are not attached themselves; the other series
    // start without a parent and go to the chart through attach.
    QAreaSeries* band = new QAreaSeries;
    QLineSeries* upper = new QLineSeries(band);
    QLineSeries* lower = new QLineSeries(band);
    QLineSeries* mean = new QLineSeries;
    QScatterSeries* marks = new QScatterSeries;
    QLineSeries* expected = new QLineSeries;
    // The rest point's and the game's equilibrium's lines break where a point has none.
    std::vector<QLineSeries*> rest;
    std::vector<QLineSeries*> game;
};

using PointShares = std::optional<std::vector<double>> SweepChartPoint::*;

// The lines of strategy s through the points that have its shares, broken where one has none.
std::vector<QLineSeries*> brokenlines(const std::vector<const SweepChartPoint*>& points,
                                      const std::vector<std::size_t>& order, const Axis& axis, std::size_t s,
                                      PointShares shares) {
    // Each run of neighbouring points with shares becomes a series of its own. If the third of
    // four points has none, the first two make one series and the fourth another, instead of a
    // line drawn across the gap.
    std::vector<QLineSeries*> out;
    bool open = false;
    for (const std::size_t i : order) {
        const SweepChartPoint* p = points[i];
        if (p && p->*shares && s < (p->*shares)->size()) {
            if (!open) out.push_back(new QLineSeries);
            out.back()->append(axisvalue(axis, i), (*(p->*shares))[s]);
            open = true;
        } else {
            open = false;
        }
    }
    return out;
}

// The points in increasing order of the setting.
StrategyLines strategylines(const std::vector<const SweepChartPoint*>& points,
                            const std::vector<std::size_t>& order, const Axis& axis, std::size_t s) {
    // A point without a mean is skipped but does not break the mean line, which runs straight from
    // the neighbour on its left to the one on its right. An entry of `points` is null where the
    // sweep has no point for that value.
    StrategyLines lines;
    for (const std::size_t i : order) {
        const SweepChartPoint* p = points[i];
        const double x = axisvalue(axis, i);
        if (p && s < p->mean.size() && p->mean[s]) {
            lines.mean->append(x, *p->mean[s]);
            lines.marks->append(x, *p->mean[s]);
            // A missing bound falls back to the mean, so the band narrows to nothing there while
            // both edges keep the same x values. The lists high and low have to be as long as
            // mean, since only mean's size is checked.
            lines.upper->append(x, p->high[s].value_or(*p->mean[s]));
            lines.lower->append(x, p->low[s].value_or(*p->mean[s]));
        }
        if (p && s < p->expected.size() && p->expected[s]) lines.expected->append(x, *p->expected[s]);
    }
    lines.rest = brokenlines(points, order, axis, s, &SweepChartPoint::rest);
    lines.game = brokenlines(points, order, axis, s, &SweepChartPoint::game);
    return lines;
}

// The legend has markers only for series already in the chart, so this has to come after attach.
void hidelegend(QChart& chart, QAbstractSeries* series) {
    for (auto* marker : chart.legend()->markers(series)) marker->setVisible(false);
}

// What the legend and a screen reader call the series of one line.
struct LineNames {
    QString mean, band, marks, expected, rest, game;
};

LineNames strategynames(Strategy strategy) {
    const QString name = strategytext(strategy);
    // The texts meet the fields of LineNames by position, as do those in addvalue, so moving a
    // field there means reordering both lists.
    return {name,
            name + " 95% confidence band",
            name + " mean of the runs",
            name + " expected by this model at the last turn",
            name + " at this model's rest point",
            name + " at the game's equilibrium"};
}

// Styles the series of a strategy, or of the chart's one value, and adds them
// to the chart; with short names the legend shows the mean line alone.
void addstrategylines(QChart& chart, const StrategyLines& lines, const LineNames& names, const QColor& colour,
                      bool shortnames, const std::function<void(QAbstractSeries*)>& attach) {
    lines.band->setUpperSeries(lines.upper);
    lines.band->setLowerSeries(lines.lower);
    QColor fill = colour;
    fill.setAlpha(60);
    lines.band->setBrush(fill);
    lines.band->setPen(Qt::NoPen);
    lines.band->setName(names.band);
    attach(lines.band);
    hidelegend(chart, lines.band);
    lines.mean->setName(names.mean);
    lines.mean->setPen(QPen(colour, 2));
    attach(lines.mean);
    lines.marks->setMarkerSize(7);
    lines.marks->setColor(colour);
    lines.marks->setBorderColor(colour);
    lines.marks->setName(names.marks);
    attach(lines.marks);
    hidelegend(chart, lines.marks);
    lines.expected->setName(names.expected);
    lines.expected->setPen(QPen(expectedcolour(colour), 3, Qt::DotLine));
    attach(lines.expected);
    if (shortnames) hidelegend(chart, lines.expected);
    for (std::size_t r = 0; r < lines.rest.size(); ++r) {
        lines.rest[r]->setName(names.rest);
        lines.rest[r]->setPen(QPen(colour.darker(130), 1.5, Qt::DashDotLine));
        attach(lines.rest[r]);
        // The pieces of a broken line share one name, so the first piece alone may keep a legend
        // entry.
        if (r > 0 || shortnames) hidelegend(chart, lines.rest[r]);
    }
    for (std::size_t r = 0; r < lines.game.size(); ++r) {
        lines.game[r]->setName(names.game);
        lines.game[r]->setPen(QPen(colour.darker(160), 1.5, Qt::DashLine));
        attach(lines.game[r]);
        if (r > 0 || shortnames) hidelegend(chart, lines.game[r]);
    }
}

// The axis of the chart's one value: a share's from 0 to 1, any other's about
// the values and their bands.
QValueAxis* addvalueaxis(QChart& chart, const MapValue& value,
                         const std::vector<const SweepChartPoint*>& points) {
    const QString interval =
        value.kind == MapKind::ExtinctShare ? "95% Wilson interval" : "95% confidence band";
    const QString title =
        qtext(value.words) + " (" + (value.unit.empty() ? "" : qtext(value.unit) + "; ") + interval + ")";
    if (value.kind == MapKind::Share || value.kind == MapKind::ExtinctShare)
        return addshareaxis(chart, title);
    // These ends are used only if no point has a value. Otherwise the first value found replaces
    // both, so that 0 and 1 do not stretch the range.
    double low = 0, high = 1;
    bool any = false;
    for (const SweepChartPoint* p : points) {
        if (!p || p->mean.empty() || !p->mean[0]) continue;
        // Where a point has no expected list its mean is taken twice, which leaves the range as it
        // is.
        for (const auto& v :
             {p->low[0], p->high[0], p->mean[0], p->expected.empty() ? p->mean[0] : p->expected[0]}) {
            if (!v) continue;
            low = any ? std::min(low, *v) : *v;
            high = any ? std::max(high, *v) : *v;
            any = true;
        }
    }
    // The axis spans at least 1, so that equal values still give a range and close ones are not
    // blown up to the full height: 7.2 to 7.5 becomes 7.2 to 8.2, before applyNiceNumbers rounds
    // the ends to even steps.
    if (high - low < 1) high = low + 1;
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setRange(low, high);
    axis->applyNiceNumbers();
    chart.addAxis(axis, Qt::AlignLeft);
    return axis;
}

// The chart of one value over one setting, in place of the strategies' shares.
void addvalue(QChart& chart, const SweepChart& c, const std::vector<const SweepChartPoint*>& points,
              const std::vector<std::size_t>& order, QValueAxis* xaxis) {
    QValueAxis* yaxis = addvalueaxis(chart, *c.value, points);
    const auto attach = [&](QAbstractSeries* series) { attachseries(chart, series, xaxis, yaxis); };
    const QString interval =
        c.value->kind == MapKind::ExtinctShare ? "95% Wilson interval" : "95% confidence band";
    const LineNames names{"Mean of the runs",
                          interval,
                          "Mean of the runs at each point",
                          "Expected by this model at the last turn",
                          "",
                          ""};
    // The chosen value stands at index 0 of a point's lists, where the first strategy's share
    // would be, so the strategies' functions can draw it unchanged.
    const StrategyLines lines = strategylines(points, order, c.axes[0], 0);
    addstrategylines(chart, lines, names, QColor(44, 113, 142), false, attach);
    // This model expects the per-run values alone.
    if (lines.expected->count() == 0) hidelegend(chart, lines.expected);
}

}  // namespace

std::unique_ptr<QChart> buildsweepchart(const SweepChart& c) {
    auto chart = std::make_unique<QChart>();
    // With more than two strategies the legend has room for the strategies
    // alone: the title says what the lines in their colours are.
    const bool shortnames = !c.value && c.strategies.size() > 2;
    std::string title = c.title;
    if (shortnames)
        title +=
            "\nDotted: expected by this model at the last turn; dash-dot: at this model's rest point; "
            "dashed: at the game's equilibrium";
    if (std::any_of(c.points.begin(), c.points.end(), [](const SweepChartPoint& p) { return p.absent; }))
        title += "\nLeft out: the points of one population, which have no population 2";
    settitle(*chart, title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    const Axis& axis = c.axes[0];
    const std::vector<std::size_t> order = valueorder(axis);
    QValueAxis* xaxis = addsweepaxis(*chart, axis, order);
    // Indexed like axis.values, so p.at[0] has to be a valid index there; a value without a point
    // stays null. The pointers lead into c.points, which must not change while the series are
    // built; the series copy the numbers.
    std::vector<const SweepChartPoint*> points(axis.values.size(), nullptr);
    for (const SweepChartPoint& p : c.points) {
        if (p.at.size() == 1) points[p.at[0]] = &p;
    }
    if (c.value) {
        addvalue(*chart, c, points, order, xaxis);
        fitchart(*chart);
        return chart;
    }
    QValueAxis* yaxis = addshareaxis(
        *chart, c.twopopulations ? "Final share over both populations (mean, 95% confidence band)"
                                 : "Final share (mean, 95% confidence band)");
    const auto attach = [&](QAbstractSeries* series) { attachseries(*chart, series, xaxis, yaxis); };
    for (std::size_t s = 0; s < c.strategies.size(); ++s) {
        addstrategylines(*chart, strategylines(points, order, axis, s), strategynames(c.strategies[s]),
                         strategycolour(c.strategies[s]), shortnames, attach);
    }
    fitchart(*chart);
    return chart;
}

void paintsweepchart(QPainter& painter, const SweepChart& chart) {
    if (chart.axes.size() == 2) {
        paintsweepmap(painter, chart);
        return;
    }
    ChartScene scene(buildsweepchart(chart));
    scene.paint(painter);
}

void writesweepchart(const SweepChart& chart, const std::string& file) {
    // Made before the painting and kept until the function ends, because the chart needs a
    // QApplication for as long as it lives.
    const OffscreenApplication application;
    savepainting([&](QPainter& painter) { paintsweepchart(painter, chart); }, chart.title, file);
}

}  // namespace tussle::charts
