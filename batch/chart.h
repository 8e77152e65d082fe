// The chart of a batch: mean share of each strategy in play per turn with its
// 5th to 95th percentile band, drawn by Qt Charts offscreen into SVG or PNG.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QChart>

#include "batch/chartdata.h"
#include "batch/rational.h"
#include "sim/settings.h"

namespace tussle::batch {

std::string charttitle(const SimulationSettings& settings, long long runs, long long firstrun,
                       std::uint64_t seed);

// In one-population runs of Hawks and Doves only: the Hawk share at which
// Hawks and Doves earn the same against the population, from the theory.
std::optional<Rational> hawkdoveline(const SimulationSettings& settings);

// One line series per strategy, named by the strategy, one area series per
// band, and the dashed line when given. Needs a QApplication.
std::unique_ptr<QChart> buildchart(const ShareBands& bands, const std::string& title,
                                   std::optional<Rational> hawkline);

// Writes the chart, whole or not at all, to a file ending in .svg or .png;
// creates an offscreen QApplication for the call when there is none. Throws
// std::runtime_error when the file cannot be written.
void writechart(const ShareBands& bands, const std::string& title, std::optional<Rational> hawkline,
                const std::string& file);

}  // namespace tussle::batch
