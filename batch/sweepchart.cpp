/*
 * Draws the results of a sweep and writes them to a file. With two swept settings paintmap paints
 * a grid of coloured cells by hand; otherwise buildsweepchart makes a line chart with confidence
 * bands along the one setting. Points name their setting values by index, so both paths first get
 * the increasing order from byvalue and place the points through it. scalecolour serves the cells
 * as well as the colour bar, which keeps the two in agreement.
 */
#include "batch/sweepchart.h"

#include <QAreaSeries>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "batch/chartparts.h"
#include "batch/drawing.h"

namespace tussle::batch {

namespace {

QString qtext(const std::string& s) { return QString::fromStdString(s); }

// A setting's values as numbers for an axis: the mutation rate in percent.
double axisvalue(const Axis& a, std::size_t i) {
    // Mutation is stored as whole hundredths of a percent, so 250 becomes 2.5; other settings pass
    // through unchanged.
    const double v = a.values[i];
    return a.field == Field::Mutation ? v / 100 : v;
}

QString axistitle(const Axis& a) {
    return qtext(std::string(fieldinfo(a.field).title) + " (--" + fieldinfo(a.field).name + ")");
}

// The value indices in increasing order of value.
std::vector<std::size_t> byvalue(const Axis& a) {
    // Indices are sorted instead of the values because points refer to values by index: {30, 10,
    // 20} gives {1, 2, 0}.
    std::vector<std::size_t> order(a.values.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](std::size_t x, std::size_t y) { return a.values[x] < a.values[y]; });
    return order;
}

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

QString sharelabel(double v) { return QString::number(v, 'f', 2); }

// Works from the top down: the title's height fixes the top of the map, the map's size fixes the
// cells, and the labels, axis titles and colour bar are then placed relative to the map's edges.
// Needs two axes with at least one value each.
void paintmap(QPainter& painter, const SweepChart& chart) {
    const Axis& across = chart.axes[0];
    const Axis& up = chart.axes[1];
    const std::vector<std::size_t> xorder = byvalue(across), yorder = byvalue(up);
    // The ranks are the inverse of the orders: order {1, 2, 0} gives rank {2, 0, 1}, so a point's
    // value index leads straight to its column or row.
    std::vector<std::size_t> xrank(xorder.size()), yrank(yorder.size());
    for (std::size_t i = 0; i < xorder.size(); ++i) xrank[xorder[i]] = i;
    for (std::size_t i = 0; i < yorder.size(); ++i) yrank[yorder[i]] = i;

    QFont font = painter.font();
    font.setPointSizeF(9);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const double line = metrics.height();

    // The title, one line each, centred at the top.
    const QStringList title = qtext(chart.title).split('\n');
    QFont bold = font;
    bold.setBold(true);
    bold.setPointSizeF(11);
    double y = 12;
    for (int i = 0; i < title.size(); ++i) {
        painter.setFont(i == 0 ? bold : font);
        const double h = QFontMetricsF(painter.font()).height();
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, y, chartsize.width(), h), Qt::AlignHCenter, title[i]);
        y += h + 2;
    }
    painter.setFont(font);

    // The fixed margins hold what is drawn outside the map: the up axis's labels and title on the
    // left, the colour bar on the right, and the across axis's labels, title and the note on grey
    // cells below.
    const double left = 110, right = chartsize.width() - 150, top = y + 14, bottom = chartsize.height() - 80;
    const double cellw = (right - left) / static_cast<double>(across.values.size());
    const double cellh = (bottom - top) / static_cast<double>(up.values.size());
    // Decided once for the whole map, so either every cell with a mean shows its number or none
    // does.
    const bool labelled = cellw >= 34 && cellh >= line + 2;

    for (const SweepChartPoint& p : chart.points) {
        if (p.at.size() != 2) continue;
        // Painter coordinates grow downwards, so the lowest value sits at the bottom: rank 0 has
        // its upper edge one cell height above bottom, which is why 1 is added to the rank.
        const QRectF cell(left + static_cast<double>(xrank[p.at[0]]) * cellw,
                          bottom - static_cast<double>(yrank[p.at[1]] + 1) * cellh, cellw, cellh);
        // Only the first mean is mapped, the share named in the colour bar's caption. An empty
        // list and an empty entry both count as no mean and give a grey, crossed cell.
        const std::optional<double> mean = p.mean.empty() ? std::nullopt : p.mean[0];
        if (!mean) {
            painter.fillRect(cell, QColor(200, 200, 200));
            painter.setPen(QPen(QColor(150, 150, 150), 1));
            painter.drawLine(cell.topLeft(), cell.bottomRight());
            continue;
        }
        const QColor colour = QColor::fromRgb(scalecolour(*mean));
        painter.fillRect(cell, colour);
        if (labelled) {
            // Black on light cells and white on dark ones keeps the number readable over the whole
            // scale.
            painter.setPen(colour.lightness() > 140 ? Qt::black : Qt::white);
            painter.drawText(cell, Qt::AlignCenter, sharelabel(*mean));
        }
    }
    // The frame comes after the cells, whose fills would cover its inner edge, and has no brush so
    // that it does not cover them.
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(left, top, right - left, bottom - top));

    // Value labels, thinned out where they would run into each other.
    const auto every = [](double room, double need) {
        // Rounds up, so labels never get less than the room they need: need 50 with room 20 gives
        // every third one. The floor of 1 keeps the loops below advancing.
        return std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(need / room)));
    };
    const std::size_t xstep = every(cellw, metrics.horizontalAdvance(QStringLiteral("-200.00")) + 6);
    for (std::size_t i = 0; i < xorder.size(); i += xstep) {
        // The extra half puts tick and label at the middle of the column, since a value stands for
        // a whole cell and not for its edge.
        const double x = left + (static_cast<double>(i) + 0.5) * cellw;
        painter.drawLine(QPointF(x, bottom), QPointF(x, bottom + 4));
        painter.drawText(QRectF(x - 40, bottom + 6, 80, line), Qt::AlignHCenter,
                         qtext(fieldtext(across.field, across.values[xorder[i]])));
    }
    const std::size_t ystep = every(cellh, line + 2);
    for (std::size_t i = 0; i < yorder.size(); i += ystep) {
        const double yy = bottom - (static_cast<double>(i) + 0.5) * cellh;
        painter.drawLine(QPointF(left - 4, yy), QPointF(left, yy));
        painter.drawText(QRectF(left - 70, yy - line / 2, 62, line), Qt::AlignRight | Qt::AlignVCenter,
                         qtext(fieldtext(up.field, up.values[yorder[i]])));
    }
    painter.drawText(QRectF(left, bottom + 8 + line, right - left, line + 4), Qt::AlignHCenter,
                     axistitle(across));
    // After the turn the text runs upwards, so the rectangle's width is the map's height, centred
    // on the new origin. Without the restore, everything drawn later would be turned too.
    painter.save();
    painter.translate(left - 82, (top + bottom) / 2);
    painter.rotate(-90);
    painter.drawText(QRectF(-(bottom - top) / 2, -line, bottom - top, line + 4), Qt::AlignHCenter,
                     axistitle(up));
    painter.restore();

    // The colour scale, with its ticks.
    const double barleft = right + 30, barwidth = 22;
    for (int i = 0; i < 200; ++i) {
        // Each strip takes the colour at its middle, so the first stands for 0.0025. The extra
        // half unit of height below overlaps the strip painted before it and hides seams.
        const double share = (i + 0.5) / 200;
        const double y0 = bottom - (bottom - top) * (i + 1) / 200.0;
        painter.fillRect(QRectF(barleft, y0, barwidth, (bottom - top) / 200.0 + 0.5),
                         QColor::fromRgb(scalecolour(share)));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(QRectF(barleft, top, barwidth, bottom - top));
    for (int tick = 0; tick <= 10; tick += 2) {
        const double yy = bottom - (bottom - top) * tick / 10.0;
        painter.drawLine(QPointF(barleft + barwidth, yy), QPointF(barleft + barwidth + 4, yy));
        painter.drawText(QRectF(barleft + barwidth + 7, yy - line / 2, 40, line),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::number(tick / 10.0, 'f', 1));
    }
    painter.save();
    painter.translate(barleft + barwidth + 52, (top + bottom) / 2);
    painter.rotate(90);
    painter.drawText(QRectF(-(bottom - top) / 2, -line, bottom - top, line + 4), Qt::AlignHCenter,
                     QStringLiteral("Mean final Hawk share"));
    painter.restore();
    // The condition must match the one that paints a cell grey in the loop above, or the note
    // would appear without such a cell or be missing beside one.
    const bool empty = std::any_of(chart.points.begin(), chart.points.end(), [](const SweepChartPoint& p) {
        return p.at.size() == 2 && (p.mean.empty() || !p.mean[0]);
    });
    if (empty) {
        painter.drawText(QRectF(left, bottom + 12 + 2 * line, right - left, line + 4), Qt::AlignLeft,
                         QStringLiteral("Grey, crossed: no run had members at the last turn"));
    }
}

}  // namespace

