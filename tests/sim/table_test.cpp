// The results table: header texts, the cells each mode and switch fills, and
// their texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "sim/resultstext.h"
#include "sim/run.h"

namespace tussle {
namespace {

using Row = std::vector<std::string>;

// Copies all eleven columns of a row into strings of its own, empty cells included, so one
// comparison checks both what is filled and what is left blank.
Row rowof(const ResultsTable& table, int r) {
    Row row;
    for (int c = 0; c < resultscolumns; ++c) row.emplace_back(table.cell(r, c));
    return row;
}

TEST(ResultsTable, HeaderRowAndEmptyCells) {
    // The row count includes the header, which is there from construction: 4 rows leave 1 to 3 for
    // turns.
    const ResultsTable table(4);
    EXPECT_EQ(table.rows(), 4);
    EXPECT_EQ(rowof(table, 0),
              (Row{"Turn #", "%Hawk(1)", "%Dove(1)", "%Bully(1)", "%Retaliator(1)", "%Hawk(2)", "%Dove(2)",
                   "%Bully(2)", "%Retaliator(2)", "Pop. 1", "Pop. 2"}));
    for (int r = 1; r < 4; ++r) EXPECT_EQ(rowof(table, r), Row(11, ""));
}

TEST(ResultsTable, CellsKeepTheirTextAndRefuseOutsideTheTable) {
    ResultsTable table(2);
    table.setcell(1, 10, "-39900.00%");
    table.setcell(1, 0, "3000");
    EXPECT_EQ(table.cell(1, 10), "-39900.00%");
    EXPECT_EQ(table.cell(1, 0), "3000");
    // An empty text must replace the old one completely, leaving nothing of "3000" behind.
    table.setcell(1, 0, "");
    EXPECT_EQ(table.cell(1, 0), "");
    // With two rows and eleven columns the last cell is (1, 10). The calls go one past each of
    // these ends and to a negative row; reading, writing and whole-row access must all throw.
    EXPECT_THROW(table.cell(2, 0), std::out_of_range);
    EXPECT_THROW(table.cell(0, 11), std::out_of_range);
    EXPECT_THROW(table.setcell(-1, 0, "x"), std::out_of_range);
    EXPECT_THROW(table.row(2), std::out_of_range);
    // A default table lacks even the header row.
    EXPECT_EQ(ResultsTable().rows(), 0);
}

// --- TableWriter: texts and which cells, per mode and switch -----------------

struct RowCase {
    const char* name;
    PopulationMode mode;
    bool bullyon;
    bool retaliatoron;
    Counts count1;
    Counts count2;
    Row row;
};

class WriteRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(WriteRow, FillsTheModesCells) {
    const RowCase& c = GetParam();
    SimulationSettings s;
    s.mode = c.mode;
    s.bullyon = c.bullyon;
    s.retaliatoron = c.retaliatoron;
    // Row 7 is the last of eight. The turn number serves as both the row index and the text of
    // column 0, and row 6 is the neighbour that a write must leave blank.
    ResultsTable table(8);
    TableWriter(table, s)(7, c.count1, c.count2);
    EXPECT_EQ(rowof(table, 7), c.row);
    EXPECT_EQ(rowof(table, 6), Row(11, "")) << "other rows untouched";
}

constexpr auto one = PopulationMode::OnePopulation;
constexpr auto two = PopulationMode::TwoPopulations;
constexpr Counts mixed1{1, 2, 0, 1};  // 25%, 50%, 0%, 25% of 4
constexpr Counts mixed2{3, 0, 1, 0};  // 75%, 0%, 25%, 0% of 4
constexpr Counts thirds{1, 1, 1, 0};  // 33.33% each of 3
// A total of 0 gives no shares, so the share cells are blank while the member count still reads
// "0".
constexpr Counts empty{0, 0, 0, 0};

// Columns 1 to 4 hold the shares of population 1, 5 to 8 those of population 2, 9 and 10 the
// member counts. In one-population mode mixed2 is passed in but leaves no trace. A switch that is
// off hides a strategy's cells without taking its members out of the total: mixed1 still has 1
// Hawk of 4, 25.00%, not 1 of 3. With a switch on, a strategy without members reads "0.00%", as
// column 8 does in TwoPopRetaliatorOn, so blank and zero mean different things.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteRow,
    ::testing::Values(
        // One population: 0, 1, 2, 3, 4 and 9 whatever the switches say.
        RowCase{"OnePopSwitchesOff",
                one,
                false,
                false,
                mixed1,
                mixed2,
                {"7", "25.00%", "50.00%", "0.00%", "25.00%", "", "", "", "", "4", ""}},
        RowCase{"OnePopSwitchesOn",
                one,
                true,
                true,
                mixed1,
                mixed2,
                {"7", "25.00%", "50.00%", "0.00%", "25.00%", "", "", "", "", "4", ""}},
        RowCase{"OnePopThirds",
                one,
                false,
                false,
                thirds,
                empty,
                {"7", "33.33%", "33.33%", "33.33%", "0.00%", "", "", "", "", "3", ""}},
        RowCase{
            "OnePopEmpty", one, false, false, empty, mixed2, {"7", "", "", "", "", "", "", "", "", "0", ""}},
        // Two populations: 3 and 7 only with bullyon, 4 and 8 only with retaliatoron.
        RowCase{"TwoPopSwitchesOff",
                two,
                false,
                false,
                mixed1,
                mixed2,
                {"7", "25.00%", "50.00%", "", "", "75.00%", "0.00%", "", "", "4", "4"}},
        RowCase{"TwoPopBullyOn",
                two,
                true,
                false,
                mixed1,
                mixed2,
                {"7", "25.00%", "50.00%", "0.00%", "", "75.00%", "0.00%", "25.00%", "", "4", "4"}},
        RowCase{"TwoPopRetaliatorOn",
                two,
                false,
                true,
                mixed1,
                mixed2,
                {"7", "25.00%", "50.00%", "", "25.00%", "75.00%", "0.00%", "", "0.00%", "4", "4"}},
        RowCase{"TwoPopBothOn",
                two,
                true,
                true,
                mixed1,
                mixed2,
                {"7", "25.00%", "50.00%", "0.00%", "25.00%", "75.00%", "0.00%", "25.00%", "0.00%", "4", "4"}},
        RowCase{"TwoPopEmptyPop2",
                two,
                true,
                true,
                thirds,
                empty,
                {"7", "33.33%", "33.33%", "33.33%", "0.00%", "", "", "", "", "3", "0"}},
        RowCase{"TwoPopEmptyPop1",
                two,
                true,
                true,
                empty,
                mixed2,
                {"7", "", "", "", "", "75.00%", "0.00%", "25.00%", "0.00%", "0", "4"}},
        RowCase{"TwoPopBothEmpty",
                two,
                true,
                true,
                empty,
                empty,
                {"7", "", "", "", "", "", "", "", "", "0", "0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A writer forms a population's cells again only when its counts change: every
// row must still read as if formed afresh, whichever population changed.
TEST(TableWriter, RowsAfterChangesReadAsIfFormedAfresh) {
    // The steps cover each kind of change: none (turns 2 and 10), population 2 alone (3, 5, 8),
    // population 1 alone (4, 6, 7) and both at once (9). Turns 5 to 8 also go into and out of an
    // empty population, where old shares must be blanked and later come back.
    const std::vector<std::pair<Counts, Counts>> turns{
        {mixed1, mixed2}, {mixed1, mixed2}, {mixed1, thirds}, {thirds, thirds}, {thirds, empty},
        {empty, empty},   {mixed1, empty},  {mixed1, mixed2}, {mixed2, mixed1}, {mixed2, mixed1},
    };
    for (const PopulationMode mode : {one, two}) {
        for (const bool switches : {false, true}) {
            SimulationSettings s;
            s.mode = mode;
            s.bullyon = s.retaliatoron = switches;
            ResultsTable run(static_cast<int>(turns.size()) + 1);
            // One writer lives through all ten turns, so whatever it keeps from earlier rows is
            // put to the test.
            TableWriter writer(run, s);
            for (std::size_t t = 0; t < turns.size(); ++t) {
                const int turn = static_cast<int>(t) + 1;
                writer(turn, turns[t].first, turns[t].second);
                // A new table and writer have no earlier turn to reuse, which makes their row the
                // reference. Since row 0 is the header, turn + 1 rows are just enough.
                ResultsTable fresh(turn + 1);
                TableWriter(fresh, s)(turn, turns[t].first, turns[t].second);
                EXPECT_EQ(rowof(run, turn), rowof(fresh, turn))
                    << "turn " << turn << " switches " << switches;
            }
        }
    }
}

// --- Whole runs: every row of every mode and switch -----------------------------

struct LayoutCase {
    const char* name;
    PopulationMode mode;
    bool bullyon;
    bool retaliatoron;
    // Columns that must hold text in every turn's row; the others must be empty.
    std::vector<int> filled;
};

class RunLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RunLayout, EveryRowFillsTheSameCells) {
    const LayoutCase& c = GetParam();
    SimulationSettings s;
    s.mode = c.mode;
    s.bullyon = c.bullyon;
    s.retaliatoron = c.retaliatoron;
    s.turns = 150;
    s.mutationrate = 1.0;
    s.reproductionthreshold = 30;
    // A population with no members has blank share cells, so a die-out would look like a wrong
    // layout.
    s.initialcount = {{{20, 20, 20, 20}, {20, 20, 20, 20}}};  // Doves and Bullies never die
    SeededRandom random(7);
    const RunResult result = runsimulation(s, random);
    // Stops here if the table is too short, since the loop below would then ask for cells that
    // throw.
    ASSERT_EQ(result.table.rows(), 151);
    EXPECT_EQ(result.table.cell(0, 0), "Turn #");
    for (int r = 1; r <= s.turns; ++r) {
        EXPECT_EQ(result.table.cell(r, 0), std::to_string(r));
        for (int col = 0; col < resultscolumns; ++col) {
            const bool filled = std::find(c.filled.begin(), c.filled.end(), col) != c.filled.end();
            // Whether a cell is filled is compared, not its text, which depends on the draws.
            EXPECT_EQ(result.table.cell(r, col).empty(), !filled) << "row " << r << " column " << col;
        }
    }
}

// One population fills the same six columns with the switches on or off. Two populations start
// from 0, 1, 2, 5, 6, 9 and 10; bullyon adds 3 and 7, retaliatoron adds 4 and 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunLayout,
    ::testing::Values(LayoutCase{"OnePopOff", one, false, false, {0, 1, 2, 3, 4, 9}},
                      LayoutCase{"OnePopOn", one, true, true, {0, 1, 2, 3, 4, 9}},
                      LayoutCase{"TwoPopOff", two, false, false, {0, 1, 2, 5, 6, 9, 10}},
                      LayoutCase{"TwoPopBully", two, true, false, {0, 1, 2, 3, 5, 6, 7, 9, 10}},
                      LayoutCase{"TwoPopRetaliator", two, false, true, {0, 1, 2, 4, 5, 6, 8, 9, 10}},
                      LayoutCase{"TwoPopBoth", two, true, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

// The 200 default turns plus the header make 201 rows, so the last turn stands in row 200.
TEST(RunLayout, DefaultSettingsGiveTurnsPlusOneRows) {
    SeededRandom random(1);
    const RunResult result = runsimulation(SimulationSettings{}, random);
    ASSERT_EQ(result.table.rows(), 201);
    EXPECT_EQ(result.table.cell(1, 0), "1");
    EXPECT_EQ(result.table.cell(200, 0), "200");
    EXPECT_EQ(result.table.cell(0, 10), "Pop. 2");
}

}  // namespace
}  // namespace tussle
