/*
 * Draws mixes of three strategies as points in an equilateral triangle of side 1, with paths, rest
 * points and arrows of motion. Lines and points are series on two hidden axes, while the corner
 * names and arrows are graphics items in the chart's pixels, set again by handlers of
 * plotAreaChanged. The corners' handler also sets the axis ranges the arrows are mapped with, and
 * Qt calls handlers in the order they were connected, so addcorners must come before addarrows.
 * writesimplex wraps the drawing with an application and saves the result.
 */
#include "charts/simplex.h"

#include <QFontMetricsF>
#include <QGraphicsPathItem>
#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPainterPath>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "charts/chartfit.h"
#include "charts/chartparts.h"
#include "charts/drawing.h"

namespace tussle::charts {

using namespace experiment;

namespace {

// The height of a triangle of side 1, about 0.866; it is also the y of the third corner.
const double height = std::sqrt(3.0) / 2;
constexpr int mostpoints = 400;  // of a path: about one a pixel at the window's size

QPointF plane(const Mix3& mix) {
    const PlanePoint p = simplexpoint(mix);
    return {p.x, p.y};
}

// The chart and the two axes that each series here is attached to. The pointers are borrowed: the
// chart owns the axes.
struct Plane {
    QChart* chart;
    QValueAxis* x;
    QValueAxis* y;
    void add(QAbstractSeries* series, bool inlegend = true) const {
        attachseries(*chart, series, x, y);
        // A series has legend markers only once it is in the chart, so hiding them comes after
        // attachseries.
        if (!inlegend)
            for (QLegendMarker* marker : chart->legend()->markers(series)) marker->setVisible(false);
    }
};

void addpath(const Plane& plane_, const std::vector<Mix3>& path, const QString& name, const QPen& pen) {
    if (path.empty()) return;
    auto* line = new QLineSeries;
    line->setName(name);
    line->setPen(pen);
    // Rounds up, so that the stepped points never exceed mostpoints. 1001 mixes give (1001 + 399)
    // / 400 = 3, which takes indices 0, 3, up to 999; the last, 1000, is no multiple of 3 and is
    // added below, so the path still ends where it should.
    const std::size_t step = std::max<std::size_t>(1, (path.size() + mostpoints - 1) / mostpoints);
    for (std::size_t i = 0; i < path.size(); i += step) line->append(plane(path[i]));
    if ((path.size() - 1) % step != 0) line->append(plane(path.back()));
    plane_.add(line);
}

// Draws only the rests whose attracting flag matches, black or white inside, so each kind gets a
// series and a legend entry of its own.
void addrests(const Plane& plane_, const std::vector<SimplexRest>& rests, bool attracting) {
    auto* points = new QScatterSeries;
    points->setName(attracting ? QStringLiteral("rest point, attracting")
                               : QStringLiteral("rest point, not attracting"));
    points->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    points->setMarkerSize(11);
    points->setColor(attracting ? QColor(Qt::black) : QColor(Qt::white));
    points->setBorderColor(Qt::black);
    points->setPen(QPen(Qt::black, 1.5));
    for (const SimplexRest& rest : rests)
        if (rest.attracting == attracting) points->append(plane(rest.mix));
    // Not yet given to the chart, so it is still ours to delete; adding it empty would leave a
    // legend entry for nothing.
    if (points->count() == 0) {
        delete points;
        return;
    }
    plane_.add(points);
}

const QColor arrowcolour(0x55, 0x55, 0x55);

// Each arrow the same length, from its mix along the motion there; the
// faster the motion, the darker. Drawn again whenever the plot moves.
void addarrows(const Plane& plane_, const std::vector<SimplexArrow>& arrows) {
    auto* key = new QLineSeries;  // the legend's entry; no points
    key->setName(QStringLiteral("this model's expected motion"));
    key->setPen(QPen(arrowcolour, 1.5));
    // Added before the early return, so the legend names the motion even when no arrow is drawn.
    // The handler below also maps through this series, since it lies on the right axes.
    plane_.add(key);
    double fastest = 0;
    for (const SimplexArrow& a : arrows) fastest = std::max(fastest, std::hypot(a.motion.x, a.motion.y));
    if (!(fastest > 0)) return;
    std::vector<QGraphicsPathItem*> items;
    for (const SimplexArrow& a : arrows) {
        const double speed = std::hypot(a.motion.x, a.motion.y);
        // Skips mixes that are as good as at rest: the direction comes from dividing by the speed,
        // which fails at 0 and means little near it.
        if (!(speed > fastest * 1e-6)) continue;
        auto* item = new QGraphicsPathItem(plane_.chart);
        QColor colour = arrowcolour;
        // The root lifts the slow ones: at a quarter of the fastest speed the opacity is 0.35 +
        // 0.65 * 0.5 = 0.675, and at full speed it is 1.
        colour.setAlphaF(0.35 + 0.65 * std::sqrt(speed / fastest));
        item->setPen(QPen(colour, 1.3));
        item->setBrush(colour);
        item->setZValue(1);
        // Slot 0 holds the mix and slot 1 the unit direction, both in the triangle's plane, so the
        // handler can work out the pixels afresh for each plot area.
        item->setData(0, QPointF(a.from.x, a.from.y));
        item->setData(1, QPointF(a.motion.x / speed, a.motion.y / speed));
        items.push_back(item);
    }
    QChart* chart = plane_.chart;
    QLineSeries* on = key;
    const auto place = [chart, on, items] {
        const double length = 0.045;  // of a side; the grid is a tenth apart
        for (QGraphicsPathItem* item : items) {
            const QPointF from = item->data(0).toPointF();
            const QPointF to = from + item->data(1).toPointF() * length;
            // The arrow is centred on its mix, reaching half its length to either side.
            const QPointF a = chart->mapToPosition(from - (to - from) / 2, on);
            const QPointF b = chart->mapToPosition(from + (to - from) / 2, on);
            const QPointF along = b - a;
            const double size = std::hypot(along.x(), along.y());
            if (!(size > 0)) continue;
            const QPointF unit = along / size, across(-unit.y(), unit.x());
            // At most 6 pixels, and never more than half the arrow: one 5 pixels long gets a head
            // of 2.5.
            const double head = std::min(6.0, size / 2);
            QPainterPath path(a);
            path.lineTo(b - unit * head);
            QPainterPath tip(b);
            tip.lineTo(b - unit * head + across * head / 2);
            tip.lineTo(b - unit * head - across * head / 2);
            tip.closeSubpath();
            path.addPath(tip);
            item->setPath(path);
        }
    };
    QObject::connect(chart, &QChart::plotAreaChanged, chart, place);
}

// The corners' names outside the triangle, and the axes' ranges that keep it
// equilateral with room for them.
void addcorners(QChart& chart, QValueAxis& x, QValueAxis& y, const std::array<Strategy, 3>& corners) {
    std::array<QGraphicsSimpleTextItem*, 3> names{};
    for (std::size_t c = 0; c < 3; ++c) {
        names[c] = new QGraphicsSimpleTextItem(strategytext(corners[c]), &chart);
        names[c]->setBrush(strategycolour(corners[c]).darker(130));
    }
    QChart* owner = &chart;
    // Holds the axes by reference, so they must live as long as the connection does; the chart
    // owns them here.
    const auto place = [owner, &x, &y, names](const QRectF& area) {
        QFont font = owner->legend()->font();
        font.setBold(true);
        const QFontMetricsF metrics(font);
        const double line = metrics.height() + 4;
        const double pad = 8;
        const double side =
            std::max(1.0, std::min(area.width() - 2 * pad, (area.height() - 2 * line) / height));
        // Height left over when the width sets the limit, shared equally above and below the
        // triangle.
        const double spare = (area.height() - 2 * line - side * height) / 2;
        const double bottom = -(line + spare) / side;
        // In that example x runs from 0.5 - 500 / 762 = -0.156 to 1.156, and y starts at -20 / 762
        // = -0.026.
        x.setRange(0.5 - area.width() / 2 / side, 0.5 + area.width() / 2 / side);
        y.setRange(bottom, bottom + area.height() / side);
        const std::array<QPointF, 3> at{QPointF(0, 0), QPointF(1, 0), QPointF(0.5, height)};
        for (std::size_t c = 0; c < 3; ++c) {
            names[c]->setFont(font);
            // Worked out from side directly, giving the same place as the ranges above; y is
            // subtracted because pixels grow downwards.
            const QPointF corner = area.topLeft() + QPointF(area.width() / 2 + (at[c].x() - 0.5) * side,
                                                            area.height() - line - spare - at[c].y() * side);
            const double width = metrics.horizontalAdvance(names[c]->text());
            // The bottom names start or end at their corner; the top one is centred.
            const double left = c == 0 ? corner.x() : c == 1 ? corner.x() - width : corner.x() - width / 2;
            const double top = c == 2 ? corner.y() - line + 2 : corner.y() + 2;
            names[c]->setPos(std::clamp(left, area.left(), std::max(area.left(), area.right() - width)), top);
        }
    };
    QObject::connect(owner, &QChart::plotAreaChanged, owner, place);
}

void addtriangle(const Plane& plane_) {
    auto* edge = new QLineSeries;
    edge->setName(QStringLiteral("the mixes"));
    edge->setPen(QPen(QColor(0x90, 0x90, 0x90), 1.2));
    // The first corner comes again at the end to close the outline.
    for (const QPointF& p : {QPointF(0, 0), QPointF(1, 0), QPointF(0.5, height), QPointF(0, 0)})
        edge->append(p);
    plane_.add(edge, false);
}

}  // namespace

std::unique_ptr<QChart> drawsimplex(const SimplexPicture& picture, const SimplexPaths& paths,
                                    const std::string& title) {
    auto chart = std::make_unique<QChart>();
    settitle(*chart, title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    auto* x = new QValueAxis;
    auto* y = new QValueAxis;
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // Hidden, but still needed: their ranges map the mixes to pixels.
    x->setVisible(false);
    y->setVisible(false);
    const Plane on{chart.get(), x, y};
    // First, so that the ranges are set before the arrows are placed.
    addcorners(*chart, *x, *y, picture.corners);
    addtriangle(on);
    addarrows(on, picture.arrows);
    // An empty path adds neither a line nor a legend entry, so the mean, the run and the expected
    // path may each be absent.
    addpath(on, paths.mean,
            QStringLiteral("mean of %1 runs").arg(QLocale(QLocale::English).toString(paths.meanruns)),
            QPen(QColor(0x1f, 0x3a, 0x93), 3));
    addpath(on, paths.run, QStringLiteral("the run"), QPen(QColor(0x20, 0x20, 0x20), 1.5));
    addpath(on, picture.expected, QStringLiteral("expected by this model"),
            QPen(QColor(0x8e, 0x44, 0xad), 2.5, Qt::DotLine));
    addrests(on, picture.rests, true);
    addrests(on, picture.rests, false);
    return chart;
}

std::string simplexfile(const std::string& chartfile) {
    const std::size_t dot = chartfile.find_last_of('.');
    const std::size_t slash = chartfile.find_last_of('/');
    // A dot before the last slash belongs to a folder, not an extension: "runs.v2/chart" becomes
    // "runs.v2/chart-simplex", while "out/chart.svg" becomes "out/chart-simplex.svg".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return chartfile + "-simplex";
    return chartfile.substr(0, dot) + "-simplex" + chartfile.substr(dot);
}

void writesimplex(const SimplexPicture& picture, const SimplexPaths& paths, const std::string& title,
                  const std::string& file) {
    // Must exist before the chart is made; the chart is moved into savechart and gone before this
    // ends.
    const OffscreenApplication application;
    auto chart = drawsimplex(picture, paths, title);
    fitchart(*chart);
    savechart(std::move(chart), title, file);
}

}  // namespace tussle::charts
