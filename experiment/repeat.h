// One setting run many times, as tussle-batch runs one point: the same runs
// from the same seed over the same pool and runner, so the same per-turn
// statistics and the same statistics of the final values.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "experiment/pool.h"
#include "experiment/runvalues.h"
#include "experiment/statistics.h"
#include "experiment/turnstats.h"
#include "sim/settings.h"

namespace tussle::experiment {

struct RepeatResult {
    SimulationSettings settings;
    long long runs = 0;
    std::uint64_t seed = 0;
    // Each strategy in play's mean share and 5th to 95th percentile per turn,
    // over the populations that take part.
    ShareBands bands;
    // Over the runs, each value of the per-run CSV, in valuenames' order.
    std::array<Statistics, valuecount> values;
};

// Thrown by repeatruns when it is told to stop.
class RepeatStopped : public std::runtime_error {
public:
    RepeatStopped() : std::runtime_error("the runs were stopped") {}
};

// Runs 0 to runs - 1 of the settings from the batch seed `seed`. Calls
// `progress` with the runs done about ten times a second, on the calling
// thread. Soon after `stop` is set it drops the runs not yet started, waits
// for those running and throws RepeatStopped. Throws std::invalid_argument
// for settings outside their allowed values.
RepeatResult repeatruns(const SimulationSettings& settings, long long runs, std::uint64_t seed,
                        WorkerPool& pool, const std::function<void(long long)>& progress,
                        const std::atomic<bool>& stop);

// "1000 runs from seed 42: mean final shares, with their 95% confidence
// intervals: Hawk 0.5966 (0.5957 to 0.5974), Dove 0.4034 (0.4026 to 0.4043)."
std::string repeattext(const RepeatResult& result);

}  // namespace tussle::experiment
