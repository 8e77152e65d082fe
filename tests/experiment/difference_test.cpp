// The sentences on why this model's rest points are not the game's equilibria.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "experiment/difference.h"
#include "sim/inplay.h"
#include "sim/payoffrules.h"

namespace tussle::experiment {
namespace {

struct Case {
    std::string name;
    SimulationSettings settings;
    std::vector<std::string> contains;  // each in some line
    std::size_t lines;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> linesof(const SimulationSettings& s) {
    return differencelines(s, analysegame(strategiesinplay(s), rowpayoffs(s)), restpoints(s));
}

class Difference : public testing::TestWithParam<Case> {};

TEST_P(Difference, SaysWhichStrategyGainsMembersFaster) {
    const Case& c = GetParam();
    const std::vector<std::string> lines = linesof(c.settings);
    EXPECT_EQ(lines.size(), c.lines);
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    for (const std::string& part : c.contains)
        EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
}

std::vector<Case> cases() {
    SimulationSettings ninety;
    ninety.reproductionthreshold = 90;
    SimulationSettings two;
    two.mode = PopulationMode::TwoPopulations;
    SimulationSettings bully;
    bully.bullyon = true;
    bully.initialcount[0] = {50, 50, 10, 0};
    SimulationSettings deathzero;
    deathzero.deaththreshold = 0;
    SimulationSettings doves;
    doves.initialcount[0] = {0, 50, 0, 0};
    SimulationSettings nobody;
    nobody.initialcount[0] = {0, 0, 0, 0};
    return {
        {"Defaults",
         {},
         {"a Hawk pool 100 points of payoff and a Dove pool 120", "Hawks gain members faster",
          "towards this model's rest point of 3/5 Hawks"},
         3},
        // A Dove birth takes three meetings, 90 points, and loses nothing.
        {"DovesAtNinety",
         ninety,
         {"a Hawk pool 100 points of payoff and a Dove pool 90", "Doves gain members faster",
          "towards this model's rest point of 4/7 Hawks"},
         3},
        // Two populations have no attracting mix to move towards.
        {"TwoPopulations", two, {"Hawk 7/12 and Dove 5/12 in both populations", "a Dove pool 105."}, 3},
        {"HawksAndBulliesAlike", bully, {"Hawk 1/2 and Bully 1/2", "every strategy gains members alike"}, 3},
        // A Hawk pool of 0 dies in turns it does not play: no cost per member.
        {"DeathZero", deathzero, {"at or below the death threshold of 0 after a turn costs a member"}, 1},
        {"OneStrategy", doves, {}, 0},
        {"NoEncounter", nobody, {}, 0},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, Difference, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace tussle::experiment
