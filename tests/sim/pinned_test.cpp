// Final counts of a few seeded runs, recorded once for the seeded stream they
// come from: a change to the engine that alters the seeded stream, or the
// order in which the rules take their numbers, shows here, and is a new
// stream version, which outputs name.
#include <gtest/gtest.h>

#include <string>

#include "runsettings.h"
#include "sim/run.h"
#include "sim/summary.h"

namespace tussle {

namespace {

using runsettings::deathzero;
using runsettings::everystrategy;

struct PinnedRun {
    std::string name;
    SimulationSettings settings;
    std::uint64_t seed;
    Counts final1;
    Counts final2;
};

void PrintTo(const PinnedRun& c, std::ostream* os) { *os << c.name; }

SimulationSettings lonehawk() {
    SimulationSettings s;
    s.mode = PopulationMode::TwoPopulations;
    s.initialcount = {{{1, 0, 0, 0}, {0, 3, 0, 0}}};
    s.turns = 500;
    s.mutationrate = 1;
    s.deaththreshold = -30;
    return s;
}

static_assert(SeededRandom::streamversion == 2, "the counts below are stream 2's");

class Pinned : public ::testing::TestWithParam<PinnedRun> {};

TEST_P(Pinned, FinalCountsAsRecorded) {
    const PinnedRun& c = GetParam();
    SeededRandom random(c.seed);
    int observed = 0;
    const RunOutcome outcome = runturns(
        c.settings, random, [&](int turn, const Counts&, const Counts&) { EXPECT_EQ(turn, ++observed); });
    EXPECT_EQ(observed, c.settings.turns);
    EXPECT_EQ(outcome.final[0], c.final1);
    EXPECT_EQ(outcome.final[1], c.final2);
}

INSTANTIATE_TEST_SUITE_P(
    SeededRuns, Pinned,
    ::testing::Values(
        PinnedRun{"DefaultsSeed1", SimulationSettings{}, 1, {72, 60, 0, 0}, {50, 50, 0, 0}},
        PinnedRun{"DefaultsSeed42", SimulationSettings{}, 42, {67, 58, 0, 0}, {50, 50, 0, 0}},
        PinnedRun{"EveryStrategySeed7", everystrategy(), 7, {136, 85, 205, 141}, {147, 84, 213, 163}},
        PinnedRun{"EveryStrategySeed2026", everystrategy(), 2026, {143, 86, 195, 145}, {130, 82, 196, 153}},
        PinnedRun{"DeathZeroSeed3", deathzero(), 3, {0, 113, 1388, 0}, {0, 0, 0, 0}},
        PinnedRun{"LoneHawkSeed11", lonehawk(), 11, {250, 1, 0, 0}, {0, 3, 0, 0}}),
    [](const auto& info) { return info.param.name; });

// Stream 1, kept to check files made with it, still gives the runs that
// earlier versions made.
class PinnedStream1 : public ::testing::TestWithParam<PinnedRun> {};

TEST_P(PinnedStream1, FinalCountsAsRecorded) {
    const PinnedRun& c = GetParam();
    SeededRandomStream1 random(c.seed);
    const RunOutcome outcome = runturns(c.settings, random);
    EXPECT_EQ(outcome.final[0], c.final1);
    EXPECT_EQ(outcome.final[1], c.final2);
}

INSTANTIATE_TEST_SUITE_P(
    SeededRuns, PinnedStream1,
    ::testing::Values(
        PinnedRun{"DefaultsSeed1", SimulationSettings{}, 1, {78, 60, 0, 0}, {50, 50, 0, 0}},
        PinnedRun{"DefaultsSeed42", SimulationSettings{}, 42, {71, 62, 0, 0}, {50, 50, 0, 0}},
        PinnedRun{"EveryStrategySeed7", everystrategy(), 7, {98, 86, 179, 160}, {140, 82, 202, 172}},
        PinnedRun{"EveryStrategySeed2026", everystrategy(), 2026, {124, 84, 203, 156}, {165, 85, 209, 166}},
        PinnedRun{"DeathZeroSeed3", deathzero(), 3, {0, 80, 1430, 0}, {0, 0, 0, 0}},
        PinnedRun{"LoneHawkSeed11", lonehawk(), 11, {246, 1, 3, 0}, {0, 3, 0, 0}}),
    [](const auto& info) { return info.param.name; });

// The run's own summary texts agree with the numbers of the same seeded run.
TEST(Pinned, SummaryNumbersOfTheSameRun) {
    SeededRandom a(2026);
    const SummaryNumbers n = summarynumbers(runturns(everystrategy(), a));
    EXPECT_EQ(n.share[0].num, 143 + 130);
    EXPECT_EQ(n.share[0].den, 143 + 86 + 195 + 145 + 130 + 82 + 196 + 153);
    EXPECT_EQ(n.growth1.num, 143 + 86 + 195 + 145 - 200);
    ASSERT_TRUE(n.growth2.has_value());
    EXPECT_EQ(n.growth2->den, 130 + 82 + 196 + 153);

    SeededRandom b(2026);
    const RunResult r = runsimulation(everystrategy(), b);
    EXPECT_EQ(r.summary.hawkshare, "24.16%");  // 273 / 1130
}

}  // namespace
}  // namespace tussle
