/*
 * Paints a sweep over two settings as a grid of coloured cells with axes, notes and a colour
 * scale. The layout is settled first: mapfonts measures text for the painter's own device, and
 * planmap turns the sizes into a MapPlan, which the paint functions read and do not change. They
 * run in a fixed order and share the painter's state, since painttitle leaves the plain font, and
 * paintcells the black pen and empty brush, that later functions draw with. Cells and axis labels
 * both follow valueorder, which keeps them in step.
 */
#include "charts/sweepmap.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "charts/drawing.h"
#include "charts/textfit.h"

namespace tussle::charts {

using namespace experiment;

namespace {

QString qtext(const std::string& s) { return QString::fromStdString(s); }

const QString absentnote = QStringLiteral("Hatched: points of one population have no population 2");

// With no value chosen the default one takes its place, so the rest of the code need not tell the
// two cases apart. The reference may lead into the chart and must not outlive it.
const MapValue& shownvalue(const SweepChart& chart) { return chart.value ? *chart.value : defaultmapvalue(); }

bool fraction(MapKind kind) { return kind != MapKind::Members && kind != MapKind::Turn; }

// A cell's value: a share or growth to two places, members and turns whole.
QString celllabel(MapKind kind, double v) { return QString::number(v, 'f', fraction(kind) ? 2 : 0); }
QString intervallabel(double low, double high) {
    return QString::number(low, 'f', 2) + QChar(0x2013) + QString::number(high, 'f', 2);
}

// Both the planning and the painting use these, so that a change moves the reserved space and the
// drawn parts together.
constexpr double margin = 12, barwidth = 22;

struct MapFonts {
    QFont text, bold;
    QFontMetricsF metrics, boldmetrics;
};

// The metrics are made for the painter's device, because a size in points takes a different number
// of pixels at another resolution. The plan therefore fits only the painter it was measured with.
MapFonts mapfonts(const QPainter& painter) {
    QFont text = painter.font();
    text.setPointSizeF(9);
    QFont bold = text;
    bold.setBold(true);
    bold.setPointSizeF(11);
    return {text, bold, QFontMetricsF(text, painter.device()), QFontMetricsF(bold, painter.device())};
}

// Where the map's parts go, from the sizes of its texts.
struct MapPlan {
    QStringList title;  // wrapped to the width, its first `boldlines` in bold
    qsizetype boldlines = 1;
    QRectF plot;      // the cells
    double line = 0;  // a line of text
    // Each is the width of the widest label of its kind, so that one column or step suits them
    // all.
    double xlabelwidth = 0, ylabelwidth = 0, scalelabelwidth = 0;
    QStringList acrosstitle, uptitle, scaletitle, note;  // wrapped
    // The colour scale spans the means shown, so that close values differ.
    double low = 0, high = 1;
    int scaleplaces = 3;     // of the scale's labels
    bool intervals = false;  // the cells show their Wilson intervals under their values
    double barleft() const { return plot.right() + 30; }
    // Maps the span from low to high onto 0 to 1 for scalecolour; with low 0.2 and high 0.6 a mean
    // of 0.3 gives 0.25. It divides by the span, so high has to lie above low.
    double scaled(double mean) const { return (mean - low) / (high - low); }
    QString scalelabel(double v) const { return QString::number(v, 'f', scaleplaces); }
};

// Only the first entry of a point's means is mapped. The result sets both the ends of the colour
// scale and the width the cell labels need, so cells without a mean affect neither.
std::vector<double> shownmeans(const SweepChart& chart) {
    std::vector<double> out;
    for (const SweepChartPoint& p : chart.points) {
        if (p.at.size() == 2 && !p.mean.empty() && p.mean[0]) out.push_back(*p.mean[0]);
    }
    return out;
}

// Places enough that the scale's six labels differ: three for shares, as many
// as the span needs for the rest.
int scaleplaces(MapKind kind, double low, double high) {
    if (kind == MapKind::Share || kind == MapKind::ExtinctShare) return 3;
    // The gap between two neighbouring labels, as six labels leave five gaps. A span of 60 gives
    // steps of 12 and whole numbers, a span of 8 steps of 1.6 and one place, a span of 1 steps of
    // 0.2 and two places.
    const double step = (high - low) / 5;
    return step >= 10 ? 0 : step >= 1 ? 1 : step >= 0.1 ? 2 : 3;
}

// The labels come in increasing order of value, so label i belongs to the column or row of rank i
// that paintcells fills.
QStringList valuelabels(const Axis& axis) {
    QStringList out;
    for (const std::size_t i : valueorder(axis)) out << qtext(fieldtext(axis.field, axis.values[i]));
    return out;
}

// Absent points are left out here although they have no mean either: their cells are hatched and
// have a note of their own.
bool anyempty(const SweepChart& chart) {
    return std::any_of(chart.points.begin(), chart.points.end(), [](const SweepChartPoint& p) {
        return p.at.size() == 2 && !p.absent && (p.mean.empty() || !p.mean[0]);
    });
}

bool anyabsent(const SweepChart& chart) {
    return std::any_of(chart.points.begin(), chart.points.end(),
                       [](const SweepChartPoint& p) { return p.at.size() == 2 && p.absent; });
}

// The widest Wilson interval of the cells, for the note where they cannot show them.
double widestinterval(const SweepChart& chart) {
    double widest = 0;
    for (const SweepChartPoint& p : chart.points) {
        if (p.at.size() == 2 && !p.mean.empty() && p.mean[0] && p.low[0] && p.high[0])
            widest = std::max(widest, *p.high[0] - *p.low[0]);
    }
    return widest;
}

// Whether the cells have room for their values, and for their intervals below them.
std::pair<bool, bool> cellroom(const SweepChart& chart, const QRectF& plot, const QFontMetricsF& m) {
    const double cellw = plot.width() / static_cast<double>(chart.axes[0].values.size());
    const double cellh = plot.height() / static_cast<double>(chart.axes[1].values.size());
    const MapKind kind = shownvalue(chart).kind;
    // Starts from the label of 0, so that there is a width to test even when no cell has a mean.
    double widest = m.horizontalAdvance(celllabel(kind, 0));
    for (const double v : shownmeans(chart))
        widest = std::max(widest, m.horizontalAdvance(celllabel(kind, v)));
    // A label needs its own width and 4 pixels more, and never less than 34, so that short labels
    // do not crowd narrow cells.
    const bool labelled = cellw >= std::max(34.0, widest + 4) && cellh >= m.height() + 2;
    // The interval goes on a second line below the value, so it needs two lines of height, and the
    // text "0.00–1.00" stands for the width of any interval. It is never shown without the value.
    const bool intervals = labelled && kind == MapKind::ExtinctShare &&
                           cellw >= m.horizontalAdvance(intervallabel(0, 1)) + 4 &&
                           cellh >= 2 * m.height() + 2;
    return {labelled, intervals};
}

// The notes below the map: what its empty, hatched and interval-less cells mean.
QStringList notelines(const SweepChart& chart, bool intervals) {
    QStringList out;
    const MapValue& value = shownvalue(chart);
    if (anyempty(chart) && !value.emptynote.empty()) out << qtext(value.emptynote);
    if (anyabsent(chart)) out << absentnote;
    if (value.kind == MapKind::ExtinctShare) {
        // The two wordings differ in length and may wrap to different numbers of lines, which is
        // why planmap asks for the notes again once it knows whether the intervals fit.
        out << (intervals ? QStringLiteral("Below each share: its 95% Wilson interval")
                          : QStringLiteral("The cells' 95% Wilson intervals span at most %1 (the cells "
                                           "have no room to print them)")
                                .arg(QString::number(widestinterval(chart), 'f', 3)));
    }
    return out;
}

// The title's lines, wrapped; gives the height they take.
double plantitle(MapPlan& plan, const SweepChart& chart, const MapFonts& fonts) {
    const QStringList given = qtext(chart.title).split('\n');
    const double width = chartsize.width() - 2 * margin;
    double y = margin;
    for (qsizetype i = 0; i < given.size(); ++i) {
        // Only the first line of the given title is bold. It may wrap to several lines, so their
        // number is kept for painttitle, which has to switch fonts at the same place.
        const QFontMetricsF& m = i == 0 ? fonts.boldmetrics : fonts.metrics;
        const QStringList lines = wraplines(given[i], m, width);
        if (i == 0) plan.boldlines = lines.size();
        plan.title << lines;
        // The same step as in painttitle; if the two differed, the title would run into the plot
        // or leave a gap.
        y += static_cast<double>(lines.size()) * (m.height() + 2);
    }
    return y;
}

// The plot takes what its labels and titles leave, and at most what it took
// before they were measured: 110 pixels on the left, 150 on the right and 80
// below. The axis titles wrap to the plot's sides, which they move, so the
// plan is made again until it holds.
MapPlan planmap(const SweepChart& chart, const MapFonts& fonts) {
    MapPlan plan;
    const QFontMetricsF& m = fonts.metrics;
    plan.line = m.height();
    const double top = plantitle(plan, chart, fonts) + 14;
    plan.xlabelwidth = widest(valuelabels(chart.axes[0]), m);
    plan.ylabelwidth = widest(valuelabels(chart.axes[1]), m);
    const MapValue& value = shownvalue(chart);
    std::tie(plan.low, plan.high) = mapscale(value, shownmeans(chart));
    plan.scaleplaces = scaleplaces(value.kind, plan.low, plan.high);
    QStringList ticks;
    for (int tick = 0; tick <= 5; ++tick)
        ticks << plan.scalelabel(plan.low + (plan.high - plan.low) * tick / 5);
    plan.scalelabelwidth = widest(ticks, m);
    const double width = chartsize.width(), height = chartsize.height();
    const QString scaletitle = qtext(mapvaluetitle(value));
    // Unwrapped for now, so the first round below counts one line for each title. The real
    // wrapping needs the plot's sides, which are not known yet.
    plan.acrosstitle = {sweepaxistitle(chart.axes[0])};
    plan.uptitle = {sweepaxistitle(chart.axes[1])};
    plan.scaletitle = {scaletitle};
    // Wrapped as if the intervals did not fit, a first guess that the rounds below replace.
    for (const QString& note : notelines(chart, false)) plan.note << wraplines(note, m, width - 110 - margin);
    const auto lines = [&](const QStringList& l) { return static_cast<double>(l.size()) * plan.line; };
    // Each round places the sides by the line counts of the round before, then wraps the texts
    // anew to the plot this gives. The number of rounds is fixed, so the loop ends even if the
    // wrapping were to swing between two layouts.
    for (int round = 0; round < 3; ++round) {
        const double left = std::max(110.0, margin + lines(plan.uptitle) + 16 + plan.ylabelwidth);
        // From the plot outwards: the gap before the bar, the bar, the gap to its labels, the
        // labels, a gap, the scale's title and the margin. The first five repeat the distances in
        // barleft and paintscale and have to change with them.
        const double right = width - std::max(150.0, 30 + barwidth + 7 + plan.scalelabelwidth + 8 +
                                                         lines(plan.scaletitle) + margin);
        const double below = 8 + plan.line + lines(plan.acrosstitle) +
                             (plan.note.isEmpty() ? 0 : 4 + lines(plan.note)) + margin;
        plan.plot = QRectF(QPointF(left, top), QPointF(right, height - std::max(80.0, below)));
        // The smaller plot of a later round may no longer have room for the intervals, so this is
        // decided again each time, and before the note that depends on it.
        plan.intervals = cellroom(chart, plan.plot, m).second;
        plan.note.clear();
        for (const QString& note : notelines(chart, plan.intervals))
            plan.note << wraplines(note, m, width - 110 - margin);
        plan.acrosstitle = wraplines(sweepaxistitle(chart.axes[0]), m, plan.plot.width());
        plan.uptitle = wraplines(sweepaxistitle(chart.axes[1]), m, plan.plot.height());
        plan.scaletitle = wraplines(scaletitle, m, plan.plot.height());
    }
    return plan;
}

// Lines of text along a column `width` wide centred at x, reading upwards
// (angle -90) or downwards (90), centred along the plot's height.
void paintcolumn(QPainter& painter, const MapPlan& plan, double x, double angle, const QStringList& lines) {
    const double width = static_cast<double>(lines.size()) * plan.line + 2;
    painter.save();
    // Here x is the column's left edge. The origin moves to the column's middle so that the
    // rotation turns the text about its own centre, and save and restore keep the rotation from
    // the parts drawn later.
    painter.translate(x + width / 2, plan.plot.center().y());
    painter.rotate(angle);
    // After the quarter turn the painter's horizontal runs along the plot's height, so the
    // rectangle is as wide as the plot is high.
    painter.drawText(QRectF(-plan.plot.height() / 2, -width / 2, plan.plot.height(), width), Qt::AlignCenter,
                     lines.join(QLatin1Char('\n')));
    painter.restore();
}

void painttitle(QPainter& painter, const MapPlan& plan, const MapFonts& fonts) {
    double y = margin;
    painter.setPen(Qt::black);
    for (qsizetype i = 0; i < plan.title.size(); ++i) {
        const bool bold = i < plan.boldlines;
        painter.setFont(bold ? fonts.bold : fonts.text);
        const double h = (bold ? fonts.boldmetrics : fonts.metrics).height();
        painter.drawText(QRectF(0, y, chartsize.width(), h), Qt::AlignHCenter, plan.title[i]);
        y += h + 2;
    }
    // Left set for paintcells, paintaxes and paintscale, which choose no font and rely on the one
    // the plan was measured with.
    painter.setFont(fonts.text);
}

void paintcells(QPainter& painter, const SweepChart& chart, const MapPlan& plan, const MapFonts& fonts) {
    const Axis& across = chart.axes[0];
    const Axis& up = chart.axes[1];
    const std::vector<std::size_t> xorder = valueorder(across), yorder = valueorder(up);
    // The inverse of the order: from a value's index to its place on the axis. Values 30, 10, 20
    // have the order 1, 2, 0 and so the ranks 2, 0, 1.
    std::vector<std::size_t> xrank(xorder.size()), yrank(yorder.size());
    for (std::size_t i = 0; i < xorder.size(); ++i) xrank[xorder[i]] = i;
    for (std::size_t i = 0; i < yorder.size(); ++i) yrank[yorder[i]] = i;
    const double cellw = plan.plot.width() / static_cast<double>(across.values.size());
    const double cellh = plan.plot.height() / static_cast<double>(up.values.size());
    const bool labelled = cellroom(chart, plan.plot, fonts.metrics).first;
    const MapKind kind = shownvalue(chart).kind;
    for (const SweepChartPoint& p : chart.points) {
        if (p.at.size() != 2) continue;
        // The painter's y grows downwards, so rank 0 is the bottom row, and the 1 added to the
        // rank turns the cell's lower edge into its top one.
        const QRectF cell(plan.plot.left() + static_cast<double>(xrank[p.at[0]]) * cellw,
                          plan.plot.bottom() - static_cast<double>(yrank[p.at[1]] + 1) * cellh, cellw, cellh);
        const std::optional<double> mean = p.mean.empty() ? std::nullopt : p.mean[0];
        // Tested before the missing mean, since an absent point would otherwise be drawn as an
        // empty cell and not match its note.
        if (p.absent) {
            painter.fillRect(cell, QBrush(QColor(170, 170, 170), Qt::BDiagPattern));
            continue;
        }
        if (!mean) {
            painter.fillRect(cell, QColor(200, 200, 200));
            painter.setPen(QPen(QColor(150, 150, 150), 1));
            painter.drawLine(cell.topLeft(), cell.bottomRight());
            continue;
        }
        const QColor colour = QColor::fromRgb(scalecolour(plan.scaled(*mean)));
        painter.fillRect(cell, colour);
        if (!labelled) continue;
        // By the colour's perceived brightness: lightness calls the greens dark.
        const double brightness = 0.299 * colour.red() + 0.587 * colour.green() + 0.114 * colour.blue();
        // The yellow end, 253, 231, 37, has a brightness of about 215 and takes black text; the
        // dark end, 68, 1, 84, has about 30 and takes white.
        painter.setPen(brightness > 140 ? Qt::black : Qt::white);
        QString text = celllabel(kind, *mean);
        if (plan.intervals && p.low[0] && p.high[0]) text += "\n" + intervallabel(*p.low[0], *p.high[0]);
        painter.drawText(cell, Qt::AlignCenter, text);
    }
    // Drawn after the cells so that they do not cover the frame, and with no brush so that the
    // frame does not cover them. paintaxes draws with this pen without setting its own, and the
    // frame in paintscale relies on the empty brush.
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plan.plot);
}

// Every k-th label, so that they keep apart.
std::size_t labelstep(double room, double need) {
    // Labels 50 wide in cells 20 wide give ceil(2.5) = 3, so every third is drawn. The least step
    // is 1, without which the loops over the labels would not advance.
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(need / room)));
}

