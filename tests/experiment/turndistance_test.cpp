// How far two populations' mixes lie apart per turn, against runs worked out
// by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "experiment/turndistance.h"

namespace tussle::experiment {
namespace {

// One run's record of each population, TurnStats' layout: per turn the
// total, then the members of each strategy.
struct Records {
    std::vector<TurnRecord> pop1, pop2;
};

struct Case {
    const char* name;
    std::size_t strategies;
    std::vector<Records> runs;  // two turns each
    long long counted[2];
    std::optional<double> mean[2];
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The records side by side as the runner keeps them: population 1's turns,
// then population 2's, the next run's after them.
std::vector<TurnRecord> laidout(const std::vector<Records>& runs) {
    std::vector<TurnRecord> out;
    for (const Records& r : runs) {
        out.insert(out.end(), r.pop1.begin(), r.pop1.end());
        out.insert(out.end(), r.pop2.begin(), r.pop2.end());
    }
    return out;
}

TurnDistance distanceof(const Case& c, const std::vector<Records>& runs, bool byturn) {
    const std::vector<TurnRecord> records = laidout(runs);
    const std::size_t part = 2 * (c.strategies + 1);
    TurnDistance d(c.strategies, 2);
    if (byturn) {
        // Each run and turn on its own, as blocks of runs and pieces of turns come.
        for (std::size_t r = 0; r < runs.size(); ++r) {
            for (int turn = 2; turn >= 1; --turn)
                d.add(&records[r * 2 * part], &records[r * 2 * part + part],
                      RecordPlace{c.strategies + 1, 0, 0}, 1, turn, turn + 1);
        }
    } else {
        // Both turns within one tile: the next run's each 2 * part values on.
        d.add(records.data(), records.data() + part, RecordPlace{c.strategies + 1, 2 * part, 0}, runs.size(),
              1, 3);
    }
    return d;
}

class Distance : public ::testing::TestWithParam<Case> {};

TEST_P(Distance, IsTheMeanOverTheRunsThatHaveBothPopulations) {
    const Case& c = GetParam();
    const TurnDistance whole = distanceof(c, c.runs, false);
    std::vector<Records> reversed(c.runs.rbegin(), c.runs.rend());
    const TurnDistance apart = distanceof(c, reversed, true);
    for (int turn = 1; turn <= 2; ++turn) {
        const std::size_t t = static_cast<std::size_t>(turn - 1);
        EXPECT_EQ(whole.runs(turn), c.counted[t]) << "turn " << turn;
        ASSERT_EQ(whole.mean(turn).has_value(), c.mean[t].has_value()) << "turn " << turn;
        if (c.mean[t]) {
            EXPECT_NEAR(*whole.mean(turn), *c.mean[t], 1e-15) << "turn " << turn;
        }
        // Whole-number sums: the order and the pieces the runs come in change no bit.
        EXPECT_EQ(apart.mean(turn), whole.mean(turn)) << "turn " << turn;
        EXPECT_EQ(std::isnan(whole.means()[t]), !c.mean[t]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , Distance,
    ::testing::Values(
        // Hawks and Doves: |h1 - h2|. Turn 1: 6/10 against 8/20, and 1/3
        // against 1/3; turn 2: 1/4 against 3/4, and 0 against 1.
        Case{"HawkSharesDifference",
             2,
             {{{10, 6, 4, 4, 1, 3}, {20, 8, 12, 4, 3, 1}}, {{3, 1, 2, 5, 0, 5}, {6, 2, 4, 7, 7, 0}}},
             {2, 2},
             {(0.2 + 0.0) / 2, (0.5 + 1.0) / 2}},
        // Three strategies: half of |1/2 - 1/5| + |1/4 - 1/5| + |1/4 - 3/5| = 0.35;
        // the same mix in both: exactly 0.
        Case{"HalfTheSumOverTheStrategies",
             3,
             {{{4, 2, 1, 1, 8, 2, 2, 4}, {5, 1, 1, 3, 4, 1, 1, 2}}},
             {1, 1},
             {0.35, 0.0}},
        // A population without members leaves that run out of the turn.
        Case{"EmptyPopulationLeftOut",
             2,
             {{{4, 1, 3, 0, 0, 0}, {4, 3, 1, 2, 1, 1}}, {{0, 0, 0, 0, 0, 0}, {2, 1, 1, 0, 0, 0}}},
             {1, 0},
             {0.5, std::nullopt}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace tussle::experiment