// Interpolates linearly between neighbouring entries of scale. A share of 0.3 gives x = 2.4, which
// is 40% of the way from entry 2 to entry 3, or (53, 94, 140). Shares outside 0 to 1 take the
// colour of the nearer end.
std::uint32_t scalecolour(double share) {
    const double x = std::clamp(share, 0.0, 1.0) * static_cast<double>(scale.size() - 1);
    // Capped at the last but one entry so that i + 1 stays valid: a share of 1 gives i = 7 and f =
    // 1, which is exactly the last colour.
    const auto i = std::min(static_cast<std::size_t>(x), scale.size() - 2);
    const double f = x - static_cast<double>(i);
    // The top byte is full opacity; red, green and blue follow at shifts 16, 8 and 0, the layout
    // QColor::fromRgb reads.
    std::uint32_t rgb = 0xff000000u;
    for (std::size_t c = 0; c < 3; ++c) {
        const double v = scale[i][c] + f * (scale[i + 1][c] - scale[i][c]);
        rgb |= static_cast<std::uint32_t>(std::lround(v)) << (16 - 8 * c);
    }
    return rgb;
}

// The lines are parted by newlines, at which paintmap splits a title to set the first in bold. The
// sweep must have one or two axes, as any count but one makes the title name a second.
std::string sweepcharttitle(const Sweep& sweep, const std::string& settings, long long runs,
                            long long firstrun, const std::optional<std::uint64_t>& seed) {
    std::string title;
    const auto name = [&](std::size_t i) { return "--" + std::string(fieldinfo(sweep.axes[i].field).name); };
    if (sweep.axes.size() == 1) {
        title = "Mean final share of each strategy against " + name(0);
    } else {
        title = "Mean final Hawk share over " + name(0) + " (across) and " + name(1) + " (up)";
    }
    title += "\n" + settings;
    title += "\n" + std::to_string(runs) + (runs == 1 ? " run" : " runs") + " of each point";
    if (firstrun != 0) title += " from run " + std::to_string(firstrun);
    title += ", seed " + (seed ? std::to_string(*seed) : std::string("unknown"));
    return title;
}

