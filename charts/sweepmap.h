// The chart of a sweep over two settings: a map of the mean final Hawk share,
// one cell a point, coloured on a scale, the first setting across and the
// second up; painted by hand, each text measured in the font it is drawn in.
#pragma once

#include <QPainter>

#include "charts/sweepchart.h"

namespace tussle::charts {

// Paints the map at chartsize.
void paintsweepmap(QPainter& painter, const experiment::SweepChart& chart);

}  // namespace tussle::charts
