// The expected path's first turns, worked out by hand, and the rules of the
// breeding pass that change an expectation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/breed.h"
#include "sim/expectedpath.h"
#include "sim/run.h"

namespace tussle {
namespace {

constexpr std::size_t H = 0, D = 1, B = 2, R = 3;

double hawks(const ExpectedPath& path, int turn, int population = 1) {
    return path.counts[static_cast<std::size_t>(turn)][static_cast<std::size_t>(population - 1)][H];
}

// Defaults: a Hawk pool moves +50 with chance u = 2 xH xD, -50 with w = xH^2;
// a Dove pool +30 with xD^2, so no Dove is born before turn 4.
TEST(ExpectedPath, DefaultsTurnByTurn) {
    const ExpectedPath path = firstorderpath(SimulationSettings{});
    ASSERT_EQ(path.turns(), 200);
    EXPECT_EQ(path.counts[0][0], (std::array<double, 4>{50, 50, 0, 0}));
    // Turn 1: pools reach -50, 0 or 50; nothing is born or dies.
    EXPECT_EQ(path.counts[1][0], (std::array<double, 4>{50, 50, 0, 0}));
    // Turn 2: from 50 (chance 1/2) a birth with chance 1/2; from -50 (1/4) a
    // death with chance 1/4.
    EXPECT_DOUBLE_EQ(hawks(path, 2), 50 + 1.0 / 4 - 1.0 / 16);
    EXPECT_EQ(path.counts[2][0][D], 50);
    // Turn 3: the Hawk pool stands at 50 with chance 1/4 and at -50 with 1/8.
    const double xh = hawks(path, 2) / (hawks(path, 2) + 50);
    const double u = 2 * xh * (1 - xh);
    const double w = xh * xh;
    EXPECT_DOUBLE_EQ(hawks(path, 3), hawks(path, 2) + u / 4 - w / 8);
    EXPECT_EQ(path.counts[3][0][D], 50);
    // Turn 4: the first Doves, from four Dove-Dove meetings in a row.
    EXPECT_GT(path.counts[4][0][D], 50);
    EXPECT_LT(path.counts[4][0][D], 50 + 1.0 / 16);
    // Population 2 takes no part.
    EXPECT_EQ(path.counts[200][1], (std::array<double, 4>{0, 0, 0, 0}));
    // Until the first birth or death every run has the same counts, so the
    // spread between runs adds nothing before turn 3.
    const ExpectedPath spread = expectedpath(SimulationSettings{});
    EXPECT_DOUBLE_EQ(spread.counts[2][0][H], hawks(path, 2));
    EXPECT_NE(spread.counts[3][0][H], hawks(path, 3));
}

// At death threshold 0 a Hawk pool of 0 that is not played costs a member,
// as does one that falls to -50: turn 1 takes half a Hawk.
TEST(ExpectedPath, DeathThresholdZeroKillsUnplayedHawks) {
    SimulationSettings s;
    s.deaththreshold = 0;
    const ExpectedPath path = expectedpath(s);
    EXPECT_DOUBLE_EQ(hawks(path, 1), 49.5);
    EXPECT_EQ(path.counts[1][0][D], 50);
}

// One Bully pool of 10 Bullies gains 50 a turn: one birth a turn, and each
// birth brings a mutant with the mutation chance, a quarter of it of each
// strategy.
TEST(ExpectedPath, MutantsOfEveryStrategy) {
    SimulationSettings s;
    s.bullyon = true;
    s.initialcount[0] = {0, 0, 10, 0};
    s.reproductionthreshold = 50;
    s.mutationrate = 1;
    const double quarter = static_cast<double>(mutationchance(s)) / 4;
    const ExpectedPath path = expectedpath(s);
    EXPECT_DOUBLE_EQ(path.counts[1][0][B], 11 + quarter);
    for (std::size_t i : {H, D, R}) EXPECT_DOUBLE_EQ(path.counts[1][0][i], quarter) << i;
}

struct Deterministic {
    std::string name;
    SimulationSettings settings;
    // Expected Hawk, Dove, Bully, Retaliator count of population 1 after turns 1, 2, 3, ...
    std::vector<std::array<double, 4>> counts1;
};

void PrintTo(const Deterministic& c, std::ostream* os) { *os << c.name; }

std::vector<Deterministic> deterministic() {
    std::vector<Deterministic> out;
    SimulationSettings doves;
    doves.initialcount[0] = {0, 10, 0, 0};
    doves.reproductionthreshold = 40;
    // 30 a turn from both seats into one pool; a birth at 60 loses the 20 above 40.
    out.push_back(
        {"DovesLoseTheExcess", doves, {{0, 10, 0, 0}, {0, 11, 0, 0}, {0, 11, 0, 0}, {0, 12, 0, 0}}});

    SimulationSettings bullies;
    bullies.bullyon = true;
    bullies.initialcount[0] = {0, 0, 10, 0};
    bullies.reproductionthreshold = 10;
    // 50 a turn, five times the threshold, still one birth a pass.
    out.push_back({"OneBirthAPass", bullies, {{0, 0, 11, 0}, {0, 0, 12, 0}, {0, 0, 13, 0}}});

    SimulationSettings hawks;
    hawks.initialcount[0] = {3, 0, 0, 0};
    // -50 a turn: a death every second turn, none once the Hawks are gone.
    out.push_back(
        {"HawksDieOut",
         hawks,
         {{3, 0, 0, 0}, {2, 0, 0, 0}, {2, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}});

    SimulationSettings undone = hawks;
    undone.deaththreshold = 0;
    undone.initialcount[0] = {2, 0, 0, 0};
    // Every turn a death; at 0 the count stays 0.
    out.push_back({"DeathAtZeroStopsAtNoMembers", undone, {{1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}});

    SimulationSettings apart;
    apart.mode = PopulationMode::TwoPopulations;
    apart.initialcount = {{{10, 0, 0, 0}, {0, 10, 0, 0}}};
    apart.reproductionthreshold = 50;
    // Population 1's Hawks earn 50 from population 2's Doves, which earn 0.
    out.push_back({"TwoPopulationsTakeOwnPayoffs", apart, {{11, 0, 0, 0}, {12, 0, 0, 0}, {13, 0, 0, 0}}});

    SimulationSettings births = undone;
    births.initialcount[0] = {0, 0, 0, 5};
    births.retaliatoron = true;
    births.reproductionthreshold = 30;
    // Retaliators earn 30 a turn; at death threshold 0 each birth is undone.
    out.push_back({"BirthUndoneAtDeathThresholdZero", births, {{0, 0, 0, 5}, {0, 0, 0, 5}}});

    SimulationSettings empty;
    empty.mode = PopulationMode::TwoPopulations;
    empty.initialcount = {{{10, 10, 0, 0}, {0, 0, 0, 0}}};
    // No encounter while population 2 has no members.
    out.push_back({"NoEncounterWithAnEmptyPopulation", empty, {{10, 10, 0, 0}, {10, 10, 0, 0}}});
    return out;
}

class ExpectedPathWithoutChance : public ::testing::TestWithParam<Deterministic> {};

// Where the rules leave nothing to chance, either path is every run.
TEST_P(ExpectedPathWithoutChance, FollowsTheRunTurnByTurn) {
    Deterministic c = GetParam();
    c.settings.turns = 50;
    const ExpectedPath first = firstorderpath(c.settings);
    const ExpectedPath path = expectedpath(c.settings);
    for (std::size_t t = 0; t < c.counts1.size(); ++t) {
        EXPECT_EQ(first.counts[t + 1][0], c.counts1[t]) << "turn " << t + 1;
        EXPECT_EQ(path.counts[t + 1][0], c.counts1[t]) << "turn " << t + 1;
    }

    SeededRandom random(5);
    runturns(c.settings, random, [&](int turn, const Counts& pop1, const Counts& pop2) {
        for (std::size_t i = 0; i < strategycount; ++i) {
            EXPECT_EQ(path.counts[static_cast<std::size_t>(turn)][0][i], pop1[i]) << "turn " << turn;
            if (c.settings.mode == PopulationMode::TwoPopulations) {
                EXPECT_EQ(path.counts[static_cast<std::size_t>(turn)][1][i], pop2[i]) << "turn " << turn;
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(, ExpectedPathWithoutChance, ::testing::ValuesIn(deterministic()),
                         [](const auto& info) { return info.param.name; });

TEST(ExpectedPath, SummaryFromTheFinalCounts) {
    SimulationSettings s;
    s.initialcount[0] = {3, 0, 0, 0};
    s.turns = 50;
    // Every Hawk dies by turn 6: no share, and growth against an empty population.
    const auto gone = expectedsummary(expectedpath(s), s);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_FALSE(gone[i]) << i;
    EXPECT_EQ(gone[6], 0.0);
    EXPECT_FALSE(gone[7]);

    SimulationSettings two;
    two.mode = PopulationMode::TwoPopulations;
    two.initialcount = {{{10, 0, 0, 0}, {0, 10, 0, 0}}};
    two.reproductionthreshold = 50;
    two.turns = 50;
    // Population 1 gains a Hawk a turn: 60 Hawks and 10 Doves at the end.
    const auto grown = expectedsummary(expectedpath(two), two);
    EXPECT_DOUBLE_EQ(*grown[0], 60.0 / 70);
    EXPECT_DOUBLE_EQ(*grown[1], 10.0 / 70);
    EXPECT_EQ(*grown[2], 0.0);
    EXPECT_DOUBLE_EQ(*grown[4], 50.0 / 60);
    EXPECT_EQ(*grown[5], 0.0);
    EXPECT_EQ(*grown[6], 60.0);
    EXPECT_EQ(*grown[7], 10.0);
}

// A path that keeps fewer turns against the one that keeps every turn: the
// same bits at each turn it keeps, the last turn always among them.
struct Kept {
    std::string name;
    SimulationSettings settings;
    int every = 1;
    std::vector<int> turns;  // some of the turns it keeps
    std::size_t size = 0;    // how many it keeps
};

SimulationSettings mixed() {
    SimulationSettings s;
    s.mode = PopulationMode::TwoPopulations;
    s.bullyon = true;
    s.initialcount = {{{30, 20, 10, 0}, {10, 40, 5, 0}}};
    s.mutationrate = 0.5;
    s.turns = 100;
    return s;
}

std::vector<Kept> kept() {
    const SimulationSettings defaults;
    return {
        {"EveryFifty", defaults, 50, {0, 50, 100, 150, 200}, 5},
        {"SevenNotDividingTheTurns", defaults, 7, {0, 7, 14, 189, 196, 200}, 30},
        {"BeyondTheTurns", defaults, 1000, {0, 200}, 2},
        {"LastTurnOnly", defaults, lastturnonly, {200}, 1},
        {"TwoPopulationsWithMutants", mixed(), 30, {0, 30, 60, 90, 100}, 5},
        {"TwoPopulationsLastOnly", mixed(), lastturnonly, {100}, 1},
    };
}

template <typename T>
bool samebits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

class ExpectedPathKept : public ::testing::TestWithParam<Kept> {};

TEST_P(ExpectedPathKept, SameValuesAtTheTurnsItKeeps) {
    const Kept& c = GetParam();
    const ExpectedPath all = expectedpath(c.settings);
    const ExpectedPath path = expectedpath(c.settings, c.every);
    ASSERT_EQ(path.turns(), all.turns());
    ASSERT_EQ(path.counts.size(), c.size);
    ASSERT_EQ(path.shares.size(), path.counts.size());
    for (const int turn : c.turns) {
        SCOPED_TRACE(turn);
        ASSERT_TRUE(path.recorded(turn));
        const std::size_t at = path.position(turn);
        EXPECT_EQ(path.turnat(at), turn);
        EXPECT_TRUE(samebits(path.counts[at], all.counts[static_cast<std::size_t>(turn)]));
        EXPECT_TRUE(samebits(path.shares[at], all.shares[static_cast<std::size_t>(turn)]));
        EXPECT_EQ(expectedshare(path, turn, 1, Strategy::Hawk), expectedshare(all, turn, 1, Strategy::Hawk));
        EXPECT_EQ(expectedtotal(path, turn, 2), expectedtotal(all, turn, 2));
    }
    EXPECT_EQ(path.turnat(path.counts.size() - 1), path.turns());
    EXPECT_TRUE(samebits(path.lastinverse, all.lastinverse));
    EXPECT_EQ(expectedsummary(path, c.settings), expectedsummary(all, c.settings));
}

TEST_P(ExpectedPathKept, RefusesTheTurnsItDropped) {
    const Kept& c = GetParam();
    const ExpectedPath path = expectedpath(c.settings, c.every);
    for (const int turn : {1, 13, path.turns() - 1, path.turns() + 1, -1}) {
        if (std::find(c.turns.begin(), c.turns.end(), turn) != c.turns.end()) continue;
        SCOPED_TRACE(turn);
        EXPECT_FALSE(path.recorded(turn));
        EXPECT_THROW(path.position(turn), std::out_of_range);
        EXPECT_THROW(expectedshare(path, turn, Strategy::Hawk), std::out_of_range);
        EXPECT_THROW(expectedshare(path, turn, 2, Strategy::Dove), std::out_of_range);
        EXPECT_THROW(expectedtotal(path, turn, 1), std::out_of_range);
    }
}

INSTANTIATE_TEST_SUITE_P(, ExpectedPathKept, ::testing::ValuesIn(kept()),
                         [](const auto& info) { return info.param.name; });

TEST(ExpectedPath, RefusesANegativeEvery) {
    EXPECT_THROW(expectedpath(SimulationSettings{}, -1), std::invalid_argument);
}

TEST(ExpectedPath, RefusesSettingsOutsideTheirValues) {
    SimulationSettings s;
    s.reproductionthreshold = 15;
    EXPECT_THROW(expectedpath(s), std::invalid_argument);
}

}  // namespace
}  // namespace tussle
