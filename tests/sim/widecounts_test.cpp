// Runs whose counts may pass 16 bits: long runs of large populations, held in
// wide lanes, against the rules as stated and against the narrow lanes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runsettings.h"
#include "scripted_random.h"
#include "sim/run.h"

namespace tussle {

namespace {

using runsettings::deathzero;
using scripted::ScriptedRandom;

SimulationSettings everystrategy(int count, int turns) {
    SimulationSettings s;
    s.mode = PopulationMode::TwoPopulations;
    s.bullyon = s.retaliatoron = true;
    s.mutationrate = 1;
    s.turns = turns;
    s.initialcount = {{{count, count, count, count}, {count, count, count, count}}};
    return s;
}

SimulationSettings dovesonly(int doves, int turns, int reproduction) {
    SimulationSettings s;
    s.initialcount = {{{0, doves, 0, 0}, {0, 0, 0, 0}}};
    s.turns = turns;
    s.reproductionthreshold = reproduction;
    return s;
}

// Every turn's counts of both populations, one after the other.
struct TurnLog {
    std::vector<Counts> counts;
    void operator()(int, const Counts& pop1, const Counts& pop2) {
        counts.push_back(pop1);
        counts.push_back(pop2);
    }
};

TEST(WideCounts, ChosenOnlyWhereNarrowLanesMightOverflow) {
    EXPECT_TRUE(narrowcountsfit(SimulationSettings{}));
    EXPECT_TRUE(narrowcountsfit(everystrategy(100, 3000))) << "the window's largest run";
    EXPECT_FALSE(narrowcountsfit(everystrategy(100, 4100)));
    EXPECT_FALSE(narrowcountsfit(everystrategy(10000, 50)));
    EXPECT_FALSE(narrowcountsfit(dovesonly(100, 1000000, 100)));
    SimulationSettings edge = dovesonly(0x7FFF - 8 * 50, 50, 100);
    EXPECT_TRUE(narrowcountsfit(edge));
    edge.initialcount[0][1] += 1;
    EXPECT_FALSE(narrowcountsfit(edge));
    // Population 2 counts too, even in one population: its counts are held.
    edge = SimulationSettings{};
    edge.initialcount[1] = {10000, 10000, 10000, 10000};
    EXPECT_FALSE(narrowcountsfit(edge));
}

struct PathCase {
    const char* name;
    SimulationSettings settings;
    std::uint64_t seed;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class BothLanes : public ::testing::TestWithParam<PathCase> {};

// Where the narrow lanes hold the counts, both lane types give the same run,
// turn by turn, and leave the source at the same place.
TEST_P(BothLanes, GiveTheSameRun) {
    const PathCase& c = GetParam();
    SeededRandom narrowrandom(c.seed);
    SeededRandom widerandom(c.seed);
    TurnLog narrow;
    TurnLog wide;
    const RunOutcome a = detail::runturnsin<NarrowCounts>(c.settings, narrowrandom, narrow);
    const RunOutcome b = detail::runturnsin<WideCounts>(c.settings, widerandom, wide);
    ASSERT_EQ(narrow.counts.size(), 2u * static_cast<std::size_t>(c.settings.turns));
    EXPECT_EQ(narrow.counts, wide.counts);
    EXPECT_EQ(a.final, b.final);
    EXPECT_EQ(a.initialtotal, b.initialtotal);
    EXPECT_EQ(narrowrandom.next(), widerandom.next());
}

// Doves that breed every turn, with mutants, up to just below 2^15.
SimulationSettings nearbound() {
    SimulationSettings s = dovesonly(5000, 3000, 10);
    s.initialcount[0][0] = 2000;
    s.mutationrate = 1;
    return s;
}

INSTANTIATE_TEST_SUITE_P(Seeded, BothLanes,
                         ::testing::Values(PathCase{"Defaults", SimulationSettings{}, 1},
                                           PathCase{"EveryStrategy", everystrategy(50, 3000), 7},
                                           PathCase{"DeathZero", deathzero(), 3},
                                           PathCase{"MutantsNearTheBound", nearbound(), 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// Doves meet only Doves, 15 each a turn: at reproduction 30 one birth every
// turn, whatever the numbers. The count passes 2^15 and 2^16 on its way to a
// million and ten thousand.
TEST(WideCounts, DovesAloneGrowByOneATurnForAMillionTurns) {
    const SimulationSettings s = dovesonly(10000, 1000000, 30);
    SeededRandom random(2026);
    int turns = 0;
    bool everyturn = true;
    const RunOutcome outcome = runturns(s, random, [&](int turn, const Counts& pop1, const Counts&) {
        ++turns;
        everyturn = everyturn && pop1 == Counts{0, 10000 + turn, 0, 0};
    });
    EXPECT_EQ(turns, 1000000);
    EXPECT_TRUE(everyturn);
    EXPECT_EQ(outcome.final[0], (Counts{0, 1010000, 0, 0}));
    EXPECT_EQ(outcome.initialtotal[0], 10000);
}

// Every birth brings a Dove mutant (a mutation number below the chance, then
// one below a quarter): two Doves a turn, past 2^15 and 2^16.
TEST(WideCounts, ScriptedMutantsDriveACountPastSixteenBits) {
    SimulationSettings s = dovesonly(10000, 28000, 30);
    s.mutationrate = 1;
    ScriptedRandom random;
    for (int turn = 0; turn < s.turns; ++turn) {
        for (const float x : {0.5f, 0.5f, 0.0f, 0.1f}) random.add(x);
    }
    std::vector<int> doves;
    const RunOutcome outcome =
        runturns(s, random, [&](int, const Counts& pop1, const Counts&) { doves.push_back(pop1[1]); });
    EXPECT_EQ(random.remaining(), 0u);
    ASSERT_EQ(doves.size(), 28000u);
    EXPECT_EQ(doves[11383], 32768) << "turn 11384";
    EXPECT_EQ(doves.back(), 66000);
    EXPECT_TRUE(std::adjacent_find(doves.begin(), doves.end(), [](int a, int b) { return b != a + 2; }) ==
                doves.end());
    EXPECT_EQ(outcome.final[0], (Counts{0, 66000, 0, 0}));
}

// A turn as the rules state it, on 32-bit counts, beside the run's own.
void ruleturn(PopulationState& pop1, PopulationState& pop2, const SimulationSettings& s,
              SeededRandom& random) {
    random.reseed();
    if (total(pop1) > 0 && total(pop2) > 0) {
        const std::optional<Strategy> row = drawstrategy(pop1.count, random.next());
        const std::optional<Strategy> column = drawstrategy(pop2.count, random.next());
        play2pop(*row, *column, pop1.pool, pop2.pool);
    }
    breed2pop(pop1, pop2, s, random);
}

// The largest start of every strategy in both populations, for the most
// turns: the wide lanes follow the rules at every turn.
TEST(WideCounts, LargestRunFollowsTheRules) {
    const SimulationSettings s = everystrategy(10000, 1000000);
    SeededRandom random(9);
    SeededRandom rulesrandom(9);
    rulesrandom.reseed();
    PopulationState pop1 = startpopulation(s, 1);
    PopulationState pop2 = startpopulation(s, 2);
    int first = 0;  // the first turn at which they differ
    int most = 0;
    runturns(s, random, [&](int turn, const PopulationState& run1, const PopulationState& run2) {
        ruleturn(pop1, pop2, s, rulesrandom);
        if (first == 0 && (run1.count != pop1.count || run2.count != pop2.count || run1.pool != pop1.pool ||
                           run2.pool != pop2.pool))
            first = turn;
        most = std::max({most, total(run1), total(run2)});
    });
    EXPECT_EQ(first, 0) << "the run left the rules at turn " << first;
    EXPECT_GT(most, 0x7FFF);
}

}  // namespace
}  // namespace tussle
