/*
 * Feeds made-up counts, turn by turn, to an ExtinctionWatch and checks the turn it records for
 * each strategy and population that dies out. A second test skips the watch: it fills Extinction
 * records by hand, adds them up with addextinction and reads back the CSV lines that
 * appendextinctionstats forms. In both, turn 0 means that nothing died out, which works because
 * turns are counted from 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "experiment/extinction.h"

namespace tussle::experiment {
namespace {

// The expected turns are ordered as the four strategies of population 1, the four of population 2,
// then population 1 and population 2 as wholes. So {0, 0, 0, 0, 2, 1, 0, 0, 0, 2} says that in
// population 2 the first strategy died out at turn 2, the second at turn 1, and the population
// with them at turn 2.
struct WatchCase {
    const char* name;
    PopulationMode mode;
    Counts start1, start2;
    std::vector<std::pair<Counts, Counts>> turns;  // the counts after turn 1, 2, ...
    std::array<int, extinctioncount> expected;
};

class ExtinctionWatchTest : public ::testing::TestWithParam<WatchCase> {};

TEST_P(ExtinctionWatchTest, RecordsTheFirstTurnWithoutMembers) {
    const WatchCase& c = GetParam();
    SimulationSettings s;
    s.mode = c.mode;
    for (std::size_t i = 0; i < strategycount; ++i) {
        s.initialcount[0][i] = c.start1[i];
        s.initialcount[1][i] = c.start2[i];
    }
    // The watch takes the starting counts from the settings, so these must be filled in first: a
    // strategy that starts with members can die out at turn 1, one that starts with none cannot
    // until it has had some.
    ExtinctionWatch watch(s);
    int turn = 0;
    // The turn is raised before the call, so the first pair of counts is turn 1 and 0 stays free
    // for no extinction.
    for (const auto& [pop1, pop2] : c.turns) watch(++turn, pop1, pop2);
    EXPECT_EQ(watch.result().turn, c.expected);
    EXPECT_EQ(watch.result().two, c.mode == PopulationMode::TwoPopulations);
}

constexpr PopulationMode one = PopulationMode::OnePopulation, two = PopulationMode::TwoPopulations;
// In the one-population cases halves fills the place of population 2, whose expected turns stay 0
// whatever it holds.
constexpr Counts none{0, 0, 0, 0}, halves{50, 50, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtinctionWatchTest,
    ::testing::Values(
        WatchCase{
            "HawksDieAtTurnThree",
            one,
            {5, 5, 0, 0},
            halves,
            {{{3, 5, 0, 0}, halves}, {{1, 5, 0, 0}, halves}, {{0, 5, 0, 0}, halves}, {{0, 4, 0, 0}, halves}},
            {3, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // A strategy absent at the start dies out only once a mutant brought it.
        WatchCase{"AMutantsLineDiesOut",
                  one,
                  {5, 5, 0, 0},
                  halves,
                  {{{5, 5, 0, 0}, halves}, {{5, 5, 1, 0}, halves}, {{5, 5, 0, 0}, halves}},
                  {0, 0, 3, 0, 0, 0, 0, 0, 0, 0}},
        WatchCase{"TheFirstExtinctionIsKept",
                  one,
                  {1, 5, 0, 0},
                  halves,
                  {{{0, 5, 0, 0}, halves}, {{1, 4, 0, 0}, halves}, {{0, 4, 0, 0}, halves}},
                  {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        WatchCase{"ThePopulationDiesWithItsLastStrategies",
                  one,
                  {2, 2, 0, 3},
                  halves,
                  {{{0, 2, 0, 3}, halves}, {{0, 1, 0, 1}, halves}, {none, halves}, {none, halves}},
                  {1, 3, 0, 3, 0, 0, 0, 0, 3, 0}},
        // Counts whose low byte is 0, and the largest count, are not empty.
        WatchCase{"LargeCountsAreNotEmpty",
                  one,
                  {256, 32767, 512, 1},
                  halves,
                  {{{256, 32767, 512, 0}, halves}, {{0x7f00, 0x100, 0x4000, 0}, halves}},
                  {0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
        // Population 2 of a one-population run is not in the run, even empty.
        WatchCase{"OnePopulationIgnoresPopulation2",
                  one,
                  {5, 5, 0, 0},
                  {5, 0, 0, 0},
                  {{{5, 5, 0, 0}, none}},
                  {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        WatchCase{"Population2DiesOnItsOwn",
                  two,
                  {5, 5, 0, 0},
                  {1, 1, 0, 0},
                  {{{5, 5, 0, 0}, {1, 0, 0, 0}}, {{6, 5, 0, 0}, none}},
                  {0, 0, 0, 0, 2, 1, 0, 0, 0, 2}},
        // A population empty from the start never died out.
        WatchCase{"AnEmptyStartIsNoExtinction",
                  two,
                  {5, 5, 0, 0},
                  none,
                  {{{5, 5, 0, 0}, none}},
                  {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<WatchCase>& info) { return std::string(info.param.name); });

// The share of runs with its Wilson interval, against values worked out by
// hand: z^2 / (n + z^2) above none of 10, 0.5 -+ 0.2634 about 5 of 10.
TEST(ExtinctionStats, SharesComeWithWilsonIntervalsAndTurnsWithTheirMedian) {
    // One tally for each statistic, filled run by run; addextinction gets only the start of the
    // array, so its size must be extinctionstats.
    std::array<ValueCounts, extinctionstats> counts;
    for (int run = 0; run < 10; ++run) {
        Extinction e;
        e.two = true;
        // Hawks die out at turns 10, 20, 30, 40 and 50 in five runs and not at all in the other
        // five, which gives a share of 5 / 10 and a median turn of 30.
        e.turn[0] = run < 5 ? 10 * (run + 1) : 0;  // hawks of population 1 in runs 0 to 4
        addextinction(counts.data(), e);
    }
    std::string out;
    // The last argument is added to the end of each line as it stands, so it brings its own comma;
    // here it makes the point column 7.
    appendextinctionstats(out, counts.data(), ",7");
    std::vector<std::string> lines;
    // Relies on a newline at the end of every line, the last included: the search must find one
    // for the position to move on.
    for (std::size_t at = 0; at < out.size();) {
        const std::size_t end = out.find('\n', at);
        lines.push_back(out.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(lines.size(), 2 * extinctioncount);
    // Keeps empty cells, also one after the last comma, so that a cell's index is its column even
    // where a statistic is left blank.
    const auto cells = [](const std::string& line) {
        std::vector<std::string> out;
        std::size_t at = 0;
        for (std::size_t comma; (comma = line.find(',', at)) != std::string::npos; at = comma + 1)
            out.push_back(line.substr(at, comma - at));
        out.push_back(line.substr(at));
        return out;
    };
    // value,n,mean,expected,sd,ci95low,ci95high,p5,p50,p95,point
    const std::vector<std::string> hawks = cells(lines[0]);
    EXPECT_EQ(hawks[0], "hawkextinct1");
    EXPECT_EQ(hawks[1], "10");
    EXPECT_EQ(hawks[2], "0.5");
    EXPECT_NEAR(std::stod(hawks[5]), 0.2366, 5e-5);
    EXPECT_NEAR(std::stod(hawks[6]), 0.7634, 5e-5);
    // A share has no percentiles; joined together, the three cells are empty only if each one is.
    EXPECT_EQ(hawks[7] + hawks[8] + hawks[9], "");
    EXPECT_EQ(hawks[10], "7");
    const std::vector<std::string> turn = cells(lines[1]);
    EXPECT_EQ(turn[0], "hawkextinct1turn");
    // Only the runs where hawks died out count for the turn, so n is 5 and not 10, and the zeros
    // of the others do not pull the median down.
    EXPECT_EQ(turn[1], "5");
    EXPECT_EQ(turn[8], "30");
    const std::vector<std::string> doves = cells(lines[2]);
    EXPECT_EQ(doves[2], "0");
    // With none of 10 the interval starts at exactly 0 but keeps a width: 3.8415 / 13.8415 =
    // 0.27753.
    EXPECT_EQ(std::stod(doves[5]), 0.0);
    EXPECT_NEAR(std::stod(doves[6]), 0.27753, 5e-5);
    EXPECT_EQ(cells(lines[3])[1], "0") << "no turn where none died out";
}

}  // namespace
}  // namespace tussle::experiment