void paintaxes(QPainter& painter, const SweepChart& chart, const MapPlan& plan) {
    const QRectF& plot = plan.plot;
    const QStringList xlabels = valuelabels(chart.axes[0]), ylabels = valuelabels(chart.axes[1]);
    const double cellw = plot.width() / static_cast<double>(xlabels.size());
    const double cellh = plot.height() / static_cast<double>(ylabels.size());
    const double xroom = plan.xlabelwidth + 6;
    const std::size_t xstep = labelstep(cellw, xroom);
    for (std::size_t i = 0; i < static_cast<std::size_t>(xlabels.size()); i += xstep) {
        // Half a cell further, because a label belongs to the middle of its cell and not to an
        // edge.
        const double x = plot.left() + (static_cast<double>(i) + 0.5) * cellw;
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
        painter.drawText(QRectF(x - xroom / 2, plot.bottom() + 6, xroom, plan.line), Qt::AlignHCenter,
                         xlabels[static_cast<qsizetype>(i)]);
    }
    const std::size_t ystep = labelstep(cellh, plan.line + 2);
    for (std::size_t i = 0; i < static_cast<std::size_t>(ylabels.size()); i += ystep) {
        const double y = plot.bottom() - (static_cast<double>(i) + 0.5) * cellh;
        painter.drawLine(QPointF(plot.left() - 4, y), QPointF(plot.left(), y));
        painter.drawText(
            QRectF(plot.left() - 8 - plan.ylabelwidth, y - plan.line / 2, plan.ylabelwidth, plan.line),
            Qt::AlignRight | Qt::AlignVCenter, ylabels[static_cast<qsizetype>(i)]);
    }
    const double titletop = plot.bottom() + 8 + plan.line;
    const double titleheight = static_cast<double>(plan.acrosstitle.size()) * plan.line;
    painter.drawText(QRectF(plot.left(), titletop, plot.width(), titleheight + 4), Qt::AlignHCenter,
                     plan.acrosstitle.join(QLatin1Char('\n')));
    const double upwidth = static_cast<double>(plan.uptitle.size()) * plan.line + 2;
    // The right edge of the title's column: 78 pixels from the plot, or further where wide labels
    // need it. Labels 40 wide would need only 56, so 78 holds; labels 80 wide need 96.
    const double upright = std::min(plot.left() - 78, plot.left() - 16 - plan.ylabelwidth);
    paintcolumn(painter, plan, upright - upwidth, -90, plan.uptitle);
    if (!plan.note.isEmpty()) {
        painter.drawText(
            QRectF(plot.left(), titletop + titleheight + 4, chartsize.width() - plot.left() - margin,
                   static_cast<double>(plan.note.size()) * plan.line + 4),
            Qt::AlignLeft, plan.note.join(QLatin1Char('\n')));
    }
}

