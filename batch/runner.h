// Runs a batch of seeded runs over a pool of threads, handing back the results
// in run order.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "batch/chartdata.h"
#include "sim/settings.h"
#include "sim/summary.h"

namespace tussle::batch {

struct RunRecord {
    long long run = 0;
    std::uint64_t seed = 0;
    SummaryNumbers summary;                    // the run's exact shares and growth figures
    std::array<std::optional<int>, 2> totals;  // final totals; population 2 only with two
    std::string table;                         // the results table as CSV, when asked for
};

inline constexpr std::array<const char*, 6> summarynames{"hawkshare",       "doveshare", "bullyshare",
                                                         "retaliatorshare", "growth1",   "growth2"};
inline constexpr std::array<const char*, 2> totalnames{"total1", "total2"};

// The summary's values in the order of summarynames; empty where the window
// shows nothing: a total of 0, and growth2 of a one-population run.
std::array<std::optional<Quotient>, 6> summaryvalues(const SummaryNumbers& summary);

// The seed of run `run` of the batch with seed `batchseed`: the same wherever
// and in whichever piece of a split batch the run is computed.
std::uint64_t runseed(std::uint64_t batchseed, long long run);

// One run with SeededRandom(runseed(batchseed, run)) through the engine's turn
// loop, with the window's table when asked for. `shares`, when not null, receives turns x strategies shares
// (NaN where the population is empty).
RunRecord simulaterun(const SimulationSettings& settings, long long run, std::uint64_t batchseed,
                      bool wanttable, float* shares, const std::vector<Strategy>& strategies);

struct BatchPlan {
    SimulationSettings settings;
    long long firstrun = 0;
    long long runs = 1;
    std::uint64_t seed = 0;
    int threads = 1;
    bool table = false;
};

// Calls onwave on the calling thread with each consecutive group of records,
// in run order, and progress with the number of runs done so far, about ten
// times a second. Adds every run's shares to `shares` when given.
void runbatch(const BatchPlan& plan, const std::function<void(const std::vector<RunRecord>&)>& onwave,
              ShareAggregate* shares, const std::function<void(long long)>& progress);

}  // namespace tussle::batch
