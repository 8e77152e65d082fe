// The payoff table and the two accrual rules.
#include <gtest/gtest.h>

#include <string>

#include "sim/payoff.h"

namespace tussle {
namespace {

using S = Strategy;

// Checks the fixed payoffs of ordered pairs of strategies, then the two ways an encounter adds
// them to pools. The first tests ask the table itself about symmetry, bounds and which strategies
// can lose. The parameterized ones start from the same four pools, play one pair through play1pop
// or play2pop and compare whole pools, so a payoff that lands in the wrong slot shows as well as a
// wrong amount. The starting pools differ from one another and from zero, which keeps the slots
// apart and tells adding from assigning.
constexpr Pools start{5, 10, 15, 20};  // pools are added to, never overwritten

// The game is symmetric: a player's payoff depends only on its own strategy
// and its opponent's, not on whether it is the row or the column player.
TEST(PayoffTable, RowAndColumnPayoffsAreMirrored) {
    // Both loops run over codeorder, so a pair such as Hawk and Dove is checked both ways round,
    // and a strategy against itself has to pay both players alike.
    for (Strategy a : codeorder) {
        for (Strategy b : codeorder) {
            EXPECT_EQ(payoff(a, b).row, payoff(b, a).column) << strategyname(a) << " v " << strategyname(b);
        }
    }
}

// The bounds the pool ranges rest on: a gain of at most 50, a loss of at most
// 25, all multiples of 5.
TEST(PayoffTable, PayoffsWithinTheirBounds) {
    for (Strategy a : codeorder) {
        for (Strategy b : codeorder) {
            for (const int p : {payoff(a, b).row, payoff(a, b).column}) {
                EXPECT_LE(p, 50);
                EXPECT_GE(p, -25);
                // A remainder in C++ takes the sign of the dividend, so losses can be tested the
                // same way as gains: -25 % 5 is 0, while -24 % 5 would be -4.
                EXPECT_EQ(p % 5, 0);
            }
        }
    }
}

// Neither strategy has a death threshold, which is why the rules allow them no losing payoff. Each
// is tried as row player and as column player.
TEST(PayoffTable, DovesAndBulliesNeverLose) {
    for (Strategy other : codeorder) {
        for (Strategy s : {S::Dove, S::Bully}) {
            EXPECT_GE(payoff(s, other).row, 0);
            EXPECT_GE(payoff(other, s).column, 0);
        }
    }
}

// An ordered pair and the whole pools expected after it. Both suites share the type; the
// one-population cases leave pool2 empty, and Play1Pop does not read it.
struct PlayCase {
    S first;
    S second;
    Pools pool1;  // population 1's pools afterwards
    Pools pool2;  // population 2's pools afterwards (two-population rule only)
};

// Keeps the order of the players, so Hawk against Dove and Dove against Hawk get different names.
// GoogleTest requires the names within a suite to be unique.
std::string casename(const PlayCase& c) {
    return std::string(strategyname(c.first)) + "V" + std::string(strategyname(c.second));
}

class Play1Pop : public ::testing::TestWithParam<PlayCase> {};

// Each case works on its own copy of start, so cases do not build on one another. A strategy that
// meets its own kind collects twice: Hawk against Hawk costs both players 25, and the one Hawk
// pool falls by 50, from 5 to -45.
TEST_P(Play1Pop, BothPayoffsGoToPopulation1) {
    const PlayCase& c = GetParam();
    Pools pool = start;
    play1pop(c.first, c.second, pool);
    EXPECT_EQ(pool, c.pool1);
}

// Changes from start {5, 10, 15, 20}: Hawk, Dove, Bully, Retaliator.
INSTANTIATE_TEST_SUITE_P(AllPairs, Play1Pop,
                         ::testing::Values(PlayCase{S::Hawk, S::Hawk, {5 - 50, 10, 15, 20}, {}},
                                           PlayCase{S::Hawk, S::Dove, {5 + 50, 10, 15, 20}, {}},
                                           PlayCase{S::Hawk, S::Bully, {5 + 50, 10, 15, 20}, {}},
                                           PlayCase{S::Hawk, S::Retaliator, {5 - 25, 10, 15, 20 - 25}, {}},
                                           PlayCase{S::Dove, S::Hawk, {5 + 50, 10, 15, 20}, {}},
                                           PlayCase{S::Dove, S::Dove, {5, 10 + 30, 15, 20}, {}},
                                           PlayCase{S::Dove, S::Bully, {5, 10, 15 + 50, 20}, {}},
                                           PlayCase{S::Dove, S::Retaliator, {5, 10 + 15, 15, 20 + 15}, {}},
                                           PlayCase{S::Bully, S::Hawk, {5 + 50, 10, 15, 20}, {}},
                                           PlayCase{S::Bully, S::Dove, {5, 10, 15 + 50, 20}, {}},
                                           PlayCase{S::Bully, S::Bully, {5, 10, 15 + 50, 20}, {}},
                                           PlayCase{S::Bully, S::Retaliator, {5, 10, 15, 20 + 50}, {}},
                                           PlayCase{S::Retaliator, S::Hawk, {5 - 25, 10, 15, 20 - 25}, {}},
                                           PlayCase{S::Retaliator, S::Dove, {5, 10 + 15, 15, 20 + 15}, {}},
                                           PlayCase{S::Retaliator, S::Bully, {5, 10, 15, 20 + 50}, {}},
                                           PlayCase{S::Retaliator, S::Retaliator, {5, 10, 15, 20 + 30}, {}}),
                         [](const auto& info) { return casename(info.param); });

class Play2Pop : public ::testing::TestWithParam<PlayCase> {};

// Both pools begin alike, so payoffs given to the wrong population show up. Bully against Dove
// must raise population 1's Bully pool from 15 to 65 and leave population 2 at start.
TEST_P(Play2Pop, EachPopulationGetsItsOwnPlayersPayoff) {
    const PlayCase& c = GetParam();
    Pools pool1 = start;
    Pools pool2 = start;
    play2pop(c.first, c.second, pool1, pool2);
    EXPECT_EQ(pool1, c.pool1);
    EXPECT_EQ(pool2, c.pool2);
}

// For a given pair, the changes in the two pools add up to the one-population change. Retaliator
// against Hawk takes 25 from Retaliator in population 1 (20 to -5) and 25 from Hawk in population
// 2 (5 to -20). Swapping the players swaps the two expected pools.
INSTANTIATE_TEST_SUITE_P(
    AllPairs, Play2Pop,
    ::testing::Values(PlayCase{S::Hawk, S::Hawk, {5 - 25, 10, 15, 20}, {5 - 25, 10, 15, 20}},
                      PlayCase{S::Hawk, S::Dove, {5 + 50, 10, 15, 20}, {5, 10, 15, 20}},
                      PlayCase{S::Hawk, S::Bully, {5 + 50, 10, 15, 20}, {5, 10, 15, 20}},
                      PlayCase{S::Hawk, S::Retaliator, {5 - 25, 10, 15, 20}, {5, 10, 15, 20 - 25}},
                      PlayCase{S::Dove, S::Hawk, {5, 10, 15, 20}, {5 + 50, 10, 15, 20}},
                      PlayCase{S::Dove, S::Dove, {5, 10 + 15, 15, 20}, {5, 10 + 15, 15, 20}},
                      PlayCase{S::Dove, S::Bully, {5, 10, 15, 20}, {5, 10, 15 + 50, 20}},
                      PlayCase{S::Dove, S::Retaliator, {5, 10 + 15, 15, 20}, {5, 10, 15, 20 + 15}},
                      PlayCase{S::Bully, S::Hawk, {5, 10, 15, 20}, {5 + 50, 10, 15, 20}},
                      PlayCase{S::Bully, S::Dove, {5, 10, 15 + 50, 20}, {5, 10, 15, 20}},
                      PlayCase{S::Bully, S::Bully, {5, 10, 15 + 25, 20}, {5, 10, 15 + 25, 20}},
                      PlayCase{S::Bully, S::Retaliator, {5, 10, 15, 20}, {5, 10, 15, 20 + 50}},
                      PlayCase{S::Retaliator, S::Hawk, {5, 10, 15, 20 - 25}, {5 - 25, 10, 15, 20}},
                      PlayCase{S::Retaliator, S::Dove, {5, 10, 15, 20 + 15}, {5, 10 + 15, 15, 20}},
                      PlayCase{S::Retaliator, S::Bully, {5, 10, 15, 20 + 50}, {5, 10, 15, 20}},
                      PlayCase{S::Retaliator, S::Retaliator, {5, 10, 15, 20 + 15}, {5, 10, 15, 20 + 15}}),
    [](const auto& info) { return casename(info.param); });

TEST(Play, CodeOutsideTheFourChangesNothing) {
    const auto bad = static_cast<Strategy>(0);
    Pools pool1 = start;
    Pools pool2 = start;
    // The bad code is tried as first player and as second, with a real strategy opposite, which
    // must then get nothing either. pool1 goes through all three calls without a reset, so the
    // comparisons at the end cover them together.
    play1pop(bad, S::Hawk, pool1);
    play1pop(S::Dove, static_cast<Strategy>(5), pool1);
    play2pop(bad, S::Hawk, pool1, pool2);
    EXPECT_EQ(pool1, start);
    EXPECT_EQ(pool2, start);
}

}  // namespace
}  // namespace tussle
