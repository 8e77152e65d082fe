// The chart of a sweep over two settings: a map of the chart's value at each
// point (the mean final Hawk share unless --map chose another), one cell a
// point, coloured on a scale that spans the values shown, the first setting
// across and the second up; painted by hand, each text measured in the font
// it is drawn in.
#pragma once

#include <QPainter>

#include "charts/sweepchart.h"

namespace tussle::charts {

// Paints the map at chartsize.
void paintsweepmap(QPainter& painter, const experiment::SweepChart& chart);

}  // namespace tussle::charts
