// The run summary: overall shares in both modes and the growth of each population.
#include <gtest/gtest.h>

#include <string>

#include "sim/resultstext.h"
#include "sim/run.h"

namespace tussle {
namespace {

// initial reaches the summary as two totals, final1 and final2 as counts per strategy. expected
// lists the four shares of the members at the end, then the growth of each population.
struct SummaryCase {
    const char* name;
    PopulationMode mode;
    InitialCounts initial;
    Counts final1;
    Counts final2;
    RunSummary expected;
};

class Summary : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(Summary, FormsSharesAndGrowth) {
    const SummaryCase& c = GetParam();
    SimulationSettings s;
    s.mode = c.mode;
    s.initialcount = c.initial;
    // The outcome is put together by hand, so no run is played and the final counts need not be
    // reachable from the start. initialtotal turns the starting counts into the totals that growth
    // is measured from.
    const RunOutcome outcome{c.mode, {initialtotal(s, 1), initialtotal(s, 2)}, {c.final1, c.final2}};
    const RunSummary got = summarytexts(summarynumbers(outcome));
    EXPECT_EQ(got.hawkshare, c.expected.hawkshare);
    EXPECT_EQ(got.doveshare, c.expected.doveshare);
    EXPECT_EQ(got.bullyshare, c.expected.bullyshare);
    EXPECT_EQ(got.retaliatorshare, c.expected.retaliatorshare);
    // Growth is the change divided by the final total, not the starting one: from 100 to 125 gives
    // 25 / 125 = 20.00%, and from 100 to 80 gives -20 / 80 = -25.00%. A population that ends with
    // no members therefore has empty text here.
    EXPECT_EQ(got.growth1, c.expected.growth1);
    EXPECT_EQ(got.growth2, c.expected.growth2);
}

constexpr auto one = PopulationMode::OnePopulation;
constexpr auto two = PopulationMode::TwoPopulations;
// Both populations start with 100 members, so growth can be read from the final total alone: 50
// gives -50 / 50 = -100.00%.
constexpr InitialCounts hundred{{{50, 50, 0, 0}, {50, 50, 0, 0}}};

// TwoPopNotAnAverage has 10 Hawks of 10 and 90 Doves of 90, so Hawks are 10 / 100 = 10.00%, where
// averaging the two populations would give 50%. In TwoPopGrowthEach Bullies are 25 / 205, rounded
// to 12.20%. In TwoPopAllStrategies population 2 grows from 0 to 10, which is 10 / 10 = 100.00%.
// TwoPopOneEmpty loses growth1 alone, because the shares still have 25 members to divide by, while
// OnePopEmpty is blank throughout even though population 2 has members.
INSTANTIATE_TEST_SUITE_P(
    Cases, Summary,
    ::testing::Values(
        // One population: population 2 plays no part, growth2 is empty.
        SummaryCase{"OnePopUnchanged",
                    one,
                    hundred,
                    {60, 20, 10, 10},
                    {1, 0, 0, 0},
                    {"60.00%", "20.00%", "10.00%", "10.00%", "0.00%", ""}},
        SummaryCase{"OnePopGrew",
                    one,
                    hundred,
                    {25, 50, 25, 25},
                    {50, 50, 0, 0},
                    {"20.00%", "40.00%", "20.00%", "20.00%", "20.00%", ""}},
        SummaryCase{"OnePopShrank",
                    one,
                    hundred,
                    {40, 40, 0, 0},
                    {50, 50, 0, 0},
                    {"50.00%", "50.00%", "0.00%", "0.00%", "-25.00%", ""}},
        SummaryCase{"OnePopHalved",
                    one,
                    hundred,
                    {0, 50, 0, 0},
                    {50, 50, 0, 0},
                    {"0.00%", "100.00%", "0.00%", "0.00%", "-100.00%", ""}},
        SummaryCase{"OnePopThirds",
                    one,
                    hundred,
                    {1, 1, 1, 0},
                    {50, 50, 0, 0},
                    {"33.33%", "33.33%", "33.33%", "0.00%", "-3233.33%", ""}},
        // Two populations: shares over all members of both together.
        SummaryCase{"TwoPopCombined",
                    two,
                    hundred,
                    {60, 40, 0, 0},
                    {20, 80, 0, 0},
                    {"40.00%", "60.00%", "0.00%", "0.00%", "0.00%", "0.00%"}},
        SummaryCase{"TwoPopNotAnAverage",
                    two,
                    hundred,
                    {10, 0, 0, 0},
                    {0, 90, 0, 0},
                    {"10.00%", "90.00%", "0.00%", "0.00%", "-900.00%", "-11.11%"}},
        SummaryCase{"TwoPopGrowthEach",
                    two,
                    hundred,
                    {50, 50, 25, 0},
                    {40, 40, 0, 0},
                    {"43.90%", "43.90%", "12.20%", "0.00%", "20.00%", "-25.00%"}},
        SummaryCase{"TwoPopAllStrategies",
                    two,
                    {{{10, 10, 10, 10}, {0, 0, 0, 0}}},
                    {10, 10, 10, 10},
                    {1, 2, 3, 4},
                    {"22.00%", "24.00%", "26.00%", "28.00%", "0.00%", "100.00%"}},
        // No members: the quotient has no meaning and reads as empty text.
        SummaryCase{"OnePopEmpty",
                    one,
                    {{{0, 0, 0, 0}, {5, 5, 0, 0}}},
                    {0, 0, 0, 0},
                    {5, 5, 0, 0},
                    {"", "", "", "", "", ""}},
        SummaryCase{"OnePopDiedOut", one, hundred, {0, 0, 0, 0}, {50, 50, 0, 0}, {"", "", "", "", "", ""}},
        SummaryCase{"TwoPopOneEmpty",
                    two,
                    {{{0, 0, 0, 0}, {10, 10, 0, 0}}},
                    {0, 0, 0, 0},
                    {15, 10, 0, 0},
                    {"60.00%", "40.00%", "0.00%", "0.00%", "", "20.00%"}},
        SummaryCase{"TwoPopBothEmpty",
                    two,
                    {{{0, 0, 0, 0}, {0, 0, 0, 0}}},
                    {0, 0, 0, 0},
                    {0, 0, 0, 0},
                    {"", "", "", "", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tussle
