// Whole runs with scripted numbers: the steps of a turn, the re-seeds and
// populations without members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted_random.h"
#include "sim/run.h"

namespace tussle {
namespace {

using scripted::ScriptedRandom;

// Sets only what these tests vary and leaves the rest at the defaults. The scripts below are
// counted out against those defaults, such as a reproduction threshold of 100, so a changed
// default alters how many numbers a run takes.
SimulationSettings settingsof(PopulationMode mode, InitialCounts initial, int turns = 50) {
    SimulationSettings s;
    s.mode = mode;
    s.initialcount = initial;
    s.turns = turns;
    return s;
}

// Doves only ever meet Doves (r above every Hawk share): +30 a turn, a birth
// every fourth turn, which takes one number more.
TEST(Run, ScriptedOnePopulationRun) {
    // The 50 Hawks never breed here, so their share only falls, from 50/100 to 50/112, and 0.9
    // stays above it on every draw.
    const SimulationSettings s = settingsof(PopulationMode::OnePopulation, {{{50, 50, 0, 0}, {0, 0, 0, 0}}});
    ScriptedRandom random;
    std::vector<int> expectedreseeds;  // re-seeds seen when each number is drawn
    for (int turn = 1; turn <= s.turns; ++turn) {
        // The Dove pool goes 30, 60, 90, 120 and passes the threshold of 100 on the fourth turn.
        // It then starts again from 0: if the 20 left over were kept, the next birth would come on
        // turn 7, not 8, and the script would no longer fit.
        const int draws = turn % 4 == 0 ? 3 : 2;
        for (int i = 0; i < draws; ++i) {
            random.add(0.9f);
            // One re-seed comes before the first turn and one opens each turn, so the numbers of
            // turn 1 already see 2 and those of turn 50 see 51.
            expectedreseeds.push_back(turn + 1);
        }
    }
    std::vector<int> reseeds;
    // Records the re-seed count at each draw. The total checked below could be right even with a
    // re-seed in the middle of a turn; this list could not.
    random.onnext = [&](std::size_t) { reseeds.push_back(random.reseeds()); };

    const RunResult result = runsimulation(s, random);

    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(random.reseeds(), s.turns + 1);
    EXPECT_EQ(reseeds, expectedreseeds);
    const ResultsTable& t = result.table;
    // Row 0 holds the start and rows 1 to 50 the state after each turn.
    ASSERT_EQ(t.rows(), 51);
    // The last row before the first birth; row 4 then has 50 Hawks and 51 Doves, 50/101 = 49.50%
    // and 51/101 = 50.50%.
    EXPECT_EQ(t.cell(3, 9), "100");
    EXPECT_EQ(t.cell(4, 0), "4");
    EXPECT_EQ(t.cell(4, 1), "49.50%");
    EXPECT_EQ(t.cell(4, 2), "50.50%");
    EXPECT_EQ(t.cell(4, 9), "101");
    // Births on turns 4, 8, ... 48 make 12, so 100 members become 112, of whom 62 are Doves.
    EXPECT_EQ(t.cell(50, 9), "112");
    EXPECT_EQ(result.summary.hawkshare, "44.64%");
    EXPECT_EQ(result.summary.doveshare, "55.36%");
    EXPECT_EQ(result.summary.bullyshare, "0.00%");
    EXPECT_EQ(result.summary.retaliatorshare, "0.00%");
    // Growth is measured against the final size, not the initial one: 12/112 = 10.71%, where
    // 12/100 would give 12.00%.
    EXPECT_EQ(result.summary.growth1, "10.71%");
    // Blank rather than 0.00%, because there is no second population in this mode.
    EXPECT_EQ(result.summary.growth2, "");
}

// A Hawk of population 1 meets a Dove of population 2 every turn: only
// population 1's Hawk pool grows, a Hawk birth every second turn.
TEST(Run, ScriptedTwoPopulationRun) {
    const SimulationSettings s = settingsof(PopulationMode::TwoPopulations, {{{1, 0, 0, 0}, {0, 1, 0, 0}}});
    ScriptedRandom random;
    for (int turn = 1; turn <= s.turns; ++turn) {
        // With a single strategy in each population, any number in [0, 1) draws it; the values do
        // not matter, only how many are taken.
        random.add(0.3f);
        random.add(0.6f);
        // The Hawk gains 50 a turn and reaches 100 on every even turn; the birth takes this third
        // number.
        if (turn % 2 == 0) random.add(0.5f);
    }
    const RunResult result = runsimulation(s, random);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(random.reseeds(), s.turns + 1);
    const ResultsTable& t = result.table;
    EXPECT_EQ(t.cell(1, 9), "1");
    EXPECT_EQ(t.cell(2, 9), "2");
    EXPECT_EQ(t.cell(50, 9), "26");
    // Column 10 is population 2's size. Its Dove gains nothing from meeting a Hawk, so it never
    // breeds.
    EXPECT_EQ(t.cell(50, 10), "1");
    EXPECT_EQ(t.cell(50, 1), "100.00%");
    // Population 2's shares start at column 5, so column 6 is its Dove share.
    EXPECT_EQ(t.cell(50, 6), "100.00%");
    // The summary's shares are taken over both populations together, unlike the table's, which are
    // per population.
    EXPECT_EQ(result.summary.hawkshare, "96.30%");  // 26 of 27
    EXPECT_EQ(result.summary.growth1, "96.15%");    // 25 of 26
    EXPECT_EQ(result.summary.growth2, "0.00%");
}

// Within a turn: re-seed, then the row player from population 1 takes the first
// number and the column player from population 2 the second.
TEST(Run, RowPlayerTakesTheTurnsFirstNumber) {
    SimulationSettings s = settingsof(PopulationMode::TwoPopulations, {{{1, 1, 0, 0}, {1, 1, 0, 0}}});
    PopulationState pop1 = startpopulation(s, 1);
    PopulationState pop2 = startpopulation(s, 2);
    ScriptedRandom random({0.1f, 0.9f});  // below the Hawk share of 1/2, then above it
    std::vector<int> reseeds;
    random.onnext = [&](std::size_t) { reseeds.push_back(random.reseeds()); };
    // Calls a single turn directly, without the re-seed that starts a run, so both draws see a
    // count of 1.
    playturn(pop1, pop2, s, random);
    EXPECT_EQ(reseeds, (std::vector<int>{1, 1}));
    // Were the numbers taken in the other order, population 1 would draw its Dove and population 2
    // its Hawk, and the 50 would land in the other population's pool.
    EXPECT_EQ(pop1.pool, (Pools{50, 0, 0, 0})) << "population 1's Hawk met population 2's Dove";
    EXPECT_EQ(pop2.pool, (Pools{0, 0, 0, 0}));
}

// The last Hawk dies on turn 2; from then on there is nobody to draw, so no
// numbers are taken, and every row is still written.
TEST(Run, OnePopulationThatDiesOut) {
    const SimulationSettings s = settingsof(PopulationMode::OnePopulation, {{{1, 0, 0, 0}, {0, 0, 0, 0}}});
    // Two turns of two draws each. The lone Hawk is drawn as both players and loses 50 a turn, so
    // its pool reaches the death threshold of -100 on turn 2.
    ScriptedRandom random({0.1f, 0.2f, 0.3f, 0.4f});
    const RunResult result = runsimulation(s, random);
    EXPECT_EQ(random.remaining(), 0u);
    // Re-seeding goes on every turn even when nobody is left to draw.
    EXPECT_EQ(random.reseeds(), 51);
    const ResultsTable& t = result.table;
    ASSERT_EQ(t.rows(), 51);
    EXPECT_EQ(t.cell(1, 1), "100.00%");
    EXPECT_EQ(t.cell(1, 9), "1");
    for (int r = 2; r <= 50; ++r) {
        EXPECT_EQ(t.cell(r, 0), std::to_string(r));
        // Shares of an empty population are blank, not 0.00%, while its size is still written as
        // 0.
        for (int c = 1; c <= 4; ++c) EXPECT_EQ(t.cell(r, c), "") << "row " << r;
        EXPECT_EQ(t.cell(r, 9), "0");
    }
    EXPECT_EQ(result.summary.hawkshare, "");
    EXPECT_EQ(result.summary.growth1, "");
}

// One run in which at least one population is empty from the start, with the rows and summary it
// must give.
struct EmptyCase {
    const char* name;
    PopulationMode mode;
    InitialCounts initial;
    int deaththreshold;
    std::vector<std::vector<std::string>> rows;  // rows 1, 2, 10, 11 and 50
    RunSummary summary;
};

class EmptyPopulation : public ::testing::TestWithParam<EmptyCase> {};

// In the cases with threshold 0, a pool of 0 is already at the threshold, so one Hawk and one
// Retaliator die each turn. From 10 Hawks and 5 Retaliators, row 1 has 9 of 13, 69.23% Hawks, and
// row 2 has 8 of 11, 72.73%; the Retaliators count in the size though their cell is blank.
TEST_P(EmptyPopulation, NoEncounterButBreedingRuns) {
    const EmptyCase& c = GetParam();
    SimulationSettings s = settingsof(c.mode, c.initial);
    s.deaththreshold = c.deaththreshold;
    ScriptedRandom random;  // no encounter, no birth: no number is ever taken
    const RunResult result = runsimulation(s, random);
    EXPECT_EQ(random.taken(), 0u);
    EXPECT_EQ(random.reseeds(), 51);
    ASSERT_EQ(result.table.rows(), 51);
    // Must keep the order of the rows in each case, which are matched to it by index; a case may
    // list at most as many rows as there are entries here.
    const int shown[] = {1, 2, 10, 11, 50};
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        std::vector<std::string> row;
        for (int col = 0; col < resultscolumns; ++col) row.emplace_back(result.table.cell(shown[i], col));
        EXPECT_EQ(row, c.rows[i]) << "row " << shown[i];
    }
    EXPECT_EQ(result.summary.hawkshare, c.summary.hawkshare);
    EXPECT_EQ(result.summary.doveshare, c.summary.doveshare);
    EXPECT_EQ(result.summary.bullyshare, c.summary.bullyshare);
    EXPECT_EQ(result.summary.retaliatorshare, c.summary.retaliatorshare);
    // Growth can fall below -100%, since the divisor is the final size: from 15 members to 5 gives
    // (5 - 15) / 5 = -200.00%.
    EXPECT_EQ(result.summary.growth1, c.summary.growth1);
    EXPECT_EQ(result.summary.growth2, c.summary.growth2);
}

// With a death threshold of 0 a Hawk dies every turn, encounter or not.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyPopulation,
    ::testing::Values(EmptyCase{"OnePopAllZero",
                                PopulationMode::OnePopulation,
                                {{{0, 0, 0, 0}, {50, 50, 0, 0}}},
                                -100,
                                {{"1", "", "", "", "", "", "", "", "", "0", ""},
                                 {"2", "", "", "", "", "", "", "", "", "0", ""},
                                 {"10", "", "", "", "", "", "", "", "", "0", ""},
                                 {"11", "", "", "", "", "", "", "", "", "0", ""},
                                 {"50", "", "", "", "", "", "", "", "", "0", ""}},
                                {"", "", "", "", "", ""}},
                      EmptyCase{"TwoPopAllZero",
                                PopulationMode::TwoPopulations,
                                {{{0, 0, 0, 0}, {0, 0, 0, 0}}},
                                0,
                                {{"1", "", "", "", "", "", "", "", "", "0", "0"},
                                 {"2", "", "", "", "", "", "", "", "", "0", "0"},
                                 {"10", "", "", "", "", "", "", "", "", "0", "0"},
                                 {"11", "", "", "", "", "", "", "", "", "0", "0"},
                                 {"50", "", "", "", "", "", "", "", "", "0", "0"}},
                                {"", "", "", "", "", ""}},
                      EmptyCase{"TwoPopEmptyPop2",
                                PopulationMode::TwoPopulations,
                                {{{10, 5, 0, 0}, {0, 0, 0, 0}}},
                                0,
                                {{"1", "64.29%", "35.71%", "", "", "", "", "", "", "14", "0"},
                                 {"2", "61.54%", "38.46%", "", "", "", "", "", "", "13", "0"},
                                 {"10", "0.00%", "100.00%", "", "", "", "", "", "", "5", "0"},
                                 {"11", "0.00%", "100.00%", "", "", "", "", "", "", "5", "0"},
                                 {"50", "0.00%", "100.00%", "", "", "", "", "", "", "5", "0"}},
                                {"0.00%", "100.00%", "0.00%", "0.00%", "-200.00%", ""}},
                      EmptyCase{"TwoPopEmptyPop1",
                                PopulationMode::TwoPopulations,
                                {{{0, 0, 0, 0}, {10, 0, 0, 5}}},
                                0,
                                {{"1", "", "", "", "", "69.23%", "0.00%", "", "", "0", "13"},
                                 {"2", "", "", "", "", "72.73%", "0.00%", "", "", "0", "11"},
                                 {"10", "", "", "", "", "", "", "", "", "0", "0"},
                                 {"11", "", "", "", "", "", "", "", "", "0", "0"},
                                 {"50", "", "", "", "", "", "", "", "", "0", "0"}},
                                {"", "", "", "", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs the same settings object twice, so counts changed by the first run must not leak into the
// second.
TEST(Run, FreshRunStartsFromTheInitialCounts) {
    SimulationSettings s = settingsof(PopulationMode::OnePopulation, {{{1, 0, 0, 0}, {0, 0, 0, 0}}});
    // Each run gets a script of its own, since a run uses up its numbers: four, for the two turns
    // the Hawk lives.
    ScriptedRandom first({0.0f, 0.0f, 0.0f, 0.0f});
    ScriptedRandom second({0.0f, 0.0f, 0.0f, 0.0f});
    const RunResult a = runsimulation(s, first);
    const RunResult b = runsimulation(s, second);
    // Had the second run gone on from the end of the first, the Hawk would be dead already and
    // this cell would be 0.
    EXPECT_EQ(b.table.cell(1, 9), "1");
    EXPECT_EQ(b.table.cell(2, 9), "0");
    EXPECT_EQ(a.summary.growth1, b.summary.growth1);
}

}  // namespace
}  // namespace tussle
