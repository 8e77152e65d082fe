// The triangle of three strategies' mixes: where a mix lies, which runs have
// one, and the model's motion drawn on it, held to the model's expected path.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "experiment/simplex.h"
#include "sim/expectedpath.h"

namespace {

using namespace tussle;
using namespace tussle::experiment;

// The height of a triangle with sides of length 1, whose corners are (0, 0), (1, 0) and (0.5,
// top).
const double top = std::sqrt(3.0) / 2;

// A mix of three shares or counts and the point of the triangle where it belongs.
struct PointCase {
    const char* name;
    Mix3 mix;
    PlanePoint at;
};

class SimplexPoint : public testing::TestWithParam<PointCase> {};

TEST_P(SimplexPoint, LiesWhereItsSharesPutIt) {
    const PlanePoint p = simplexpoint(GetParam().mix);
    EXPECT_NEAR(p.x, GetParam().at.x, 1e-12);
    EXPECT_NEAR(p.y, GetParam().at.y, 1e-12);
}

// A point is the average of the corners weighted by the shares. The counts 30, 0 and 10 become
// 0.75, 0 and 0.25, so x = 0.25 * 0.5 = 0.125 and y = top / 4.
INSTANTIATE_TEST_SUITE_P(Mixes, SimplexPoint,
                         testing::Values(PointCase{"FirstAlone", {1, 0, 0}, {0, 0}},
                                         PointCase{"SecondAlone", {0, 1, 0}, {1, 0}},
                                         PointCase{"ThirdAlone", {0, 0, 1}, {0.5, top}},
                                         PointCase{"EvenMix", {1.0 / 3, 1.0 / 3, 1.0 / 3}, {0.5, top / 3}},
                                         PointCase{"MidwayOnTheBottom", {0.5, 0.5, 0}, {0.5, 0}},
                                         // Counts or percent are taken over their sum.
                                         PointCase{"Percent", {25, 25, 50}, {0.5, top / 2}},
                                         PointCase{"Counts", {30, 0, 10}, {0.125, top / 4}}),
                         [](const testing::TestParamInfo<PointCase>& info) {
                             return std::string(info.param.name);
                         });

// Both populations get the same start, so a test that wants them to differ has to change one
// afterwards.
SimulationSettings withbullies(int bullies) {
    SimulationSettings s;
    s.bullyon = true;
    s.initialcount[0] = {50, 50, bullies, 0};
    s.initialcount[1] = {50, 50, bullies, 0};
    return s;
}

// A triangle needs exactly three strategies, so both two and four give an empty result. The
// corners come in the order Hawk, Dove, Bully.
TEST(SimplexCorners, AreTheThreeStrategiesInPlayOnly) {
    SimulationSettings hawksdoves;
    EXPECT_FALSE(simplexcorners(hawksdoves, 1));
    const auto three = simplexcorners(withbullies(30), 1);
    ASSERT_TRUE(three);
    EXPECT_EQ(*three, (std::array{Strategy::Hawk, Strategy::Dove, Strategy::Bully}));
    // Mutants bring every strategy into play.
    SimulationSettings mutants = withbullies(30);
    mutants.mutationrate = 0.5;
    EXPECT_FALSE(simplexcorners(mutants, 1));
    // Each population has its own.
    SimulationSettings two = withbullies(0);
    two.mode = PopulationMode::TwoPopulations;
    // Only population 1 gets Bullies here; population 2 is left with Hawks and Doves and so has no
    // triangle.
    two.initialcount[0][2] = 20;
    EXPECT_TRUE(simplexcorners(two, 1));
    EXPECT_FALSE(simplexcorners(two, 2));
}

// With 10 steps the shares are tenths, each at least one tenth: 9 * 8 / 2 = 36 mixes. Mixes on the
// edges, where a strategy is missing, are left out.
TEST(SimplexGrid, HoldsTheMixesStrictlyInside) {
    const std::vector<Mix3> grid = simplexgrid(10);
    EXPECT_EQ(grid.size(), 36u);  // (steps - 1)(steps - 2) / 2
    for (const Mix3& m : grid) {
        EXPECT_NEAR(m[0] + m[1] + m[2], 1, 1e-12);
        for (double share : m) EXPECT_GT(share, 0);
    }
}

// Once the pools have settled, the arrow at the expected mix points where the
// model's expected shares go next.
struct MotionCase {
    const char* name;
    std::array<int, 3> counts;  // Hawks, Doves, Bullies
};

class SimplexMotion : public testing::TestWithParam<MotionCase> {};

// Compares the arrow at turn 400 with the way the expected path goes from there to turn 420. Only
// the direction is compared, not the length.
TEST_P(SimplexMotion, FollowsTheExpectedPath) {
    SimulationSettings s = withbullies(GetParam().counts[2]);
    s.initialcount[0] = {GetParam().counts[0], GetParam().counts[1], GetParam().counts[2], 0};
    // The path has to reach beyond turn 420, the last one read below.
    s.turns = 450;
    const std::array corners{Strategy::Hawk, Strategy::Dove, Strategy::Bully};
    const ExpectedPath path = expectedpath(s);
    // Reads population 1, which has index 0 here but number 1 in the call of simplexarrow. The
    // result of cornershares is dereferenced unchecked, so the turn must have members.
    const auto share = [&](int turn) {
        return *cornershares(path.counts[static_cast<std::size_t>(turn)][0], corners);
    };
    const PlanePoint from = simplexpoint(share(400)), to = simplexpoint(share(420));
    const SimplexArrow arrow = simplexarrow(s, 1, corners, share(400));
    EXPECT_NEAR(arrow.from.x, from.x, 1e-12);
    const double dx = to.x - from.x, dy = to.y - from.y;
    // The cosine of the angle between the two directions; above 0.9 means that they lie less than
    // about 26 degrees apart.
    const double cosine = (dx * arrow.motion.x + dy * arrow.motion.y) /
                          (std::hypot(dx, dy) * std::hypot(arrow.motion.x, arrow.motion.y));
    EXPECT_GT(cosine, 0.9) << "path (" << dx << ", " << dy << "), arrow (" << arrow.motion.x << ", "
                           << arrow.motion.y << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Starts, SimplexMotion,
    testing::Values(MotionCase{"MostlyDoves", {10, 80, 10}}, MotionCase{"MostlyBullies", {10, 10, 80}},
                    MotionCase{"MostlyHawks", {80, 10, 10}}, MotionCase{"EvenMix", {34, 33, 33}}),
    [](const testing::TestParamInfo<MotionCase>& info) { return std::string(info.param.name); });

// Known ways: Bullies gain among Doves, Hawks gain among Bullies.
TEST(SimplexMotion, BulliesGainAmongDovesAndHawksAmongBullies) {
    // Checks only the sign of one coordinate in each mix, so the test does not depend on the
    // arrow's length.
    const SimulationSettings s = withbullies(30);
    const std::array corners{Strategy::Hawk, Strategy::Dove, Strategy::Bully};
    // Up is towards Bully alone.
    EXPECT_GT(simplexarrow(s, 1, corners, {0.1, 0.8, 0.1}).motion.y, 0);
    // Left, along the top, is towards Hawk alone.
    const SimplexArrow bullies = simplexarrow(s, 1, corners, {0.1, 0.1, 0.8});
    EXPECT_LT(bullies.motion.x, 0);
}

TEST(SimplexPicture, MarksTheRestPointsByWhetherTheyAttract) {
    const SimulationSettings s = withbullies(30);
    const std::array corners{Strategy::Hawk, Strategy::Dove, Strategy::Bully};
    const SimplexPicture picture = simplexpicture(s, 1, corners, expectedpath(s));
    // One more than the turns, because the path also holds the start.
    EXPECT_EQ(picture.expected.size(), static_cast<std::size_t>(s.turns) + 1);
    EXPECT_EQ(picture.arrows.size(), 36u);
    // Hawk 1/2, Bully 1/2 attracts; Hawk 3/5, Dove 2/5 does not, Bullies invade it.
    bool halves = false, hawkdove = false;
    // Both flags begin as false and are set only by a rest point at the right place, so a missing
    // point fails just as one of the wrong kind does.
    for (const SimplexRest& r : picture.rests) {
        if (std::abs(r.mix[0] - 0.5) < 1e-6 && std::abs(r.mix[2] - 0.5) < 1e-6) halves = r.attracting;
        if (std::abs(r.mix[0] - 0.6) < 1e-6 && std::abs(r.mix[1] - 0.4) < 1e-6) hawkdove = !r.attracting;
    }
    EXPECT_TRUE(halves);
    EXPECT_TRUE(hawkdove);
}

// The means lie turn by turn, with one column for each strategy in the bands' order. The second
// turn is all NaN and is left out, so three turns give two points.
TEST(SimplexMeanPath, TakesTheCornersColumnsAndSkipsTurnsWithoutMembers) {
    ShareBands bands;
    bands.strategies = {Strategy::Hawk, Strategy::Dove, Strategy::Bully};
    bands.turns = 3;
    const double none = std::numeric_limits<double>::quiet_NaN();
    bands.mean = {0.2, 0.3, 0.5, none, none, none, 0.6, 0.4, 0};
    // The corners in another order than the bands'.
    const std::vector<Mix3> path = meanpath(bands, {Strategy::Bully, Strategy::Hawk, Strategy::Dove});
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[0], (Mix3{0.5, 0.2, 0.3}));
    EXPECT_EQ(path[1], (Mix3{0, 0.6, 0.4}));
    // Retaliator has no column in these bands, so there is no path at all instead of one with a
    // made-up share.
    EXPECT_TRUE(meanpath(bands, {Strategy::Hawk, Strategy::Dove, Strategy::Retaliator}).empty());
}

}  // namespace
