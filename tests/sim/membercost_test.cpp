// The payoff a pool spends on each member it gains.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sim/membercost.h"

namespace tussle {
namespace {

struct Cost {
    std::string name;
    Strategy strategy;
    int reproduction;
    int death;
    Shares opponents;
    std::optional<double> points;
};

void PrintTo(const Cost& c, std::ostream* os) { *os << c.name; }

class MemberCost : public testing::TestWithParam<Cost> {};

// A Dove pool gains 30 a meeting, so it breeds on the first multiple of 30 at
// or above the threshold; a Hawk pool's steps of 50 land on 100 and -100
// exactly, so nothing is lost either way.
TEST_P(MemberCost, IsTheStepThatReachesTheThreshold) {
    const Cost& c = GetParam();
    SimulationSettings s;
    s.reproductionthreshold = c.reproduction;
    s.deaththreshold = c.death;
    const auto points = pointspermember(s, c.strategy, c.opponents);
    ASSERT_EQ(points.has_value(), c.points.has_value());
    if (points) {
        EXPECT_NEAR(*points, *c.points, 1e-9);
    }
}

const Shares equilibrium{7.0 / 12, 5.0 / 12, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Cases, MemberCost,
    testing::Values(Cost{"DoveLosesTwentyAtEachBirth", Strategy::Dove, 100, -100, equilibrium, 120},
                    Cost{"DoveLandsOnNinety", Strategy::Dove, 90, -100, equilibrium, 90},
                    Cost{"DoveLandsOnOneHundredTwenty", Strategy::Dove, 120, -100, equilibrium, 120},
                    Cost{"HawkLosesNothing", Strategy::Hawk, 100, -100, equilibrium, 100},
                    Cost{"HawkLosesNothingAmongFewDoves", Strategy::Hawk, 100, -100, {0.3, 0.7, 0, 0}, 100},
                    Cost{"HawkAmongHawksGainsNone", Strategy::Hawk, 100, -100, {1, 0, 0, 0}, std::nullopt},
                    Cost{"DoveAmongHawksEarnsNothing", Strategy::Dove, 100, -100, {1, 0, 0, 0}, std::nullopt},
                    Cost{"HawkAtDeathZeroDiesUnplayed", Strategy::Hawk, 100, 0, equilibrium, std::nullopt}),
    [](const testing::TestParamInfo<Cost>& info) { return info.param.name; });

}  // namespace
}  // namespace tussle
