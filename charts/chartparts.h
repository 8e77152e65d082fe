// What the batch's chart and the window's chart of a run draw alike: the
// strategies' colours, the settings in the title, the game's equilibrium and
// a reference line labelled on the plot.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "sim/fraction.h"
#include "sim/settings.h"
#include "sim/strategy.h"

class QChart;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QValueAxis;

namespace tussle::charts {

QColor strategycolour(Strategy s);
QString strategytext(Strategy s);  // "Hawk"

QString gameequilibriumlabel(Fraction hawkshare);

// How a population's lines are told apart: population 2 dashed, and in a
// lighter shade as well, so that its lines stand apart where the dashes run
// together; population 1 (or the one population) plain.
QColor populationshade(const QColor& colour, int population);
Qt::PenStyle populationline(int population);
Qt::PenStyle populationexpectedline(
    int population);  // the expected path's  // "game equilibrium: 7/12 Hawks"

// A text on a light ground above the series, so it reads where it crosses a
// line; in the legend's font. The caller places the ground.
struct Plate {
    QChart* chart;
    QGraphicsRectItem* ground;
    QGraphicsSimpleTextItem* text;
    QString label;
};
Plate addplate(QChart& chart, const QString& label, const QColor& colour);
// Sets the plate's text in the legend's font, wrapped to `width`, and its
// ground around it.
void fitplate(const Plate& plate, double width);
// Places the plate beside the point: right of it, or left where the plot
// ends, or else above or below it; always within `area`.
void placeplate(const Plate& plate, QPointF point, const QRectF& area);

// A level line at y = `level` across the x axis's range, labelled on the plot
// above or below it on a light ground, since a legend marker would not show its
// dashes. The axes must be the chart's.
QLineSeries* addlevel(QChart& chart, QValueAxis& x, QValueAxis& y, double level, const QString& label,
                      Qt::PenStyle style, bool above);

// The two Hawk shares a run is held against, each given or not: the game's
// equilibrium, dashed, and this model's rest point, dash-dot, with its label.
struct HawkLevels {
    std::optional<Fraction> gameequilibrium;
    std::optional<double> restpoint;
    QString restpointlabel;
};
// Draws them as level lines at the share times `scale` (100 on an axis of
// percent); the higher label sits above its line, the lower one below, so two
// close lines keep their labels apart.
void addhawklevels(QChart& chart, QValueAxis& x, QValueAxis& y, const HawkLevels& levels, double scale = 1);

}  // namespace tussle::charts