// Needs at least one value on the first axis. Each strategy gets a band, a mean line with marks, a
// line of expected shares and as many rest point lines as there are unbroken stretches.
std::unique_ptr<QChart> buildsweepchart(const SweepChart& c) {
    auto chart = std::make_unique<QChart>();
    // With more than two strategies the legend has room for the strategies
    // alone: the title says what the lines in their colours are.
    const bool shortnames = c.strategies.size() > 2;
    settitle(*chart, shortnames ? c.title +
                                      "\nDotted: expected by this model at the last turn; dash-dot: at this "
                                      "model's rest point"
                                : c.title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    const Axis& axis = c.axes[0];
    const std::vector<std::size_t> order = byvalue(axis);

    auto* xaxis = new QValueAxis;
    xaxis->setTitleText(axistitle(axis));
    // A tick at each value, or at every k-th where there are many.
    const double low = axisvalue(axis, order.front()), high = axisvalue(axis, order.back());
    // The step is the greatest common divisor of the gaps, so every value lies a whole number of
    // steps from the lowest: 10, 20 and 50 give 10. Starting from 0 works because gcd(0, x) is x.
    int step = 0;
    for (std::size_t i = 1; i < order.size(); ++i)
        step = std::gcd(step, axis.values[order[i]] - axis.values[order[i - 1]]);
    const double unit = (axis.field == Field::Mutation ? step / 100.0 : step);
    const double ticks = (high - low) / unit + 1;
    xaxis->setTickType(QValueAxis::TicksDynamic);
    xaxis->setTickAnchor(low);
    // Widens the interval by a whole factor to keep the labels few: 0 to 200 by 10 would make 21
    // ticks, so the factor is 2 and a tick comes every 20.
    xaxis->setTickInterval(unit * std::ceil(ticks / 12));
    // Half a step of margin keeps the end points off the frame; the ticks still fall on values
    // because they are anchored at low.
    xaxis->setRange(low - unit / 2, high + unit / 2);
    xaxis->setLabelFormat(axis.field == Field::Mutation ? "%.2f" : "%d");
    chart->addAxis(xaxis, Qt::AlignBottom);
    QValueAxis* yaxis = addshareaxis(*chart, "Final share over both populations (mean, 95% confidence band)");
    const auto attach = [&](QAbstractSeries* series) { attachseries(*chart, series, xaxis, yaxis); };

    // The points in increasing order of the setting.
    std::vector<const SweepChartPoint*> points(axis.values.size(), nullptr);
    for (const SweepChartPoint& p : c.points) {
        if (p.at.size() == 1) points[p.at[0]] = &p;
    }
    for (std::size_t s = 0; s < c.strategies.size(); ++s) {
        const QString name = strategytext(c.strategies[s]);
        const QColor colour = strategycolour(c.strategies[s]);
        auto* band = new QAreaSeries;
        // Both edges are children of the band, so Qt deletes them along with it.
        auto* upper = new QLineSeries(band);
        auto* lower = new QLineSeries(band);
        auto* mean = new QLineSeries;
        auto* marks = new QScatterSeries;
        auto* expected = new QLineSeries;
        // The rest point's line breaks where a point has none.
        std::vector<QLineSeries*> rest;
        bool restopen = false;
        for (const std::size_t i : order) {
            const SweepChartPoint* p = points[i];
            const double x = axisvalue(axis, i);
            // A point without a mean adds nothing, so these lines run straight from its left
            // neighbour to its right one.
            if (p && s < p->mean.size() && p->mean[s]) {
                mean->append(x, *p->mean[s]);
                marks->append(x, *p->mean[s]);
                // Without an interval the band shrinks to the mean at this point, which keeps both
                // edges at the same x values.
                upper->append(x, p->high[s].value_or(*p->mean[s]));
                lower->append(x, p->low[s].value_or(*p->mean[s]));
            }
            if (p && s < p->expected.size() && p->expected[s]) expected->append(x, *p->expected[s]);
            if (p && p->rest && s < p->rest->size()) {
                // Points with, with, without and with a rest point give two series, the first with
                // two points and the second with one.
                if (!restopen) rest.push_back(new QLineSeries);
                rest.back()->append(x, (*p->rest)[s]);
                restopen = true;
            } else {
                restopen = false;
            }
        }
        band->setUpperSeries(upper);
        band->setLowerSeries(lower);
        QColor fill = colour;
        fill.setAlpha(60);
        band->setBrush(fill);
        band->setPen(Qt::NoPen);
        band->setName(name + " 95% confidence band");
        attach(band);
        // The legend has markers only for series already in the chart, so hiding them has to
        // follow attach.
        for (auto* marker : chart->legend()->markers(band)) marker->setVisible(false);
        mean->setName(name);
        mean->setPen(QPen(colour, 2));
        attach(mean);
        marks->setMarkerSize(7);
        marks->setColor(colour);
        marks->setBorderColor(colour);
        marks->setName(name + " mean of the runs");
        attach(marks);
        for (auto* marker : chart->legend()->markers(marks)) marker->setVisible(false);
        expected->setName(name + " expected by this model at the last turn");
        expected->setPen(QPen(colour.darker(190), 2, Qt::DotLine));
        attach(expected);
        if (shortnames) {
            for (auto* marker : chart->legend()->markers(expected)) marker->setVisible(false);
        }
        for (std::size_t r = 0; r < rest.size(); ++r) {
            rest[r]->setName(name + " at this model's rest point");
            rest[r]->setPen(QPen(colour.darker(130), 1.5, Qt::DashDotLine));
            attach(rest[r]);
            // The pieces of a broken line share one legend entry, that of the first piece; with
            // short names even that goes, as the title explains the line style.
            if (r > 0 || shortnames) {
                for (auto* marker : chart->legend()->markers(rest[r])) marker->setVisible(false);
            }
        }
    }
    return chart;
}

void writesweepchart(const SweepChart& chart, const std::string& file) {
    // Declared first so that it outlives the drawing: Qt needs an application object before fonts
    // and charts are used.
    const OffscreenApplication application;
    if (chart.axes.size() == 2) {
        savepainting([&](QPainter& painter) { paintmap(painter, chart); }, chart.title, file);
    } else {
        savechart(buildsweepchart(chart), chart.title, file);
    }
}

}  // namespace tussle::batch
