// One setting run many times: the batch's runs and numbers, a stop on demand.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "collect.h"
#include "experiment/repeat.h"
#include "sim/inplay.h"

namespace tussle::experiment {
namespace {

// Only population 1 starts with Bullies, so the two populations differ in more than their numbers.
SimulationSettings twopopulations() {
    SimulationSettings s;
    s.mode = PopulationMode::TwoPopulations;
    s.bullyon = true;
    s.initialcount = {{{40, 50, 10, 0}, {50, 40, 0, 0}}};
    s.turns = 150;
    return s;
}

// NaN is unequal even to itself, so two of them are taken as the same here. Other numbers must
// match exactly, without tolerance.
bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// The bands and final values are those of the batch's one point.
TEST(Repeat, GivesTheBatchsNumbers) {
    // Runs the same settings, number of runs and seed once as a batch and once through repeatruns
    // on a pool of its own, then compares the two number by number.
    const SimulationSettings s = twopopulations();
    BatchPlan plan = collecting::planof(s, 300, 77, 3);
    plan.turnshares = strategiesinplay(s);
    const collecting::Collected batch = collecting::collect(plan);
    WorkerPool pool(4);
    const std::atomic<bool> stop{false};
    long long lastdone = 0;
    const RepeatResult r = repeatruns(
        s, 300, 77, pool, [&](long long done) { lastdone = done; }, stop);
    // The last report of progress has to name all the runs, not just those of an earlier step.
    EXPECT_EQ(lastdone, 300);
    const ShareBands& b = batch.bands.at(0);
    // Strategies and sizes are checked first, because the loop reads both results by the same
    // index.
    ASSERT_EQ(r.bands.strategies, b.strategies);
    ASSERT_EQ(r.bands.mean.size(), b.mean.size());
    for (std::size_t i = 0; i < b.mean.size(); ++i) {
        ASSERT_TRUE(same(r.bands.mean[i], b.mean[i])) << i;
        ASSERT_TRUE(same(r.bands.low[i], b.low[i])) << i;
        ASSERT_TRUE(same(r.bands.high[i], b.high[i])) << i;
    }
    // Works out the Hawk share's statistics from the batch's own records. A run without a share
    // would be skipped, so n = 300 below also says that every run had one.
    ValueCounts hawks;
    for (const RunRecord& record : batch.records) {
        if (const auto v = runvalues(record.outcome)[0]) hawks.add(*v);
    }
    const Statistics expected = describe(hawks);
    EXPECT_EQ(r.values[0].n, 300u);
    EXPECT_EQ(r.values[0].mean, expected.mean);
    EXPECT_EQ(r.values[0].ciLow, expected.ciLow);
    EXPECT_EQ(r.values[0].ciHigh, expected.ciHigh);
}

// A stop leaves the pool idle and ready for the next runs.
TEST(Repeat, StopsWhenToldAndThePoolRunsOn) {
    // The stop is set from within the second progress report, so it falls in the middle of the
    // work. A million runs of 3000 turns leave plenty undone at that moment.
    SimulationSettings s;
    s.turns = 3000;
    WorkerPool pool(2);
    std::atomic<bool> stop{false};
    long long calls = 0;
    EXPECT_THROW(repeatruns(
                     s, 1'000'000, 1, pool,
                     [&](long long) {
                         if (++calls == 2) stop = true;
                     },
                     stop),
                 RepeatStopped);
    // The flag is the caller's to clear; left set, it would stop the next call too. That call also
    // shows that an empty progress function is accepted.
    stop = false;
    const RepeatResult r = repeatruns(s, 20, 1, pool, nullptr, stop);
    EXPECT_EQ(r.values[0].n, 20u);
}

// Turns go in steps of 50, so 75 lies within the range but is not an allowed value.
TEST(Repeat, RefusesSettingsOutsideTheirValues) {
    SimulationSettings s;
    s.turns = 75;
    WorkerPool pool(1);
    const std::atomic<bool> stop{false};
    EXPECT_THROW(repeatruns(s, 10, 1, pool, nullptr, stop), std::invalid_argument);
}

// Numbers are rounded to four decimals, so 0.40255 reads 0.4026. Entry 0 is Hawk and entry 1 Dove.
TEST(Repeat, TextGivesEachMeanWithItsInterval) {
    RepeatResult r;
    r.runs = 1000;
    r.seed = 42;
    r.values[0].mean = 0.59664;
    r.values[0].ciLow = 0.59571;
    r.values[0].ciHigh = 0.597449;
    r.values[1].mean = 0.40336;
    r.values[1].ciLow = 0.40255;
    r.values[1].ciHigh = 0.40429;
    EXPECT_EQ(repeattext(r),
              "1000 runs from seed 42: mean final shares, with their 95% confidence intervals: Hawk 0.5966 "
              "(0.5957 to 0.5974), Dove 0.4034 (0.4026 to 0.4043).");
    // One run is worded in the singular. An empty mean is explained in words, and a mean without
    // bounds stands without brackets.
    r.runs = 1;
    r.settings.mode = PopulationMode::TwoPopulations;
    r.values[0] = Statistics{};
    r.values[1].ciLow.reset();
    r.values[1].ciHigh.reset();
    EXPECT_EQ(
        repeattext(r),
        "1 run from seed 42: mean final shares over both populations: Hawk none, since no run ends with "
        "members, Dove 0.4034.");
}

}  // namespace
}  // namespace tussle::experiment