void paintscale(QPainter& painter, const MapPlan& plan) {
    const QRectF& plot = plan.plot;
    const double left = plan.barleft();
    for (int i = 0; i < 200; ++i) {
        // The colour at the middle of each strip. It goes to scalecolour directly, as the bar's
        // ends already stand for plan.low and plan.high, which scaled maps to 0 and 1.
        const double share = (i + 0.5) / 200;
        const double y0 = plot.bottom() - plot.height() * (i + 1) / 200.0;
        // The extra half pixel overlaps the strip below, so that rounding leaves no fine gaps
        // between them.
        painter.fillRect(QRectF(left, y0, barwidth, plot.height() / 200.0 + 0.5),
                         QColor::fromRgb(scalecolour(share)));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(QRectF(left, plot.top(), barwidth, plot.height()));
    // Its ends are the least and the greatest mean shown.
    for (int tick = 0; tick <= 5; ++tick) {
        const double y = plot.bottom() - plot.height() * tick / 5.0;
        painter.drawLine(QPointF(left + barwidth, y), QPointF(left + barwidth + 4, y));
        painter.drawText(QRectF(left + barwidth + 7, y - plan.line / 2, plan.scalelabelwidth, plan.line),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         plan.scalelabel(plan.low + (plan.high - plan.low) * tick / 5));
    }
    // The title keeps a distance of 48 from the bar with short labels and moves outwards when
    // wider ones would reach it.
    paintcolumn(painter, plan, std::max(left + barwidth + 48, left + barwidth + 7 + plan.scalelabelwidth + 8),
                90, plan.scaletitle);
}

}  // namespace

void paintsweepmap(QPainter& painter, const SweepChart& chart) {
    const MapFonts fonts = mapfonts(painter);
    const MapPlan plan = planmap(chart, fonts);
    painttitle(painter, plan, fonts);
    paintcells(painter, chart, plan, fonts);
    paintaxes(painter, chart, plan);
    paintscale(painter, plan);
}

}  // namespace tussle::charts
