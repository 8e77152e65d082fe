// This model's rest points: where every strategy present grows alike per member.
#include <gtest/gtest.h>

#include <string>

#include "sim/restpoint.h"

namespace tussle {
namespace {

constexpr std::size_t H = 0, D = 1, B = 2, R = 3;

std::array<Shares, 2> mixof(Shares one, Shares two = {}) { return {one, two}; }

// Hand-worked rates in one population of Hawks and Doves (reproduction 100,
// death -100): a Dove pool gains 30 only when Dove meets Dove (chance xD^2) and
// breeds every fourth time, so Dove births per member are xD / 4 (times the
// size); the Hawk pool walks -50, 0, 50 by +50 (2 xH xD) and -50 (xH^2) and
// nets (2 xD - xH) / 2 per member. Reproduction 90: a Dove needs 3 meetings.
TEST(RestPoint, GrowthPerMemberOfTheWorkedExample) {
    SimulationSettings s;
    for (double xh : {0.1, 0.3, 0.6, 0.9}) {
        const double xd = 1 - xh;
        const auto g = growthpermember(s, mixof({xh, xd, 0, 0}));
        EXPECT_NEAR(g[0][D], xd / 4, 1e-13) << xh;
        EXPECT_NEAR(g[0][H], (2 * xd - xh) / 2, 1e-13) << xh;
    }
    s.reproductionthreshold = 90;
    const auto g = growthpermember(s, mixof({0.5, 0.5, 0, 0}));
    EXPECT_NEAR(g[0][D], 0.5 / 3, 1e-13);
    EXPECT_NEAR(g[0][H], (2 * 0.5 - 0.5) / 2, 1e-13);
}

struct Fraction {
    std::string name;
    int reproduction;
    long long num;
    long long den;
};

void PrintTo(const Fraction& c, std::ostream* os) { *os << c.name; }

class RestPointOfHawksAndDoves : public ::testing::TestWithParam<Fraction> {};

// Equal growth: xD / 4 = (2 xD - xH) / 2 gives 3/5 Hawks, and with three Dove
// meetings a birth, 4/7; not the game's 7/12.
TEST_P(RestPointOfHawksAndDoves, IsTheExactFraction) {
    SimulationSettings s;
    s.reproductionthreshold = GetParam().reproduction;
    const RestPoints rest = restpoints(s);
    ASSERT_EQ(rest.points.size(), 3u);
    const RestPoint& inside = rest.points[0];
    EXPECT_TRUE(inside.inside);
    EXPECT_TRUE(inside.attracting);
    ASSERT_TRUE(inside.exact[0][H]);
    EXPECT_EQ(inside.exact[0][H]->num, GetParam().num);
    EXPECT_EQ(inside.exact[0][H]->den, GetParam().den);
    EXPECT_NEAR(inside.share[0][H], static_cast<double>(GetParam().num) / GetParam().den, 1e-12);
    // Hawks alone and Doves alone are rest points too, but each is invaded.
    for (std::size_t i : {1u, 2u}) {
        EXPECT_FALSE(rest.points[i].inside);
        EXPECT_FALSE(rest.points[i].attracting);
    }
}

INSTANTIATE_TEST_SUITE_P(, RestPointOfHawksAndDoves,
                         ::testing::Values(Fraction{"Defaults", 100, 3, 5},
                                           Fraction{"Reproduction90", 90, 4, 7},
                                           Fraction{"Reproduction60", 60, 1, 2}),
                         [](const auto& info) { return info.param.name; });

// Reproduction 120 has no small fraction: 4 decimals then.
TEST(RestPoint, NotAFractionIsLeftAsADecimal) {
    SimulationSettings s;
    s.reproductionthreshold = 120;
    const RestPoint point = restpoints(s).points.at(0);
    EXPECT_FALSE(point.exact[0][H]);
    EXPECT_NEAR(point.share[0][H], 0.5251, 5e-5);
}

// At death threshold 0 every Hawk birth is undone, so Hawks only lose: no
// rest point inside, and Doves alone attract.
TEST(RestPoint, DeathThresholdZeroLeavesOnlyEdges) {
    SimulationSettings s;
    s.deaththreshold = 0;
    const RestPoints rest = restpoints(s);
    ASSERT_EQ(rest.points.size(), 2u);
    for (const RestPoint& p : rest.points) {
        EXPECT_FALSE(p.inside);
        EXPECT_EQ(p.attracting, p.share[0][D] == 1) << p.share[0][D];
    }
    EXPECT_EQ(growthpermember(s, mixof({0, 1, 0, 0}))[0][H], -std::numeric_limits<double>::infinity());
}

// Between two populations of Hawks and Doves the symmetric mix is a saddle;
// one population of Hawks against one of Doves attracts.
TEST(RestPoint, TwoPopulationsSettleApart) {
    SimulationSettings s;
    s.mode = PopulationMode::TwoPopulations;
    const RestPoints rest = restpoints(s);
    ASSERT_EQ(rest.points.size(), 5u);
    const RestPoint& inside = rest.points[0];
    EXPECT_TRUE(inside.inside);
    EXPECT_FALSE(inside.attracting);
    EXPECT_NEAR(inside.share[0][H], inside.share[1][H], 1e-12);
    int attracting = 0;
    for (const RestPoint& p : rest.points) {
        if (!p.attracting) continue;
        ++attracting;
        EXPECT_EQ(p.share[0][H] + p.share[1][H], 1) << "one population of Hawks, the other of Doves";
        EXPECT_EQ(p.share[0][H] * p.share[1][H], 0);
    }
    EXPECT_EQ(attracting, 2);
}

// Mutants keep every strategy present; the one rest point is a mix at which
// all four grow alike, each by its own births and the mutants it receives.
TEST(RestPoint, MutantsMoveItInside) {
    SimulationSettings s;
    s.bullyon = true;
    s.initialcount[0] = {50, 50, 20, 0};
    s.mutationrate = 1;
    const RestPoints rest = restpoints(s);
    EXPECT_EQ(rest.inplay[0].size(), 4u);
    ASSERT_EQ(rest.points.size(), 1u);
    const RestPoint& p = rest.points[0];
    EXPECT_TRUE(p.inside);
    EXPECT_TRUE(p.attracting);
    const auto g = growthpermember(s, p.share);
    for (std::size_t i : {H, D, B}) EXPECT_NEAR(g[0][i], g[0][R], 1e-10) << i;
    for (std::size_t i : {H, D, B, R}) EXPECT_GT(p.share[0][i], 0) << i;
    // Retaliators win out, with Doves beside them.
    EXPECT_GT(p.share[0][R], 0.7);
    EXPECT_GT(p.share[0][D], 0.2);
}

TEST(RestPoint, NothingMovesWithoutAnEncounter) {
    SimulationSettings s;
    s.mode = PopulationMode::TwoPopulations;
    s.initialcount[1] = {0, 0, 0, 0};
    const RestPoints rest = restpoints(s);
    EXPECT_TRUE(rest.noencounter);
    EXPECT_TRUE(rest.points.empty());
}

// Hawks and Retaliators meeting only Hawks and Bullies fare alike, so whole
// lines of mixes stand still; they are flagged, not listed point by point.
TEST(RestPoint, LinesOfRestPointsAreFlagged) {
    SimulationSettings s;
    s.mode = PopulationMode::TwoPopulations;
    s.bullyon = s.retaliatoron = true;
    s.initialcount = {{{20, 0, 20, 20}, {20, 0, 20, 20}}};
    const RestPoints rest = restpoints(s);
    EXPECT_TRUE(rest.continua);
    EXPECT_LT(rest.points.size(), 30u);
}

TEST(RestPoint, SmallFractions) {
    EXPECT_EQ(smallfraction(0.6)->num, 3);
    EXPECT_EQ(smallfraction(0.6)->den, 5);
    EXPECT_EQ(smallfraction(4.0 / 7)->den, 7);
    EXPECT_EQ(smallfraction(1.0)->num, 1);
    EXPECT_EQ(smallfraction(1.0)->den, 1);
    EXPECT_EQ(smallfraction(0.0)->num, 0);
    EXPECT_EQ(smallfraction(1.0 / 97)->den, 97);
    EXPECT_FALSE(smallfraction(1.0 / 101));
    EXPECT_FALSE(smallfraction(0.6 + 1e-9));
    EXPECT_FALSE(smallfraction(0.5251141552511416));
}

}  // namespace
}  // namespace tussle
