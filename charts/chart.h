// The chart of a batch: mean share of each strategy in play per turn with its
// 5th to 95th percentile band, drawn by Qt Charts offscreen into SVG or PNG.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QChart>

#include "experiment/rational.h"
#include "experiment/turnstats.h"
#include "sim/settings.h"

namespace tussle::charts {

std::string charttitle(const SimulationSettings& settings, long long runs, long long firstrun,
                       std::uint64_t seed);

// In one-population runs of Hawks and Doves only: the Hawk share at which
// Hawks and Doves earn the same against the population, from the theory.
std::optional<experiment::Rational> hawkdoveline(const SimulationSettings& settings);

// The references drawn beside the runs, each labelled with what it is.
struct ChartReferences {
    // The game's equilibrium Hawk share (hawkdoveline).
    std::optional<experiment::Rational> gameequilibrium;
    // The Hawk share of this model's attracting rest point, with its label.
    std::optional<double> restpoint;
    std::string restpointlabel;
    // This model's expected share per turn of each strategy of the bands,
    // indexed as ShareBands' values; empty for none.
    std::vector<double> expected;
};

ChartReferences chartreferences(const SimulationSettings& settings, const std::vector<Strategy>& strategies);

// One line series per strategy, named by the strategy, one area series per
// band, a dotted line per strategy for the expected path, and the reference
// lines that are given. Needs a QApplication.
std::unique_ptr<QChart> buildchart(const experiment::ShareBands& bands, const std::string& title,
                                   const ChartReferences& references);

// Writes the chart, whole or not at all, to a file ending in .svg or .png;
// creates an offscreen QApplication for the call when there is none. Throws
// std::runtime_error when the file cannot be written.
void writechart(const experiment::ShareBands& bands, const std::string& title,
                const ChartReferences& references, const std::string& file);

}  // namespace tussle::charts
