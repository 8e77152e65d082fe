// The game and this model said together, as the batch and the window show them.
#include <gtest/gtest.h>

#include "experiment/theory.h"
#include "sim/game.h"
#include "sim/inplay.h"
#include "sim/modeltext.h"
#include "sim/payoffrules.h"

namespace tussle::experiment {
namespace {

using S = Strategy;

// Which strategies count depends on the mode and the mutation rate as well as on the initial
// counts.
TEST(Theory, StrategiesInPlay) {
    SimulationSettings s;
    EXPECT_EQ(strategiesinplay(s), (std::vector<Strategy>{S::Hawk, S::Dove}));
    // The counts stand in the order Hawk, Dove, Bully, Retaliator. Population 2 starts with 20
    // Bullies, but in the default mode it does not take part, so just population 1's Retaliators
    // are in play.
    s.initialcount[0] = {0, 0, 0, 30};
    s.initialcount[1] = {0, 0, 20, 0};
    EXPECT_EQ(strategiesinplay(s), std::vector<Strategy>{S::Retaliator});
    s.mode = PopulationMode::TwoPopulations;
    // Now both populations count. The result is in the strategies' own order, not by population:
    // Bully comes first although it is in population 2.
    EXPECT_EQ(strategiesinplay(s), (std::vector<Strategy>{S::Bully, S::Retaliator}));
    s.mutationrate = 0.05;
    // With mutation a strategy can appear without starting members, so all four are in play even
    // where the counts are 0.
    EXPECT_EQ(strategiesinplay(s).size(), 4u);
    // Back to the defaults, or the mutation rate and population 2 would still bring strategies in.
    s = SimulationSettings{};
    s.initialcount[0] = {0, 0, 0, 0};
    EXPECT_TRUE(strategiesinplay(s).empty());
    EXPECT_NE(theorytext(s).find("no strategy"), std::string::npos);
}

// The game's equilibria come first, then this model's own prediction, each
// saying which it is.
TEST(Theory, TextOfTheDefaultSettings) {
    // The whole text is compared, so a change of wording, order or rounding in any part must be
    // made here too. Its numbers hang together: at 7/12 Hawks both strategies earn 25/4 a meeting,
    // but a member costs a Hawk pool 100 points and a Dove pool 120, so Hawks gain about 0.0625
    // members a meeting against 0.052, and the rest point lies higher, at 3/5.
    EXPECT_EQ(
        theorytext(SimulationSettings{}),
        "# Game equilibria of the payoff table for Hawk, Dove (the game played for its payoffs; each mix "
        "gives the strategies' shares of the population):\n"
        "# Hawk 7/12 (0.5833), Dove 5/12 (0.4167): evolutionarily stable; payoffs: Hawk 25/4 (6.25), "
        "Dove 25/4 (6.25)\n"
        "# This model's rest points under reproduction 100, death -100 (mixes at which every strategy "
        "present gains members at the same rate per member, so the expected shares stand still; each "
        "pool resets to 0 at a birth and loses what lay above the threshold, which the game's "
        "equilibria leave out):\n"
        "# Hawk 3/5 (0.6), Dove 2/5 (0.4): attracting\n"
        "# Hawk alone, on an edge: not attracting\n"
        "# Dove alone, on an edge: not attracting\n"
        "# Why they differ: the game weighs every point of payoff alike, while this model turns payoff into "
        "members one birth at a time: a pool breeds a member when it reaches the reproduction threshold of "
        "100, "
        "then starts again at 0 and loses what lay above it; a Hawk pool that falls to the death threshold "
        "of "
        "-100 costs a member.\n"
        "# At the game's equilibrium, Hawk 7/12 and Dove 5/12, where every strategy earns 25/4 a meeting, "
        "each "
        "member gained (births less deaths) costs a Hawk pool 100 points of payoff and a Dove pool 120.\n"
        "# So there Hawks gain members faster, and the shares move away from the game's equilibrium, towards "
        "this model's rest point of 3/5 Hawks.\n"
        "# This model's expected shares at turn 200 (a deterministic approximation of the mean of many "
        "runs): Hawk 0.5418, Dove 0.4582; expected members 133.2\n");
}

// The marks are those of one population meeting itself; the text says that
// between two populations a mixed equilibrium is not stable.
TEST(Theory, TwoPopulationsAreWarnedOfMixedEquilibria) {
    SimulationSettings s;
    s.mode = PopulationMode::TwoPopulations;
    // The game's part is built here by the same calls, not written out, so this test checks where
    // it stands and not its wording.
    const std::string game = answertext(analysegame(strategiesinplay(s), rowpayoffs(s)));
    const std::string two = theorytext(s);
    // Found at position 0, so the text begins with the game's answer.
    EXPECT_EQ(two.rfind(game, 0), 0u);
    // Found exactly where the game's part ends: the warning must follow it at once and lead
    // straight into the model's rest points.
    EXPECT_EQ(
        two.find(
            "# With two populations these are the mixes at which both populations stand alike; the stability "
            "marks hold for one population meeting itself, while between two populations no mix of two or "
            "more strategies is evolutionarily stable.\n"
            "# This model's rest points under reproduction 100, death -100"),
        game.size());
    // Just the first digit of the Hawks' share is fixed, as the point here is the wording for two
    // populations.
    EXPECT_NE(two.find("# This model's expected shares at turn 200, over both populations (a deterministic "
                       "approximation of the mean of many runs, which the mean of runs that drift apart "
                       "leaves): Hawk 0.5"),
              std::string::npos)
        << two;
}

}  // namespace
}  // namespace tussle::experiment
