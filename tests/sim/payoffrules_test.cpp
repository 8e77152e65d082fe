// The payoff table of a run: from value, cost and display, or given whole;
// its refusals, the pools' steps, and the run's turns played with it.
#include <gtest/gtest.h>

#include <pcg_random.hpp>

#include <stdexcept>
#include <string>

#include "sim/payoff.h"
#include "sim/payoffrules.h"
#include "sim/poolmoves.h"
#include "sim/run.h"
#include "tests/sim/scripted_random.h"

namespace tussle {
namespace {

using S = Strategy;

// Covers the table that sets what each pair of strategies pays in a run. Settings either carry a
// whole table or give value, cost and display, from which rowpayoffs works one out;
// validatesettings throws when the result has fractions, entries beyond the bound, or a loss for
// Dove or Bully. The middle tests follow the table into poolrange, where the common divisor of the
// entries sets the step between pool values. The last ones hand it to runturns, first with
// scripted numbers and results worked by hand, then over 200 random settings beside a plain player
// that applies the rules turn by turn.
struct DerivedCase {
    const char* name;
    int value;
    int cost;
    int display;
    PayoffMatrix table;  // Hawk, Dove, Bully, Retaliator rows
};

std::string derivedname(const ::testing::TestParamInfo<DerivedCase>& info) { return info.param.name; }

class PayoffsDerived : public ::testing::TestWithParam<DerivedCase> {};

TEST_P(PayoffsDerived, EveryEntryFollowsTheRules) {
    const DerivedCase& c = GetParam();
    SimulationSettings s;
    s.value = c.value;
    s.cost = c.cost;
    s.display = c.display;
    ASSERT_NO_THROW(validatesettings(s));
    EXPECT_EQ(rowpayoffs(s), c.table);
}

// Value60Cost100Display0, worked through: two Hawks get (60 - 100) / 2 = -20 each, a Hawk takes
// the whole 60 from a Dove, and two Doves get 60 / 2 - 0 = 30 each. In ValueAboveCost the display
// of 60 uses up a Dove's half of 120 and leaves 0, the least a Dove may be paid. The empty braces
// of Nothing stand for a table of zeros.
INSTANTIATE_TEST_SUITE_P(
    Tables, PayoffsDerived,
    ::testing::Values(
        // The window's table.
        DerivedCase{"Defaults",
                    50,
                    100,
                    10,
                    {{{-25, 50, 50, -25}, {0, 15, 0, 15}, {0, 50, 25, 0}, {-25, 15, 50, 15}}}},
        DerivedCase{"Value60Cost100Display0",
                    60,
                    100,
                    0,
                    {{{-20, 60, 60, -20}, {0, 30, 0, 30}, {0, 60, 30, 0}, {-20, 30, 60, 30}}}},
        // A prize worth more than a fight costs: fights gain.
        DerivedCase{"ValueAboveCost",
                    120,
                    40,
                    60,
                    {{{40, 120, 120, 40}, {0, 0, 0, 0}, {0, 120, 60, 0}, {40, 0, 120, 0}}}},
        DerivedCase{"Nothing", 0, 0, 0, {}}),
    derivedname);

TEST(PayoffsGiven, DefaultsGiveTheWindowsTable) {
    EXPECT_EQ(rowpayoffs(SimulationSettings{}), standardpayoffs());
    // The runs take the defaults' table as known: the rules give it, whole.
    const SimulationSettings d;
    // doubledpayoffs returns twice each payoff, which keeps halves in whole numbers. Hawk against
    // Hawk is 50 - 100 = -50 here and -25 once halved.
    PayoffMatrix derived = doubledpayoffs(d.value, d.cost, d.display);
    for (auto& row : derived) {
        for (int& p : row) {
            // Evenness has to be checked before the halving, because integer division drops the
            // remainder: -39 / 2 gives -19 and would hide a fraction.
            EXPECT_EQ(p % 2, 0);
            p /= 2;
        }
    }
    EXPECT_EQ(derived, standardpayoffs());
    SimulationSettings given;
    given.payoffs = standardpayoffs();
    EXPECT_NO_THROW(checkpayoffs(given));
    // payoff has one form that takes a table and one that does not. Given the standard table, the
    // two must agree for both players.
    for (S a : codeorder) {
        for (S b : codeorder) {
            EXPECT_EQ(payoff(standardpayoffs(), a, b).row, payoff(a, b).row);
            EXPECT_EQ(payoff(standardpayoffs(), a, b).column, payoff(a, b).column);
        }
    }
}

TEST(PayoffsGiven, AGivenTableOverridesValueCostAndDisplay) {
    SimulationSettings s;
    s.value = 61;  // fractional payoffs, were they used
    // All sixteen entries differ, so rows swapped with columns or a shifted entry would show. The
    // only loss, -13, is in the Retaliator row, where a loss is allowed.
    const PayoffMatrix table{{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {-13, 14, 15, 16}}};
    s.payoffs = table;
    ASSERT_NO_THROW(validatesettings(s));
    EXPECT_EQ(rowpayoffs(s), table);
}

struct RefusalCase {
    const char* name;
    int value;
    int cost;
    int display;
    // Left unset where the refusal should come from value, cost and display.
    std::optional<PayoffMatrix> table;
    const char* says;  // the refusal names the entry and its value
};

std::string refusalname(const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; }

class PayoffsRefused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(PayoffsRefused, SaysWhichEntryAndWhy) {
    const RefusalCase& c = GetParam();
    SimulationSettings s;
    s.value = c.value;
    s.cost = c.cost;
    s.display = c.display;
    s.payoffs = c.table;
    // FAIL records the failure and returns from the test without entering the catch block. Only
    // std::invalid_argument is caught here; GoogleTest reports an exception of another type as a
    // failure.
    try {
        validatesettings(s);
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        // The text is searched for and not compared whole, so a case can give just the telling
        // part of a message.
        EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
}

// Returns the standard table with one entry replaced. The rest of it passes the checks, so a
// refusal has to come from the changed entry.
PayoffMatrix withentry(S row, S column, int p) {
    PayoffMatrix m = standardpayoffs();
    m[static_cast<std::size_t>(slot(row))][static_cast<std::size_t>(slot(column))] = p;
    return m;
}

// In OddValueAndCost, 61 - 101 = -40 halves evenly, so Hawk's entry passes and the first fraction
// is Dove's: 61 / 2 - 10 = 20.5. DisplayAboveHalfTheValue gives whole numbers, but pays Dove 25 -
// 30 = -5. A value of 10000 is refused for the payoff it leads to, while 10002 is refused as a
// setting. A Retaliator may lose, so -8001 fails by its size alone; for a Bully even -1 is too
// much.
INSTANTIATE_TEST_SUITE_P(
    Tables, PayoffsRefused,
    ::testing::Values(
        RefusalCase{
            "OddValue", 61, 100, 10, std::nullopt,
            "value 61, cost 100, display 10: Hawk against Hawk would pay (V - C) / 2 = -19.5, which is "
            "not a whole number"},
        RefusalCase{"OddValueAndCost", 61, 101, 10, std::nullopt,
                    "Dove against Dove would pay V / 2 - T = 20.5, which is not a whole number"},
        RefusalCase{"OddCost", 50, 99, 0, std::nullopt, "Hawk against Hawk would pay (V - C) / 2 = -24.5"},
        RefusalCase{"DisplayAboveHalfTheValue", 50, 100, 30, std::nullopt,
                    "Dove against Dove pays -5, a loss: a Dove has no death threshold"},
        RefusalCase{"ValueBeyondTheLanes", 10000, 0, 0, std::nullopt,
                    "value 10000, cost 0, display 0: Hawk against Dove pays 10000, beyond the payoffs"},
        RefusalCase{"ValueOutOfRange", 10002, 100, 10, std::nullopt, "value: 10002 is not allowed"},
        RefusalCase{
            "TableBeyondTheLanes", 50, 100, 10, withentry(S::Retaliator, S::Hawk, -8001),
            "payoffs: Retaliator against Hawk pays -8001, beyond the payoffs the run's pools can hold: "
            "-8000 to 8000"},
        RefusalCase{"BullyLoses", 50, 100, 10, withentry(S::Bully, S::Retaliator, -1),
                    "payoffs: Bully against Retaliator pays -1, a loss: a Bully has no death threshold"}),
    refusalname);

TEST(PayoffsAllowed, TheLanesBoundIsAllowed) {
    SimulationSettings s;
    // The bound itself is included at both ends, and one table tries both. The entries sit in the
    // Hawk row because that row may hold a loss as well as a gain.
    s.payoffs = withentry(S::Hawk, S::Hawk, -payoffbound);
    (*s.payoffs)[0][1] = payoffbound;
    EXPECT_NO_THROW(validatesettings(s));
}

// The values a pool holds after a pass: the multiples of the payoffs' common
// divisor above the death threshold and below the reproduction threshold.
TEST(PoolSteps, FollowThePayoffs) {
    SimulationSettings s;
    EXPECT_EQ(poolrange(S::Hawk, s).low, -95);
    EXPECT_EQ(poolrange(S::Hawk, s).high, 95);
    // Hawk's own entries, -25 and 50, share the divisor 25. The step is 5 because the other rows
    // count too, such as Dove's 15.
    EXPECT_EQ(poolrange(S::Hawk, s).step, 5);
    s.value = 60;
    s.display = 0;
    // The entries are now -20, 60, 30 and 0, with common divisor 10. The low end moves to -90, the
    // last multiple of 10 still above the death threshold.
    EXPECT_EQ(poolrange(S::Hawk, s).step, 10);
    EXPECT_EQ(poolrange(S::Hawk, s).low, -90);
    // The given table decides the step although value and display are still set: -14, 21 and 7
    // share 7, and the low end is -14 steps of 7.
    s.payoffs = PayoffMatrix{{{-14, 21, 7, 0}, {0, 7, 0, 7}, {0, 0, 0, 0}, {0, 0, 0, 0}}};
    EXPECT_EQ(poolrange(S::Hawk, s).step, 7);
    EXPECT_EQ(poolrange(S::Hawk, s).low, -98);
    // A Dove's payoffs are at least 0, so its range begins at 0 and does not mirror Hawk's.
    EXPECT_EQ(poolrange(S::Dove, s).low, 0);
    EXPECT_EQ(poolrange(S::Dove, s).high, 98);
    // The greatest common divisor of zeros is 0, which cannot serve as a step, so the range uses
    // 1.
    s.payoffs = PayoffMatrix{};
    EXPECT_EQ(poolrange(S::Hawk, s).step, 1);
}

// Turns of a run with a table of its own, against a scripted source: the
// first two numbers draw Hawk then Dove each turn.
struct ScriptedCase {
    const char* name;
    PopulationMode mode;
    std::array<Pools, 2> pools;    // after turn 1
    std::array<Counts, 2> counts;  // after turn 2, reproduction 10
};

std::string scriptedname(const ::testing::TestParamInfo<ScriptedCase>& info) { return info.param.name; }

class PayoffTableRun : public ::testing::TestWithParam<ScriptedCase> {};

TEST_P(PayoffTableRun, PaysItsEntries) {
    const ScriptedCase& c = GetParam();
    SimulationSettings s;
    s.mode = c.mode;
    s.turns = 50;
    // Hawk's 7 after turn 1 stays under 10 and the 14 of turn 2 reaches it, so the only birth
    // falls in turn 2. Dove gets to 6 and does not breed.
    s.reproductionthreshold = 10;
    // With one Hawk and one Dove, a draw of 0.1 falls in Hawk's half and 0.9 in Dove's.
    s.initialcount = {{{1, 1, 0, 0}, {1, 1, 0, 0}}};
    // Hawk against Dove pays 7 to the row and 3 to the column. The -9 and the 1 belong to pairs
    // the script does not draw, so a wrong pairing would change the pools visibly.
    s.payoffs = PayoffMatrix{{{-9, 7, 0, 0}, {3, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}};
    // The last number is the mutation draw of turn 2's Hawk birth.
    scripted::ScriptedRandom random({0.1f, 0.9f, 0.1f, 0.9f, 0.5f});
    std::array<PopulationState, 2> first{};
    std::array<Counts, 2> second{};
    try {
        // The observer copies what it needs, since the checks come after the run has been left by
        // the throw.
        runturns(s, random, [&](int turn, const PopulationState& p1, const PopulationState& p2) {
            if (turn == 1) first = {p1, p2};
            if (turn == 2) {
                second = {p1.count, p2.count};
                throw turn;  // the rest of the run would take unscripted numbers
            }
        });
    } catch (int) {
    }
    EXPECT_EQ(first[0].pool, c.pools[0]);
    EXPECT_EQ(first[1].pool, c.pools[1]);
    EXPECT_EQ(second[0], c.counts[0]);
    EXPECT_EQ(second[1], c.counts[1]);
}

// With one population, population 2 takes no part: its pools stay at 0 and its counts at the
// initial 1 and 1.
INSTANTIATE_TEST_SUITE_P(Runs, PayoffTableRun,
                         ::testing::Values(
                             // Both payoffs to the one population: Hawk 7 a turn, Dove 3; Hawk's 14 breeds.
                             ScriptedCase{"OnePopulation",
                                          PopulationMode::OnePopulation,
                                          {{{7, 3, 0, 0}, {0, 0, 0, 0}}},
                                          {{{2, 1, 0, 0}, {1, 1, 0, 0}}}},
                             // The row's payoff to population 1's Hawk, the column's to population 2's Dove.
                             ScriptedCase{"TwoPopulations",
                                          PopulationMode::TwoPopulations,
                                          {{{7, 0, 0, 0}, {0, 3, 0, 0}}},
                                          {{{2, 1, 0, 0}, {1, 1, 0, 0}}}}),
                         scriptedname);

// The run's turns, which add payoffs to whole words of lanes, against the
// rules played one by one, over random tables up to the lanes' bound.
TEST(PayoffTableRuns, RunAgreesWithTheRulesUpToTheBound) {
    // The fixed seed gives the same settings and tables each time, so a failing run number can be
    // played again.
    pcg32 generator(77);
    // Both ends are included. The generator returns a number below its argument, so pick(0, 5)
    // asks for one below 6.
    const auto pick = [&](int low, int high) {
        return low + static_cast<int>(generator(static_cast<std::uint32_t>(high - low + 1)));
    };
    for (int run = 0; run < 200; ++run) {
        SimulationSettings s;
        s.mode = run % 2 ? PopulationMode::TwoPopulations : PopulationMode::OnePopulation;
        s.bullyon = s.retaliatoron = true;
        s.initialcount = {{{pick(0, 5), pick(0, 5), pick(0, 5), pick(0, 5)}, {5, 5, 5, 5}}};
        s.turns = 400;
        s.reproductionthreshold = reproductionrange.at(pick(0, reproductionrange.size() - 1));
        s.deaththreshold = deathrange.at(pick(0, deathrange.size() - 1));
        s.mutationrate = mutationrateat(pick(0, 2));
        PayoffMatrix table{};
        // Every fourth run draws entries up to the bound; the others stay within 60.
        const int top = run % 4 == 0 ? payoffbound : 60;
        for (S row : codeorder) {
            for (S column : codeorder) {
                // Dove and Bully rows are drawn from 0 upward, because validatesettings would
                // refuse a loss there.
                const bool mortal = row == S::Hawk || row == S::Retaliator;
                const int p = pick(mortal ? -top : 0, top);
                // About one entry in six is replaced by an extreme: top, or for Hawk and
                // Retaliator -top half the time. A plain draw would seldom land exactly on the
                // bound.
                table[static_cast<std::size_t>(slot(row))][static_cast<std::size_t>(slot(column))] =
                    pick(0, 5) == 0 ? (mortal && pick(0, 1) ? -top : top) : p;
            }
        }
        s.payoffs = table;
        SCOPED_TRACE("run " + std::to_string(run));
        ASSERT_NO_THROW(validatesettings(s));
        SeededRandom random(static_cast<std::uint64_t>(run));
        // The plain player has the run's seed and must take its numbers at the same points. It
        // calls reseed once before the first turn and again as each turn begins; out of step, the
        // draws would differ and the comparisons fail.
        SeededRandom plainrandom(static_cast<std::uint64_t>(run));
        plainrandom.reseed();
        PopulationState plain1 = startpopulation(s, 1);
        PopulationState plain2 = startpopulation(s, 2);
        runturns(s, random, [&](int turn, const PopulationState& pop1, const PopulationState& pop2) {
            // A failed ASSERT inside this lambda leaves only the lambda, and runturns carries on.
            // This check skips the turns that remain, and the one after the call ends the loop
            // over runs.
            if (::testing::Test::HasFatalFailure()) return;
            plainrandom.reseed();
            const bool two = s.mode == PopulationMode::TwoPopulations;
            // An encounter needs members in each population that plays. Without them no strategies
            // are drawn, but the breeding pass below still takes place.
            if (total(plain1) > 0 && (!two || total(plain2) > 0)) {
                // Row is drawn before column, in separate statements, because the order of the
                // numbers matters to the result. In one population both draws use the same counts,
                // so a sole member can meet itself. The totals checked above are what allow the
                // optionals to be dereferenced below.
                const std::optional<S> row = drawstrategy(plain1.count, plainrandom.next());
                const std::optional<S> column =
                    drawstrategy(two ? plain2.count : plain1.count, plainrandom.next());
                if (two) {
                    play2pop(*row, *column, plain1.pool, plain2.pool, table);
                } else {
                    play1pop(*row, *column, plain1.pool, table);
                }
            }
            if (two) {
                breed2pop(plain1, plain2, s, plainrandom);
            } else {
                breed1pop(plain1, s, plainrandom);
            }
            ASSERT_EQ(pop1.count, plain1.count) << "turn " << turn;
            ASSERT_EQ(pop1.pool, plain1.pool) << "turn " << turn;
            // In a one-population run plain2 keeps its starting state, so these two comparisons
            // check that the run leaves population 2 alone.
            ASSERT_EQ(pop2.count, plain2.count) << "turn " << turn;
            ASSERT_EQ(pop2.pool, plain2.pool) << "turn " << turn;
        });
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace tussle
