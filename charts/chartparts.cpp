/*
 * Gives strategies and populations their colours and line styles, and draws labelled level lines
 * over a chart's plot. A plate is a rectangle belonging to the chart with its text as a child, so
 * moving the rectangle moves both. Adding a plate does not place it; that has to be done against a
 * plot area, and again when that area changes. addhawklevels decides on which side of its line
 * each label sits, and addlevel draws the line and keeps its plate in place through a signal
 * connection.
 */
#include "charts/chartparts.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <limits>

#include "charts/textfit.h"
#include "sim/modeltext.h"

namespace tussle::charts {

QColor strategycolour(Strategy s) {
    switch (s) {
        case Strategy::Hawk: return QColor(0xc0, 0x39, 0x2b);
        case Strategy::Dove: return QColor(0x29, 0x80, 0xb9);
        case Strategy::Bully: return QColor(0xe6, 0x7e, 0x22);
        case Strategy::Retaliator: return QColor(0x27, 0xae, 0x60);
    }
    return Qt::black;
}

QString strategytext(Strategy s) {
    const std::string_view name = strategyname(s);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QString gameequilibriumlabel(Fraction hawkshare) {
    return QStringLiteral("game equilibrium: %1 Hawks").arg(QString::fromStdString(fractiontext(hawkshare)));
}

QColor populationshade(const QColor& colour, int population) {
    return population == 2 ? colour.lighter(145) : colour;
}
Qt::PenStyle populationline(int population) { return population == 2 ? Qt::DashLine : Qt::SolidLine; }
Qt::PenStyle populationexpectedline(int population) {
    return population == 2 ? Qt::DashDotDotLine : Qt::DotLine;
}

Plate addplate(QChart& chart, const QString& label, const QColor& colour) {
    auto* ground = new QGraphicsRectItem(&chart);
    ground->setBrush(QColor(255, 255, 255, 210));
    ground->setPen(Qt::NoPen);
    ground->setZValue(1000);  // above the series
    auto* text = new QGraphicsSimpleTextItem(label, ground);
    text->setBrush(colour);
    const Plate plate{&chart, ground, text, label};
    fitplate(plate, std::numeric_limits<double>::max());
    return plate;
}

// Wraps from plate.label, not from the text on show, so repeated fits pile up no breaks and a
// wider plot can undo a wrap. The 6 taken off the width is the 3 the ground adds on either side.
void fitplate(const Plate& plate, double width) {
    plate.text->setFont(plate.chart->legend()->font());
    const QStringList lines = wraplines(plate.label, QFontMetricsF(plate.text->font()), width - 6);
    plate.text->setText(lines.join(QLatin1Char('\n')));
    plate.ground->setRect(plate.text->boundingRect().adjusted(-3, 0, 3, 0));
}

void placeplate(const Plate& plate, QPointF point, const QRectF& area) {
    fitplate(plate, area.width());
    const QRectF box = plate.ground->rect();
    // With the area ending at 500, a point at 450 and a box 60 wide, 450 + 9 + 60 = 519 does not
    // fit, so the box starts at 381.
    double left = point.x() + 9 + box.width() <= area.right() ? point.x() + 9 : point.x() - 9 - box.width();
    double top = point.y() - box.height() / 2;
    if (left < area.left()) {
        left = point.x() - box.width() / 2;
        top = point.y() - 9 - box.height() >= area.top() ? point.y() - 9 - box.height() : point.y() + 9;
    }
    // The inner max keeps the upper bound from falling below the lower, which std::clamp does not
    // allow; a box larger than the area starts at its left or top edge.
    left = std::clamp(left, area.left(), std::max(area.left(), area.right() - box.width()));
    top = std::clamp(top, area.top(), std::max(area.top(), area.bottom() - box.height()));
    plate.ground->setPos(left - box.left(), top - box.top());
}

QLineSeries* addlevel(QChart& chart, QValueAxis& x, QValueAxis& y, double level, const QString& label,
                      Qt::PenStyle style, bool above) {
    auto* line = new QLineSeries;
    line->setName(label);
    const QColor colour = strategycolour(Strategy::Hawk).darker(130);
    line->setPen(QPen(colour, 1.5, style));
    // The ends are read from x's range now, so that range must be set before the call.
    line->append(x.min(), level);
    line->append(x.max(), level);
    chart.addSeries(line);
    line->attachAxis(&x);
    line->attachAxis(&y);
    for (auto* marker : chart.legend()->markers(line)) marker->setVisible(false);
    const Plate plate = addplate(chart, label, colour);
    QChart* owner = &chart;
    const auto place = [=](const QRectF& area) {
        fitplate(plate, area.width() - 16);
        const double at = owner->mapToPosition(QPointF(0, level), line).y();
        const QRectF box = plate.ground->rect();
        const double top = above ? at - box.height() - 1 : at + 2;
        plate.ground->setPos(area.left() + 8,
                             std::clamp(top, area.top(), std::max(area.top(), area.bottom() - box.height())));
    };
    QObject::connect(owner, &QChart::plotAreaChanged, owner, place);
    place(chart.plotArea());
    return line;
}

void addhawklevels(QChart& chart, QValueAxis& x, QValueAxis& y, const HawkLevels& levels, double scale) {
    const std::optional<double> game =
        levels.gameequilibrium ? std::optional<double>(levels.gameequilibrium->value()) : std::nullopt;
    const std::optional<double> rest = levels.restpoint;
    // With both given, exactly one label goes above: on a tie the game's, since its test is >= and
    // the other's is >. Shares 0.58 and 0.55 at scale 100 give lines at 58, labelled above, and
    // 55, labelled below. A level on its own is labelled above.
    if (game) {
        addlevel(chart, x, y, scale * *game, gameequilibriumlabel(*levels.gameequilibrium), Qt::DashLine,
                 !rest || *game >= *rest);
    }
    if (rest)
        addlevel(chart, x, y, scale * *rest, levels.restpointlabel, Qt::DashDotLine, !game || *rest > *game);
}

}  // namespace tussle::charts
