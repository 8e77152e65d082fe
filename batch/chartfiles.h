// The chart files the program writes. A tussle-batch built without charts,
// for machines without Qt, has no way to draw them and refuses --chart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "experiment/chartdata.h"
#include "experiment/sweep.h"
#include "experiment/turnstats.h"
#include "sim/settings.h"

namespace tussle::batch {

// Empty where this build draws charts; otherwise the line that refuses --chart.
std::string chartsmissing();

// The chart of the runs' shares per turn, and that of a sweep; each written
// whole or not at all. Throw std::runtime_error when the file cannot be written.
// In two populations the runs' chart draws each population's shares and the
// distance between their mixes. Where one population has exactly three
// strategies in play, the runs' chart has their simplex beside it, in a file
// of its own (charts::simplexfile).
void writeturnchart(const SimulationSettings& settings, long long runs, const experiment::TurnChart& chart,
                    const std::string& title, const experiment::ChartReferences& references,
                    const std::string& file);
void writesweepchartfile(const experiment::SweepChart& chart, const std::string& file);

// The chart of a batch or of its runs read back: where no setting is swept
// the runs' shares per turn, `turns`, else the sweep's `chart`.
void writebatchchart(const std::string& file, const experiment::Sweep& sweep, long long runs,
                     long long firstrun, std::uint64_t seed,
                     const std::optional<experiment::TurnChart>& turns, const experiment::SweepChart& chart);

}  // namespace tussle::batch
