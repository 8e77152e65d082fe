#include <gtest/gtest.h>

#include "experiment/theory.h"

namespace tussle::experiment {
namespace {

using S = Strategy;

const Equilibrium* find(const GameAnswer& a, const std::vector<Rational>& mix) {
    for (const auto& e : a.equilibria) {
        if (e.mix == mix) return &e;
    }
    return nullptr;
}

TEST(Theory, HawkAndDoveGiveAStableMixOfSevenTwelfthsHawks) {
    const GameAnswer a = analysegame({S::Hawk, S::Dove});
    ASSERT_EQ(a.equilibria.size(), 1u);  // neither pure population is an equilibrium
    const Equilibrium& e = a.equilibria[0];
    EXPECT_EQ(e.mix, (std::vector<Rational>{{7, 12}, {5, 12}}));
    EXPECT_EQ(e.stability, Stability::EvolutionarilyStable);
    EXPECT_EQ(e.payoff, (std::vector<Rational>{{25, 4}, {25, 4}}));
    EXPECT_EQ(e.payoff[0].value(), 6.25);
    EXPECT_TRUE(a.continua.empty());
}

TEST(Theory, HawkAndBullyGiveHalfAndHalf) {
    const GameAnswer a = analysegame({S::Hawk, S::Bully});
    ASSERT_EQ(a.equilibria.size(), 1u);
    EXPECT_EQ(a.equilibria[0].mix, (std::vector<Rational>{{1, 2}, {1, 2}}));
    EXPECT_EQ(a.equilibria[0].stability, Stability::EvolutionarilyStable);
    EXPECT_EQ(a.equilibria[0].payoff, (std::vector<Rational>{{25, 2}, {25, 2}}));
}

TEST(Theory, RetaliatorAloneIsNeutrallyStableOnly) {
    const GameAnswer a = analysegame({S::Hawk, S::Dove, S::Bully, S::Retaliator});
    const Equilibrium* r = find(a, {0, 0, 0, 1});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->stability, Stability::NeutrallyStable);
    EXPECT_EQ(r->alternatives, std::vector<Strategy>{S::Dove});
    EXPECT_EQ(r->payoff, (std::vector<Rational>{-25, 15, 0, 15}));
    // Hawk and Bully half and half is an equilibrium here too, but Retaliators invade it.
    const Equilibrium* hb = find(a, {{1, 2}, 0, {1, 2}, 0});
    ASSERT_NE(hb, nullptr);
    EXPECT_EQ(hb->stability, Stability::Unstable);
    for (const auto& e : a.equilibria) EXPECT_NE(e.stability, Stability::EvolutionarilyStable);
    const std::string text = answertext(a);
    EXPECT_NE(text.find("# Retaliator alone: neutrally stable, not strictly (Dove earns as much against it)"),
              std::string::npos)
        << text;
}

TEST(Theory, DegenerateAndSmallGames) {
    // Doves and Retaliators earn 15 whatever they meet: a line of equilibria.
    const GameAnswer dr = analysegame({S::Dove, S::Retaliator});
    ASSERT_EQ(dr.equilibria.size(), 2u);
    for (const auto& e : dr.equilibria) EXPECT_EQ(e.stability, Stability::NeutrallyStable);
    ASSERT_EQ(dr.continua.size(), 1u);
    EXPECT_NE(answertext(dr).find("Every mix between Dove alone and Retaliator alone"), std::string::npos);

    const GameAnswer hawk = analysegame({S::Hawk});
    ASSERT_EQ(hawk.equilibria.size(), 1u);
    EXPECT_EQ(hawk.equilibria[0].stability, Stability::EvolutionarilyStable);
    EXPECT_EQ(hawk.equilibria[0].payoff, std::vector<Rational>{-25});

    // Dove and Bully: Bullies take everything from Doves.
    const GameAnswer db = analysegame({S::Dove, S::Bully});
    ASSERT_EQ(db.equilibria.size(), 1u);
    EXPECT_EQ(db.equilibria[0].mix, (std::vector<Rational>{0, 1}));
    EXPECT_EQ(db.equilibria[0].stability, Stability::EvolutionarilyStable);

    EXPECT_TRUE(analysegame({}).equilibria.empty());
}

TEST(Theory, StrategiesInPlay) {
    SimulationSettings s;
    EXPECT_EQ(strategiesinplay(s), (std::vector<Strategy>{S::Hawk, S::Dove}));
    s.initialcount[0] = {0, 0, 0, 30};
    s.initialcount[1] = {0, 0, 20, 0};
    EXPECT_EQ(strategiesinplay(s), std::vector<Strategy>{S::Retaliator});
    s.mode = PopulationMode::TwoPopulations;
    EXPECT_EQ(strategiesinplay(s), (std::vector<Strategy>{S::Bully, S::Retaliator}));
    s.mutationrate = 0.05;
    EXPECT_EQ(strategiesinplay(s).size(), 4u);
    s = SimulationSettings{};
    s.initialcount[0] = {0, 0, 0, 0};
    EXPECT_TRUE(strategiesinplay(s).empty());
    EXPECT_NE(theorytext(s).find("no strategy"), std::string::npos);
}

// The game's equilibria come first, then this model's own prediction, each
// saying which it is.
TEST(Theory, TextOfTheDefaultSettings) {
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
    const std::string game = answertext(analysegame(strategiesinplay(s)));
    const std::string two = theorytext(s);
    EXPECT_EQ(two.rfind(game, 0), 0u);
    EXPECT_EQ(
        two.find(
            "# With two populations these are the mixes at which both populations stand alike; the stability "
            "marks hold for one population meeting itself, while between two populations no mix of two or "
            "more strategies is evolutionarily stable.\n"
            "# This model's rest points under reproduction 100, death -100"),
        game.size());
    EXPECT_NE(two.find("# This model's expected shares at turn 200, over both populations (a deterministic "
                       "approximation of the mean of many runs, which the mean of runs that drift apart "
                       "leaves): Hawk 0.5"),
              std::string::npos)
        << two;
}

}  // namespace
}  // namespace tussle::experiment
