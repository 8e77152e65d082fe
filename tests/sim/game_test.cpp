/*
 * Solves small games between the four strategies and compares the equilibria with values worked
 * out by hand. Each test passes a list of strategies and a payoff table to analysegame; the mixes
 * and payoffs in the answer follow the order of that list. Shares and payoffs are compared as
 * exact fractions, and two tests also look for a sentence in the text made from the answer.
 */
#include <gtest/gtest.h>

#include "sim/game.h"
#include "sim/inplay.h"
#include "sim/modeltext.h"
#include "sim/payoff.h"
#include "sim/payoffrules.h"

namespace tussle {
namespace {

using S = Strategy;

// Matches a mix exactly and in lowest terms, so a share written 2/4 would not find 1/2. The result
// points into the answer, which must outlive it, and is null if no equilibrium has that mix.
const Equilibrium* find(const GameAnswer& a, const std::vector<Fraction>& mix) {
    for (const auto& e : a.equilibria) {
        if (e.mix == mix) return &e;
    }
    return nullptr;
}

TEST(Theory, HawkAndDoveGiveAStableMixOfSevenTwelfthsHawks) {
    const GameAnswer a = analysegame({S::Hawk, S::Dove}, standardpayoffs());
    ASSERT_EQ(a.equilibria.size(), 1u);  // neither pure population is an equilibrium
    const Equilibrium& e = a.equilibria[0];
    // With h Hawks, a Hawk earns -25h + 50(1 - h) and a Dove 15(1 - h); they are equal at h =
    // 35/60 = 7/12, where both earn 15 * 5/12 = 25/4.
    EXPECT_EQ(e.mix, (std::vector<Fraction>{{7, 12}, {5, 12}}));
    EXPECT_EQ(e.stability, Stability::EvolutionarilyStable);
    EXPECT_EQ(e.payoff, (std::vector<Fraction>{{25, 4}, {25, 4}}));
    EXPECT_EQ(e.payoff[0].value(), 6.25);
    EXPECT_TRUE(a.continua.empty());
}

// The classic exercise: the mix moves to V / C.
TEST(Theory, ValueSixtyCostHundredGiveThreeFifthsHawks) {
    SimulationSettings s;
    s.value = 60;
    s.display = 0;
    const GameAnswer a = analysegame({S::Hawk, S::Dove}, rowpayoffs(s));
    ASSERT_EQ(a.equilibria.size(), 1u);
    // Two Hawks now average (60 - 100) / 2 = -20 and two Doves 30, so 60 - 80h = 30 - 30h gives h
    // = 3/5.
    EXPECT_EQ(a.equilibria[0].mix, (std::vector<Fraction>{{3, 5}, {2, 5}}));
    EXPECT_EQ(a.equilibria[0].stability, Stability::EvolutionarilyStable);
    s.value = 120;  // a prize above the cost of a fight: Hawks alone
    const GameAnswer hawks = analysegame({S::Hawk, S::Dove}, rowpayoffs(s));
    ASSERT_EQ(hawks.equilibria.size(), 1u);
    EXPECT_EQ(hawks.equilibria[0].mix, (std::vector<Fraction>{{1}, {0}}));
}

TEST(Theory, HawkAndBullyGiveHalfAndHalf) {
    const GameAnswer a = analysegame({S::Hawk, S::Bully}, standardpayoffs());
    ASSERT_EQ(a.equilibria.size(), 1u);
    // A Bully earns 0 from a Hawk and 25 from a Bully, so 50 - 75h = 25 - 25h: h is 1/2 and both
    // earn 25/2.
    EXPECT_EQ(a.equilibria[0].mix, (std::vector<Fraction>{{1, 2}, {1, 2}}));
    EXPECT_EQ(a.equilibria[0].stability, Stability::EvolutionarilyStable);
    EXPECT_EQ(a.equilibria[0].payoff, (std::vector<Fraction>{{25, 2}, {25, 2}}));
}

TEST(Theory, RetaliatorAloneIsNeutrallyStableOnly) {
    const GameAnswer a = analysegame({S::Hawk, S::Dove, S::Bully, S::Retaliator}, standardpayoffs());
    const Equilibrium* r = find(a, {0, 0, 0, 1});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->stability, Stability::NeutrallyStable);
    // Dove ties with Retaliator at 15 against Retaliators, so the equilibrium is not strict; the
    // payoffs also list the strategies that have no share in the mix.
    EXPECT_EQ(r->alternatives, std::vector<Strategy>{S::Dove});
    EXPECT_EQ(r->payoff, (std::vector<Fraction>{-25, 15, 0, 15}));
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
    const GameAnswer dr = analysegame({S::Dove, S::Retaliator}, standardpayoffs());
    // The two ends of the line count as equilibria; the mixes between them are reported once, as a
    // continuum.
    ASSERT_EQ(dr.equilibria.size(), 2u);
    for (const auto& e : dr.equilibria) EXPECT_EQ(e.stability, Stability::NeutrallyStable);
    ASSERT_EQ(dr.continua.size(), 1u);
    EXPECT_NE(answertext(dr).find("Every mix between Dove alone and Retaliator alone"), std::string::npos);

    const GameAnswer hawk = analysegame({S::Hawk}, standardpayoffs());
    ASSERT_EQ(hawk.equilibria.size(), 1u);
    EXPECT_EQ(hawk.equilibria[0].stability, Stability::EvolutionarilyStable);
    EXPECT_EQ(hawk.equilibria[0].payoff, std::vector<Fraction>{-25});

    // Dove and Bully: Bullies take everything from Doves.
    const GameAnswer db = analysegame({S::Dove, S::Bully}, standardpayoffs());
    // Dove alone is no equilibrium: a Bully earns 50 from a Dove, a Dove only 15.
    ASSERT_EQ(db.equilibria.size(), 1u);
    EXPECT_EQ(db.equilibria[0].mix, (std::vector<Fraction>{0, 1}));
    EXPECT_EQ(db.equilibria[0].stability, Stability::EvolutionarilyStable);

    EXPECT_TRUE(analysegame({}, standardpayoffs()).equilibria.empty());
}

}  // namespace
}  // namespace tussle
