// Settings: defaults, starting populations, and refusal of values outside the lists.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

#include "scripted_random.h"
#include "sim/run.h"

namespace tussle {
namespace {

TEST(Settings, DefaultsGiveTwoPopulationsOfFiftyHawksAndFiftyDoves) {
    const SimulationSettings s;
    // Populations are numbered from 1 here, while initialcount is indexed from 0, so p = 1 reads
    // initialcount[0]. Population 2 has its fifty Hawks and fifty Doves even though the default
    // mode is OnePopulation.
    for (int p : {1, 2}) {
        const PopulationState pop = startpopulation(s, p);
        EXPECT_EQ(pop.count, (Counts{50, 50, 0, 0}));
        EXPECT_EQ(pop.pool, (Pools{0, 0, 0, 0}));
        EXPECT_EQ(total(pop), 100);
        EXPECT_EQ(initialtotal(s, p), 100);
    }
    EXPECT_EQ(s.turns, 200);
    EXPECT_EQ(s.reproductionthreshold, 100);
    EXPECT_EQ(s.deaththreshold, -100);
    EXPECT_EQ(s.mutationrate, 0.0);
    EXPECT_EQ(s.mode, PopulationMode::OnePopulation);
    EXPECT_FALSE(s.bullyon);
    EXPECT_FALSE(s.retaliatoron);
    EXPECT_NO_THROW(validatesettings(s));
}

TEST(Settings, StartPopulationTakesItsOwnCounts) {
    SimulationSettings s;
    // The two rows differ in every column, so a mix-up of populations would show. Bully and
    // Retaliator counts come through although both switches are still off. The totals are 1 + 2 +
    // 3 + 4 = 10 and 100 + 0 + 99 + 7 = 206.
    s.initialcount = {{{1, 2, 3, 4}, {100, 0, 99, 7}}};
    EXPECT_EQ(startpopulation(s, 1).count, (Counts{1, 2, 3, 4}));
    EXPECT_EQ(startpopulation(s, 2).count, (Counts{100, 0, 99, 7}));
    EXPECT_EQ(startpopulation(s, 2).pool, (Pools{0, 0, 0, 0}));
    EXPECT_EQ(initialtotal(s, 1), 10);
    EXPECT_EQ(initialtotal(s, 2), 206);
}

TEST(Settings, ListsHoldTheirValueCounts) {
    // Sizes count both ends: 0 to 10000 in ones gives 10001 values, 10 to 200 in tens gives 20,
    // and 0 down to -200 in tens gives 21. Turns start at 50 rather than 0, so index 19999 is 50 *
    // 20000 = 1000000.
    EXPECT_EQ(countrange.size(), 10001);
    EXPECT_EQ(turnsrange.size(), 20000);
    EXPECT_EQ(turnsrange.at(19999), 1000000);
    EXPECT_EQ(reproductionrange.size(), 20);
    EXPECT_EQ(deathrange.size(), 21);
    EXPECT_EQ(deathrange.at(20), -200);
    EXPECT_EQ(mutationrateat(mutationsteps - 1), 1.0);
}

// Every value of every list is accepted, including the mutation rates as the
// list entries spell them.
TEST(Settings, EveryListedValueIsAccepted) {
    SimulationSettings s;
    for (int i = 0; i < turnsrange.size(); ++i) {
        s.turns = turnsrange.at(i);
        EXPECT_NO_THROW(validatesettings(s)) << s.turns;
    }
    // Back to the defaults, so that each loop varies one field and a refusal can be blamed on it.
    s = {};
    for (int i = 0; i < reproductionrange.size(); ++i) {
        s.reproductionthreshold = reproductionrange.at(i);
        EXPECT_NO_THROW(validatesettings(s)) << s.reproductionthreshold;
    }
    s = {};
    for (int i = 0; i < deathrange.size(); ++i) {
        s.deaththreshold = deathrange.at(i);
        EXPECT_NO_THROW(validatesettings(s)) << s.deaththreshold;
    }
    s = {};
    // Rates must match a list entry exactly as doubles, so they are parsed from text. Multiplying
    // the step would miss some: 3 * 0.05 gives 0.15000000000000002, not the double that "0.15"
    // reads as.
    for (const char* text :
         {"0",    "0.05", "0.1",  "0.15", "0.2",  "0.25", "0.3",  "0.35", "0.4",  "0.45", "0.5",
          "0.55", "0.6",  "0.65", "0.7",  "0.75", "0.8",  "0.85", "0.9",  "0.95", "1"}) {
        s.mutationrate = std::stod(text);
        EXPECT_NO_THROW(validatesettings(s)) << text;
    }
    s = {};
    s.mode = PopulationMode::TwoPopulations;
    s.bullyon = s.retaliatoron = true;
    // Both ends of the range and values next to 0 and 100, put into all eight counts at once.
    for (int v : {0, 1, 99, 100, 10000}) {
        s.initialcount = {{{v, v, v, v}, {v, v, v, v}}};
        EXPECT_NO_THROW(validatesettings(s)) << v;
    }
}

// One change that makes the valid default settings invalid. The rest stays valid, so the message
// must be about the changed field.
struct RefusedCase {
    const char* name;
    std::function<void(SimulationSettings&)> change;
    std::vector<std::string> message;  // parts the message must hold
};

class Refused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, NamesFieldValueAndAllowedValues) {
    const RefusedCase& c = GetParam();
    SimulationSettings s;
    c.change(s);
    // A plain try block instead of EXPECT_THROW, because the message itself is examined. FAIL
    // covers the path where nothing is thrown; another exception type escapes and GoogleTest
    // reports it as a failure.
    try {
        validatesettings(s);
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        const std::string what = e.what();
        for (const std::string& part : c.message)
            EXPECT_NE(what.find(part), std::string::npos) << "'" << part << "' missing from: " << what;
    }
}

// The run refuses before it touches the random source.
TEST_P(Refused, RunRefusesBeforeTheFirstTurn) {
    SimulationSettings s;
    GetParam().change(s);
    // No numbers are scripted, so a draw would fail the test by itself as well as through the
    // count below.
    scripted::ScriptedRandom random;
    EXPECT_THROW(runsimulation(s, random), std::invalid_argument);
    EXPECT_EQ(random.reseeds(), 0);
    EXPECT_EQ(random.taken(), 0u);
    EXPECT_THROW(runsimulation(s), std::invalid_argument);
}

// Values lie beyond the ends or between the steps: 1000050 is a multiple of 50 but too large, 75
// is in range but off the step. Counts of population 2 are refused although the mode is still
// OnePopulation. Rates are sought as ": 0.07 " with colon and blank, so that a number with more
// digits does not match. 0.1 + 0.2 is the double next to 0.3 and must show all its digits. The
// closing lambda makes name the test's suffix, so names must be unique and hold letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(
        RefusedCase{"CountBelow",
                    [](auto& s) { s.initialcount[0][0] = -1; },
                    {"initialcount", "population 1", "Hawk", "-1", "0 to 100"}},
        RefusedCase{"CountAbove",
                    [](auto& s) { s.initialcount[1][3] = 10001; },
                    {"initialcount", "population 2", "Retaliator", "10001", "0 to 10000"}},
        RefusedCase{"CountBully",
                    [](auto& s) { s.initialcount[1][2] = 100000; },
                    {"population 2", "Bully", "100000"}},
        RefusedCase{
            "TurnsZero", [](auto& s) { s.turns = 0; }, {"turns", "0", "50 to 1000000 in steps of 50"}},
        RefusedCase{"TurnsOffStep", [](auto& s) { s.turns = 75; }, {"turns", "75", "50 to 1000000"}},
        RefusedCase{"TurnsAbove", [](auto& s) { s.turns = 1000050; }, {"turns", "1000050"}},
        RefusedCase{"TurnsNegative", [](auto& s) { s.turns = -50; }, {"turns", "-50"}},
        RefusedCase{"ReproductionZero",
                    [](auto& s) { s.reproductionthreshold = 0; },
                    {"reproductionthreshold", "0", "10 to 200 in steps of 10"}},
        RefusedCase{"ReproductionOffStep",
                    [](auto& s) { s.reproductionthreshold = 105; },
                    {"reproductionthreshold", "105"}},
        RefusedCase{"ReproductionAbove",
                    [](auto& s) { s.reproductionthreshold = 210; },
                    {"reproductionthreshold", "210"}},
        RefusedCase{"DeathPositive",
                    [](auto& s) { s.deaththreshold = 10; },
                    {"deaththreshold", "10", "0 to -200 in steps of -10"}},
        RefusedCase{"DeathOffStep", [](auto& s) { s.deaththreshold = -105; }, {"deaththreshold", "-105"}},
        RefusedCase{"DeathBelow", [](auto& s) { s.deaththreshold = -210; }, {"deaththreshold", "-210"}},
        RefusedCase{"RateOffStep",
                    [](auto& s) { s.mutationrate = 0.07; },
                    {"mutationrate", ": 0.07 ", "0 to 1 in steps of 0.05"}},
        RefusedCase{"RateAbove", [](auto& s) { s.mutationrate = 1.05; }, {"mutationrate", ": 1.05 "}},
        RefusedCase{"RateNegative", [](auto& s) { s.mutationrate = -0.05; }, {"mutationrate", ": -0.05 "}},
        RefusedCase{"RateSumNotListValue",
                    [](auto& s) { s.mutationrate = 0.1 + 0.2; },
                    {"mutationrate", ": 0.30000000000000004 "}},
        RefusedCase{"RateNaN",
                    [](auto& s) { s.mutationrate = std::numeric_limits<double>::quiet_NaN(); },
                    {"mutationrate", "nan"}},
        RefusedCase{"Mode",
                    [](auto& s) { s.mode = static_cast<PopulationMode>(7); },
                    {"mode", "7", "OnePopulation, TwoPopulations"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tussle
