// The chart of a sweep. Over one swept setting: the mean final share of each
// strategy against the setting, with its 95% confidence band, this model's
// expected final share and its rest point; or the mean of the value --map
// chose, with its band. Over two: a map of the mean final Hawk share, or of
// the value --map chose, coloured on a scale, the first setting across and
// the second up.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QChart>
#include <QPainter>

#include "experiment/chartdata.h"
#include "experiment/sweep.h"
#include "sim/strategy.h"

namespace tussle::charts {

// The chart over one swept setting, for Qt Charts; needs a QApplication.
std::unique_ptr<QChart> buildsweepchart(const experiment::SweepChart& chart);

// Paints the chart at chartsize as writesweepchart writes it; needs a QApplication.
void paintsweepchart(QPainter& painter, const experiment::SweepChart& chart);

// Writes the chart, whole or not at all, to a file ending in .svg or .png;
// throws std::runtime_error when it cannot be written.
void writesweepchart(const experiment::SweepChart& chart, const std::string& file);

// "Death threshold (--death)"
QString sweepaxistitle(const experiment::Axis& axis);
// The axis' value indices in increasing order of value.
std::vector<std::size_t> valueorder(const experiment::Axis& axis);

// The colour of a share from 0 to 1 on the map's scale: dark blue through
// green to yellow, lighter as it grows.
std::uint32_t scalecolour(double share);

}  // namespace tussle::charts
