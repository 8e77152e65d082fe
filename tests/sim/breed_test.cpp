// The breeding pass: thresholds, the order of the tests and the numbers each
// mutation draw takes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scripted_random.h"
#include "sim/breed.h"

namespace tussle {
namespace {

using S = Strategy;
using scripted::ScriptedRandom;

// Gives the next single-precision number towards 0, so a test can stand directly beside a bound.
// At 0 it gives 0 again, as nothing lies between.
float below(float x) { return std::nextafter(x, 0.0f); }

// Returns a reference, so that a test sets up and reads one strategy's count by the same call. The
// array's order is Hawk, Dove, Bully, Retaliator, which is also the order of the numbers in the
// Counts and Pools literals below.
std::int32_t& countof(PopulationState& p, S s) { return p.count[static_cast<std::size_t>(slot(s))]; }
std::int16_t& poolof(PopulationState& p, S s) { return p.pool[static_cast<std::size_t>(slot(s))]; }

SimulationSettings rules(int reproduction, int death, double rate) {
    SimulationSettings s;
    s.reproductionthreshold = reproduction;
    s.deaththreshold = death;
    s.mutationrate = rate;
    return s;
}

// --- Thresholds, one strategy at a time --------------------------------------

struct ThresholdCase {
    // Also becomes the last part of the test's name, so it must be unique within the suite and
    // hold only letters, digits and underscores.
    const char* name;
    S strategy;
    std::int16_t count;
    std::int16_t pool;
    int reproduction;
    int death;
    std::int16_t countafter;
    std::int16_t poolafter;
    std::size_t numbers;  // one per birth, no mutation at rate 0
};

class Threshold : public ::testing::TestWithParam<ThresholdCase> {};

// Only one strategy has members, so a change in any other count shows up in the total. The script
// holds just as many numbers as the case expects births.
TEST_P(Threshold, BirthAndDeathTests) {
    const ThresholdCase& c = GetParam();
    PopulationState pop;
    countof(pop, c.strategy) = c.count;
    poolof(pop, c.strategy) = c.pool;
    // Zeros are the strictest script here: a mutation needs a number strictly below the chance,
    // and at rate 0 even 0.0 is not below it.
    ScriptedRandom random(std::vector<float>(c.numbers, 0.0f));
    breed1pop(pop, rules(c.reproduction, c.death, 0.0), random);
    EXPECT_EQ(countof(pop, c.strategy), c.countafter);
    EXPECT_EQ(poolof(pop, c.strategy), c.poolafter);
    EXPECT_EQ(random.taken(), c.numbers);
    EXPECT_EQ(total(pop), c.countafter) << "no other strategy may change";
}

// A pool equal to a threshold already passes the test, for births and deaths alike. A birth
// empties the pool and happens once per pass: BullyExcessIsLost has a pool of 50 at a threshold of
// 10, yet goes from 10 to 11 members, not 15. The death test then sees the emptied pool. In
// ZeroDeath_HawkBirthUndone the count goes 10, 11, 10, because the new pool of 0 meets the death
// threshold of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Threshold,
    ::testing::Values(ThresholdCase{"HawkExactlyAtThreshold", S::Hawk, 10, 100, 100, -100, 11, 0, 1},
                      ThresholdCase{"HawkJustBelowThreshold", S::Hawk, 10, 95, 100, -100, 10, 95, 0},
                      ThresholdCase{"BullyExcessIsLost", S::Bully, 10, 50, 10, -100, 11, 0, 1},
                      ThresholdCase{"DoveAtLargestThreshold", S::Dove, 3, 200, 200, -100, 4, 0, 1},
                      ThresholdCase{"DoveBelowLargestThreshold", S::Dove, 3, 190, 200, -100, 3, 190, 0},
                      ThresholdCase{"RetaliatorAtThreshold", S::Retaliator, 0, 30, 30, -100, 1, 0, 1},
                      ThresholdCase{"HawkFarAboveThreshold", S::Hawk, 1, 240, 200, -200, 2, 0, 1},
                      ThresholdCase{"HawkExactlyAtDeath", S::Hawk, 10, -100, 100, -100, 9, 0, 0},
                      ThresholdCase{"HawkAboveDeath", S::Hawk, 10, -75, 100, -100, 10, -75, 0},
                      ThresholdCase{"HawkBelowDeath", S::Hawk, 10, -120, 100, -100, 9, 0, 0},
                      ThresholdCase{"RetaliatorExactlyAtDeath", S::Retaliator, 4, -100, 100, -100, 3, 0, 0},
                      ThresholdCase{"RetaliatorAboveDeath", S::Retaliator, 4, -95, 100, -100, 4, -95, 0},
                      ThresholdCase{"HawkAtLowestDeath", S::Hawk, 2, -200, 100, -200, 1, 0, 0},
                      ThresholdCase{"DoveHasNoDeathTest", S::Dove, 5, 0, 100, 0, 5, 0, 0},
                      ThresholdCase{"BullyHasNoDeathTest", S::Bully, 5, 0, 100, 0, 5, 0, 0},
                      // A death threshold of 0: a pool of 0 is a death, a birth is undone at once.
                      ThresholdCase{"ZeroDeath_HawkBirthUndone", S::Hawk, 10, 100, 100, 0, 10, 0, 1},
                      ThresholdCase{"ZeroDeath_RetaliatorBirthUndone", S::Retaliator, 7, 50, 50, 0, 7, 0, 1},
                      ThresholdCase{"ZeroDeath_HawkPoolZero", S::Hawk, 10, 0, 100, 0, 9, 0, 0},
                      ThresholdCase{"ZeroDeath_HawkPositivePool", S::Hawk, 10, 5, 100, 0, 10, 5, 0},
                      ThresholdCase{"ZeroDeath_LastHawkDies", S::Hawk, 1, -25, 100, 0, 0, 0, 0},
                      ThresholdCase{"ZeroDeath_NoHawksStayNone", S::Hawk, 0, 0, 100, 0, 0, 0, 0},
                      ThresholdCase{"ZeroDeath_NoRetaliatorsStayNone", S::Retaliator, 0, 0, 100, 0, 0, 0, 0},
                      ThresholdCase{"NegativeDeath_PoolZeroSurvives", S::Hawk, 10, 0, 100, -10, 10, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// With a death threshold of 0 the empty pools meet the death test in every pass, so only a check
// for members keeps the Hawk and Retaliator counts from falling below 0. Five passes would let a
// slip add up.
TEST(Threshold, StrategyWithoutMembersNeverGoesNegative) {
    const SimulationSettings s = rules(100, 0, 0.0);
    PopulationState pop1;
    PopulationState pop2;
    ScriptedRandom random;
    for (int pass = 0; pass < 5; ++pass) {
        breed1pop(pop1, s, random);
        breed2pop(pop1, pop2, s, random);
    }
    EXPECT_EQ(pop1.count, (Counts{0, 0, 0, 0}));
    EXPECT_EQ(pop1.pool, (Pools{0, 0, 0, 0}));
    EXPECT_EQ(pop2.count, (Counts{0, 0, 0, 0}));
    EXPECT_EQ(pop2.pool, (Pools{0, 0, 0, 0}));
    EXPECT_EQ(random.taken(), 0u);
}

// The death test takes one member off the count, whatever the birth added. The Hawks go 10, 11 by
// birth, 12 by the mutant and 11 by the death. In population 2 the mutant is a Dove, so the
// Retaliators go 4, 5, 4 and the Dove stays.
TEST(Threshold, ZeroDeathKeepsTheMutantOfAnUndoneBirth) {
    PopulationState pop;
    countof(pop, S::Hawk) = 10;
    poolof(pop, S::Hawk) = 100;
    ScriptedRandom random({0.0f, 0.3f});  // a mutation, and it is a Hawk
    breed1pop(pop, rules(100, 0, 1.0), random);
    EXPECT_EQ(countof(pop, S::Hawk), 11);
    EXPECT_EQ(poolof(pop, S::Hawk), 0);

    PopulationState pop2;
    countof(pop2, S::Retaliator) = 4;
    poolof(pop2, S::Retaliator) = 100;
    PopulationState pop1;
    ScriptedRandom random2({0.0f, 0.1f});  // a Dove mutant in population 2
    breed2pop(pop1, pop2, rules(100, 0, 1.0), random2);
    EXPECT_EQ(pop2.count, (Counts{0, 1, 0, 4}));
    EXPECT_EQ(pop2.pool, (Pools{0, 0, 0, 0}));
    EXPECT_EQ(pop1.count, (Counts{0, 0, 0, 0}));
}

// --- The order of the births --------------------------------------------------

// Records which count had just grown when each number was drawn: with a
// mutation rate of 0 every birth draws exactly one number, straight after
// raising its count.
class BirthLog {
public:
    // Takes the starting counts, so it must be built after the populations are filled and before
    // the pass. It keeps references to both and puts its own address into the callback, so all of
    // them must stay in place while numbers are drawn.
    BirthLog(ScriptedRandom& random, PopulationState& pop1, PopulationState& pop2)
        : pop1_(pop1), pop2_(pop2), last1_(pop1.count), last2_(pop2.count) {
        random.onnext = [this](std::size_t) { note(); };
    }
    const std::vector<std::string>& births() const { return births_; }

private:
    // Compares the counts with those at the previous draw. An entry is stored even when nothing
    // grew, and two growths between draws would run together in one entry, so either mistake
    // spoils the comparison with the expected births.
    void note() {
        std::string entry;
        for (S s : codeorder) {
            const auto i = static_cast<std::size_t>(slot(s));
            if (pop1_.count[i] > last1_[i]) entry += "1 " + std::string(strategyname(s));
            if (pop2_.count[i] > last2_[i]) entry += "2 " + std::string(strategyname(s));
        }
        births_.push_back(entry);
        last1_ = pop1_.count;
        last2_ = pop2_.count;
    }
    PopulationState& pop1_;
    PopulationState& pop2_;
    Counts last1_;
    Counts last2_;
    std::vector<std::string> births_;
};

struct OrderCase {
    const char* name;
    Pools pool1;
    Pools pool2;
    bool twopopulations;
    // Its length also sets how many numbers the test scripts.
    std::vector<std::string> births;
};

class BirthOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(BirthOrder, BirthsDrawInPassOrder) {
    const OrderCase& c = GetParam();
    PopulationState pop1{{5, 5, 5, 5}, c.pool1};
    PopulationState pop2{{5, 5, 5, 5}, c.pool2};
    ScriptedRandom random(std::vector<float>(c.births.size(), 0.5f));
    BirthLog log(random, pop1, pop2);
    // A death threshold of -200 is out of reach of the pools used here, 0 and 100, so no death
    // disturbs the counts that the log compares.
    const SimulationSettings s = rules(100, -200, 0.0);
    if (c.twopopulations) {
        breed2pop(pop1, pop2, s, random);
    } else {
        breed1pop(pop1, s, random);
    }
    EXPECT_EQ(log.births(), c.births);
}

// Every pool exactly at the reproduction threshold of 100 that the tests use with it, so each
// strategy has one birth.
constexpr Pools all{100, 100, 100, 100};
constexpr Pools none{0, 0, 0, 0};

// The pass goes strategy by strategy, Dove, Bully, Hawk, Retaliator, and within each one
// population 1 comes before population 2. TwoPopCrossed tells this from a pass that finishes
// population 1 first: such a pass would begin with "1 Hawk" instead of "2 Dove".
INSTANTIATE_TEST_SUITE_P(
    Cases, BirthOrder,
    ::testing::Values(
        OrderCase{"OnePopAll", all, none, false, {"1 Dove", "1 Bully", "1 Hawk", "1 Retaliator"}},
        OrderCase{"OnePopHawkDove", {100, 100, 0, 0}, none, false, {"1 Dove", "1 Hawk"}},
        OrderCase{"OnePopHawkRetaliator", {100, 0, 0, 100}, none, false, {"1 Hawk", "1 Retaliator"}},
        OrderCase{"OnePopBullyHawk", {100, 0, 100, 0}, none, false, {"1 Bully", "1 Hawk"}},
        OrderCase{"OnePopNone", none, all, false, {}},
        OrderCase{
            "TwoPopAll",
            all,
            all,
            true,
            {"1 Dove", "2 Dove", "1 Bully", "2 Bully", "1 Hawk", "2 Hawk", "1 Retaliator", "2 Retaliator"}},
        OrderCase{"TwoPopCrossed",
                  {100, 0, 0, 100},
                  {0, 100, 100, 0},
                  true,
                  {"2 Dove", "2 Bully", "1 Hawk", "1 Retaliator"}},
        OrderCase{"TwoPopHawks", {100, 0, 0, 0}, {100, 0, 0, 0}, true, {"1 Hawk", "2 Hawk"}},
        OrderCase{"TwoPopOnlyPop2", none, {100, 100, 0, 0}, true, {"2 Dove", "2 Hawk"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each death test runs straight after its strategy's birth test, before the
// next birth draws.
TEST(BirthOrder, DeathTestFollowsItsBirthTest) {
    const SimulationSettings s = rules(100, 0, 0.0);
    {
        PopulationState pop1{{5, 0, 0, 5}, {100, 0, 0, 100}};
        PopulationState pop2;
        ScriptedRandom random({0.5f, 0.5f});
        std::vector<Counts> seen;
        random.onnext = [&](std::size_t) { seen.push_back(pop1.count); };
        breed1pop(pop1, s, random);
        // The Hawks are back at 5 when the Retaliator's birth draws. Were the deaths tested after
        // all births, the second entry would be {6, 0, 0, 6}; the final counts alone could not
        // show the difference.
        EXPECT_EQ(seen, (std::vector<Counts>{{6, 0, 0, 5}, {5, 0, 0, 6}}));
        EXPECT_EQ(pop1.count, (Counts{5, 0, 0, 5}));
    }
    {
        PopulationState pop1{{5, 0, 0, 5}, {100, 0, 0, 100}};
        PopulationState pop2{{5, 0, 0, 5}, {100, 0, 0, 100}};
        ScriptedRandom random(std::vector<float>(4, 0.5f));
        std::vector<std::pair<Counts, Counts>> seen;
        random.onnext = [&](std::size_t) { seen.emplace_back(pop1.count, pop2.count); };
        breed2pop(pop1, pop2, s, random);
        // Each pair holds the counts of population 1 and population 2 at one draw. Population 1's
        // Hawk death is done before population 2's Hawk birth, so no entry shows two raised
        // counts.
        const std::vector<std::pair<Counts, Counts>> expected{{{6, 0, 0, 5}, {5, 0, 0, 5}},
                                                              {{5, 0, 0, 5}, {6, 0, 0, 5}},
                                                              {{5, 0, 0, 6}, {5, 0, 0, 5}},
                                                              {{5, 0, 0, 5}, {5, 0, 0, 6}}};
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(pop1.count, (Counts{5, 0, 0, 5}));
        EXPECT_EQ(pop2.count, (Counts{5, 0, 0, 5}));
    }
}

// --- The numbers the mutation draws take ---------------------------------------

TEST(MutationNumbers, DoveDrawsBeforeHawkInOnePopulation) {
    PopulationState pop{{5, 5, 0, 0}, {100, 100, 0, 0}};
    ScriptedRandom random({0.0f, 0.8f, 0.9f});  // Dove: mutation, a Retaliator; Hawk: none
    std::vector<Counts> seen;
    random.onnext = [&](std::size_t) { seen.push_back(pop.count); };
    breed1pop(pop, rules(100, -100, 1.0), random);
    // The second entry equals the first because the mutant joins only after the number for its
    // kind is drawn. The third shows the Retaliator already present when the Hawk's birth draws.
    EXPECT_EQ(seen, (std::vector<Counts>{{5, 6, 0, 0}, {5, 6, 0, 0}, {6, 6, 0, 1}}));
    EXPECT_EQ(pop.count, (Counts{6, 6, 0, 1}));
    EXPECT_EQ(random.remaining(), 0u);
}

TEST(MutationNumbers, Population1DoveDrawsBeforePopulation2Dove) {
    PopulationState pop1{{0, 5, 0, 0}, {0, 100, 0, 0}};
    PopulationState pop2{{0, 5, 0, 0}, {0, 100, 0, 0}};
    // Population 1's birth: a Dove mutant; population 2's birth: a Hawk mutant.
    ScriptedRandom random({0.0f, 0.1f, 0.0f, 0.3f});
    // Population 1 has 5 Doves, one birth and one Dove mutant, which makes 7. If population 2 drew
    // first, it would get the Dove mutant and the two results would trade places.
    breed2pop(pop1, pop2, rules(100, -100, 1.0), random);
    EXPECT_EQ(pop1.count, (Counts{0, 7, 0, 0}));
    EXPECT_EQ(pop2.count, (Counts{1, 6, 0, 0}));
    EXPECT_EQ(random.remaining(), 0u);
}

TEST(MutationNumbers, OneNumberPerBirthTwoWithAMutation) {
    PopulationState pop{{5, 5, 5, 5}, all};
    // Dove: none; Bully: a Bully mutant; Hawk: none; Retaliator: a Retaliator mutant.
    ScriptedRandom random({0.5f, 0.0f, 0.6f, 0.5f, 0.005f, 0.9f});
    breed1pop(pop, rules(100, -100, 1.0), random);
    EXPECT_EQ(pop.count, (Counts{6, 6, 7, 7}));
    EXPECT_EQ(pop.pool, none);
    // Four births take one number each, and the two mutations one more each.
    EXPECT_EQ(random.taken(), 6u);
    EXPECT_EQ(random.reseeds(), 0) << "only the run re-seeds";
}

TEST(MutationNumbers, RateZeroStillTakesOneNumberPerBirth) {
    PopulationState pop1{{5, 5, 5, 5}, all};
    PopulationState pop2{{5, 5, 5, 5}, all};
    // Eight births, four strategies in two populations. The draw must stay even where it can
    // change nothing, or the later numbers of a run would shift.
    ScriptedRandom random(std::vector<float>(8, 0.0f));
    breed2pop(pop1, pop2, rules(100, -100, 0.0), random);
    EXPECT_EQ(pop1.count, (Counts{6, 6, 6, 6}));
    EXPECT_EQ(pop2.count, (Counts{6, 6, 6, 6}));
    EXPECT_EQ(random.taken(), 8u);
}

struct QuarterCase {
    float y;
    S mutant;
};

class MutantQuarter : public ::testing::TestWithParam<QuarterCase> {};

TEST_P(MutantQuarter, BoundaryBelongsToTheUpperQuarter) {
    const QuarterCase& c = GetParam();
    const SimulationSettings s = rules(100, -100, 1.0);
    // Starts every count at 1, so that a mutant replacing a member, or landing in the wrong slot,
    // would show.
    Counts expected{1, 1, 1, 1};
    ++expected[static_cast<std::size_t>(slot(c.mutant))];

    Counts count1{1, 1, 1, 1};
    // The first number, 0.0, forces the mutation at a chance of 0.01; the second picks the
    // mutant's kind.
    ScriptedRandom random1({0.0f, c.y});
    mutatepop1(count1, s, random1);
    EXPECT_EQ(count1, expected);

    Counts count2{1, 1, 1, 1};
    ScriptedRandom random2({0.0f, c.y});
    mutatepop2(count2, s, random2);
    EXPECT_EQ(count2, expected);
}

// The quarters run Dove, Hawk, Bully, Retaliator, which is not the order of the births. Each is
// tested at its lower bound and just below its upper one.
INSTANTIATE_TEST_SUITE_P(Quarters, MutantQuarter,
                         ::testing::Values(QuarterCase{0.0f, S::Dove}, QuarterCase{below(0.25f), S::Dove},
                                           QuarterCase{0.25f, S::Hawk}, QuarterCase{below(0.5f), S::Hawk},
                                           QuarterCase{0.5f, S::Bully}, QuarterCase{below(0.75f), S::Bully},
                                           QuarterCase{0.75f, S::Retaliator},
                                           QuarterCase{below(1.0f), S::Retaliator}),
                         [](const auto& info) {
                             // The index keeps the names unique, since each strategy appears
                             // twice.
                             return "Y" + std::to_string(info.index) + "_" +
                                    std::string(strategyname(info.param.mutant));
                         });

// The chance is rate / 100 rounded to single precision, and x is compared with
// that single-precision value.
TEST(MutationChance, SinglePrecisionBoundary) {
    for (int k = 0; k < mutationsteps; ++k) {
        const double rate = mutationrateat(k);
        const SimulationSettings s = rules(100, -100, rate);
        // Divides in double precision and rounds once at the end; a division in single precision
        // could give a neighbouring value.
        const float chance = static_cast<float>(rate / 100.0);
        EXPECT_EQ(mutationchance(s), chance) << "rate " << rate;

        Counts atchance{0, 0, 0, 0};
        // One number is enough, as a draw without a mutation asks for no kind. This local name
        // hides the pools constant above.
        ScriptedRandom none({chance});
        mutatepop1(atchance, s, none);
        EXPECT_EQ(total(atchance), 0) << "x equal to the chance, rate " << rate;
        EXPECT_EQ(none.taken(), 1u);

        // The first rate is left out because a chance of 0 has no number below it to draw.
        if (k == 0) continue;
        Counts justbelow{0, 0, 0, 0};
        // The 0.5 lies in the third quarter, so the mutant is a Bully, the third count.
        ScriptedRandom one({below(chance), 0.5f});
        mutatepop1(justbelow, s, one);
        EXPECT_EQ(justbelow, (Counts{0, 0, 1, 0})) << "x just below the chance, rate " << rate;
        EXPECT_EQ(one.taken(), 2u);
    }
}

// At a rate of 1 the single-precision chance lies below 0.01: a number equal to
// it is no mutation, although it is below 0.01 in double precision.
TEST(MutationChance, RateOneComparesInSinglePrecision) {
    const SimulationSettings s = rules(100, -100, 1.0);
    // The test depends on this: only where the rounded 0.01 lies below the double one do the two
    // ways of comparing differ for the first number.
    ASSERT_LT(static_cast<double>(0.01f), 0.01);
    Counts count{0, 0, 0, 0};
    // The first call takes one number and the second takes two. A comparison in double precision
    // would make the first call a mutation, with the second number as its kind.
    ScriptedRandom random({0.01f, below(0.01f), 0.5f});
    mutatepop1(count, s, random);
    EXPECT_EQ(total(count), 0);
    mutatepop1(count, s, random);
    EXPECT_EQ(count, (Counts{0, 0, 1, 0}));
}

}  // namespace
}  // namespace tussle
