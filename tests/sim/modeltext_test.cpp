// The words of this model's prediction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/modeltext.h"

namespace tussle {
namespace {

TEST(ModelText, Shares) {
    // A share with a known fraction shows it with the decimal in full; without one the decimal is
    // cut to four places.
    EXPECT_EQ(sharetext(0.6, Fraction{3, 5}), "3/5 (0.6)");
    EXPECT_EQ(sharetext(4.0 / 7, Fraction{4, 7}), "4/7 (0.5714285714285714)");
    EXPECT_EQ(sharetext(1, Fraction{1, 1}), "1");
    EXPECT_EQ(sharetext(0.52511415, std::nullopt), "0.5251");
    // A tiny negative share, such as rounding can leave, must print without a minus sign.
    EXPECT_EQ(sharetext(-1e-9, std::nullopt), "0.0000");
}

TEST(ModelText, LabelNamesTheSettings) {
    SimulationSettings s;
    const RestPoints rest = restpoints(s);
    const auto point = hawkreference(s, rest);
    ASSERT_TRUE(point);
    // The rest point is 3/5, not the payoff game's 7/12, because a Dove pool gains 30 at a time
    // and spends 120 on a birth at threshold 100, while a Hawk pool spends 100. So (50 - 75h) /
    // 100 = (15 - 15h) / 120, which gives h = 3/5.
    EXPECT_EQ(restpointlabel(s, *point),
              "this model's rest point under reproduction 100, death -100: 3/5 Hawks");
    // Beside a chart's title that gives the settings, the label leaves them out.
    EXPECT_EQ(restpointlabel(*point), "this model's rest point: 3/5 Hawks");
    s.reproductionthreshold = 120;
    s.mutationrate = 0.05;
    const auto mutated = hawkreference(s, restpoints(s));
    ASSERT_TRUE(mutated);
    // rfind from position 0 tests only the start of the label: the share must appear as a decimal,
    // but its digits are left open.
    EXPECT_EQ(restpointlabel(s, *mutated)
                  .rfind("this model's rest point under reproduction 120, death -100, mutation 0.05%: 0.", 0),
              0u);
    EXPECT_EQ(restpointlabel(*mutated).rfind("this model's rest point: 0.", 0), 0u);
    // Two populations have no one Hawk share to draw.
    s = SimulationSettings{};
    s.mode = PopulationMode::TwoPopulations;
    EXPECT_FALSE(hawkreference(s, restpoints(s)));
}

struct Lines {
    std::string name;
    SimulationSettings settings;
    // Each text must occur somewhere in the output; their order is not checked.
    std::vector<std::string> contains;
};

void PrintTo(const Lines& c, std::ostream* os) { *os << c.name; }

std::vector<Lines> lines() {
    SimulationSettings deathzero;
    // At death threshold 0 a Hawk pool that is not played loses a member, which is why Dove alone
    // attracts here and Hawk alone does not.
    deathzero.deaththreshold = 0;
    SimulationSettings empty;
    empty.mode = PopulationMode::TwoPopulations;
    empty.initialcount[1] = {0, 0, 0, 0};
    SimulationSettings hawks;
    // Doves are switched on but start at 0, and without mutation none can appear, so Hawk is the
    // one strategy in play.
    hawks.initialcount[0] = {10, 0, 0, 0};
    SimulationSettings alike;
    alike.mode = PopulationMode::TwoPopulations;
    alike.bullyon = alike.retaliatoron = true;
    alike.initialcount = {{{20, 0, 20, 20}, {20, 0, 20, 20}}};
    return {
        {"DeathThresholdZero",
         deathzero,
         {"This model's rest points under reproduction 100, death 0 (",
          "No rest point lies inside the mix of Hawk and Dove: each one lies on an edge",
          "Dove alone, on an edge: attracting", "Hawk alone, on an edge: not attracting"}},
        {"NoEncounter", empty, {"none, since a population that takes part has no members"}},
        {"OneStrategy", hawks, {"with one strategy in play in each population, its share stays 1."}},
        {"Lines", alike, {"Besides these, whole lines of mixes are rest points"}},
    };
}

class ModelLines : public ::testing::TestWithParam<Lines> {};

TEST_P(ModelLines, SayWhatTheyAre) {
    const SimulationSettings& s = GetParam().settings;
    std::string all;
    // The lines are joined with line breaks, so a text may come from any line but cannot run
    // across two.
    for (const std::string& line : restpointlines(s, restpoints(s))) all += line + "\n";
    for (const std::string& text : GetParam().contains)
        EXPECT_NE(all.find(text), std::string::npos) << text << "\n" << all;
}

// Case names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(, ModelLines, ::testing::ValuesIn(lines()),
                         [](const auto& info) { return info.param.name; });

TEST(ModelText, ExpectedShares) {
    SimulationSettings s;
    s.mode = PopulationMode::TwoPopulations;
    s.initialcount = {{{10, 0, 0, 0}, {0, 10, 0, 0}}};
    s.reproductionthreshold = 50;
    s.turns = 50;
    // Population 1's Hawks earn 50 a turn, one birth each turn at threshold 50: 10 grow to 60 in
    // 50 turns while the 10 Doves stay. The shares are 60/70 = 0.8571 and 10/70 = 0.1429.
    EXPECT_EQ(expectedsharesline(s, expectedpath(s)),
              "This model's expected shares at turn 50, over both populations (a deterministic approximation "
              "of the mean of many runs, which the mean of runs that drift apart leaves): Hawk 0.8571, Dove "
              "0.1429; expected members 60.0 and 10.0");
    s = SimulationSettings{};
    // Three Hawks alone lose one member every second turn and are gone by turn 6, so at turn 50
    // there is no total to divide by and the line must say so.
    s.initialcount[0] = {3, 0, 0, 0};
    s.turns = 50;
    EXPECT_EQ(expectedsharesline(s, expectedpath(s)),
              "This model's expected shares at turn 50: none, since no members are expected.");
}

}  // namespace
}  // namespace tussle
