// The random sources: the mapping to [0, 1), re-seeding from a clock, and
// reproducible seeded runs.
#include <gtest/gtest.h>

#include <pcg_random.hpp>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "sim/run.h"

namespace tussle {
namespace {

struct UnitCase {
    std::uint32_t bits;
    float value;
};

class UnitFloat : public ::testing::TestWithParam<UnitCase> {};

TEST_P(UnitFloat, TopBitsScaledIntoUnitInterval) { EXPECT_EQ(unitfloat(GetParam().bits), GetParam().value); }

INSTANTIATE_TEST_SUITE_P(Cases, UnitFloat,
                         ::testing::Values(UnitCase{0u, 0.0f}, UnitCase{0xFFu, 0.0f},
                                           UnitCase{0x100u, 0x1p-24f}, UnitCase{0x80000000u, 0.5f},
                                           UnitCase{0x40000000u, 0.25f},
                                           UnitCase{0xFFFFFFFFu, 1.0f - 0x1p-24f}),
                         [](const auto& info) { return "Bits" + std::to_string(info.param.bits); });

TEST(UnitFloat, NeverOne) {
    static_assert(unitfloat(0xFFFFFFFFu) < 1.0f);
    EXPECT_LT(unitfloat(0xFFFFFFFFu), 1.0f);
}

template <typename Source>
std::vector<float> take(Source& random, int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(random.next());
    return out;
}

// A clock far coarser than the turns: every reading is the same. Each re-seed
// must still start a sequence of its own.
int readings = 0;
std::uint64_t now = 0;

TEST(ClockRandom, ConstantClockStillGivesNewNumbersAfterEachReseed) {
    readings = 0;
    ClockRandom random([]() -> std::uint64_t {
        ++readings;
        return 1234567890;
    });
    std::set<std::vector<float>> sequences;
    constexpr int reseeds = 2000;
    for (int i = 0; i < reseeds; ++i) {
        random.reseed();
        sequences.insert(take(random, 3));
    }
    EXPECT_EQ(sequences.size(), static_cast<std::size_t>(reseeds));
    EXPECT_EQ(readings, reseeds + 1) << "the clock is read at construction and at every re-seed";
}

TEST(ClockRandom, ReadingEntersTheState) {
    now = 5;
    ClockRandom a([] { return now; });
    ClockRandom b([] { return now; });
    a.reseed();
    now = 6;
    b.reseed();
    EXPECT_NE(take(a, 4), take(b, 4));
}

TEST(ClockRandom, SystemClockNumbersInUnitInterval) {
    ClockRandom random;
    double sum = 0;
    constexpr int n = 100000;
    for (int i = 0; i < n; ++i) {
        if (i % 100 == 0) random.reseed();
        const float x = random.next();
        ASSERT_GE(x, 0.0f);
        ASSERT_LT(x, 1.0f);
        sum += x;
    }
    EXPECT_NEAR(sum / n, 0.5, 0.01);
}

// The generator read by position gives pcg32's numbers in pcg32's order,
// however far ahead it is read and however many numbers are skipped.
TEST(LookaheadPcg32, SameNumbersAsPcg32) {
    for (const std::uint64_t stream : {std::uint64_t{0}, std::uint64_t{7}, ~std::uint64_t{0}}) {
        pcg32 plain(12345, stream);
        LookaheadPcg32 ahead(12345, stream);
        pcg32 steps(99);  // how far to look and to skip
        for (int i = 0; i < 2000; ++i) {
            const int look = static_cast<int>(steps(static_cast<std::uint32_t>(LookaheadPcg32::reach)));
            pcg32 later = plain;
            for (int k = 0; k < look; ++k) later();
            ASSERT_EQ(ahead.ahead(look), later()) << "stream " << stream << " step " << i;
            const int skipped = static_cast<int>(steps(3));
            for (int k = 0; k < skipped; ++k) plain();
            ahead.skip(skipped);
            ASSERT_EQ(ahead(), plain()) << "stream " << stream << " step " << i;
        }
    }
    pcg32 plain(42);
    LookaheadPcg32 ahead(42);
    for (int i = 0; i < 40; ++i) ASSERT_EQ(ahead(), plain()) << "default stream, number " << i;
}

// Going on from the running state changes nothing, wherever the generator
// stands: the state a re-seed mixes is the one the next number comes from.
TEST(LookaheadPcg32, RestartFromTheRunningStateKeepsTheNumbers) {
    pcg32 plain(2024, 5);
    LookaheadPcg32 ahead(2024, 5);
    for (int taken = 0; taken < 3 * LookaheadPcg32::reach; ++taken) {
        ahead.restart(ahead.current());
        LookaheadPcg32 restarted = ahead;
        pcg32 later = plain;
        for (int k = 0; k < LookaheadPcg32::reach + 1; ++k) {
            ASSERT_EQ(restarted(), later()) << "after " << taken << " numbers";
        }
        ASSERT_EQ(ahead(), plain());
    }
}

TEST(SeededRandom, SameSeedSameNumbersThroughReseeds) {
    SeededRandom a(99);
    SeededRandom b(99);
    for (int i = 0; i < 50; ++i) {
        a.reseed();
        b.reseed();
        ASSERT_EQ(take(a, 5), take(b, 5));
    }
    SeededRandom c(100);
    EXPECT_NE(take(a, 5), take(c, 5));
}

TEST(SeededRandom, ReseedStartsANewSequence) {
    SeededRandom a(7);
    SeededRandom b(7);
    a.reseed();
    EXPECT_NE(take(a, 4), take(b, 4));
}

// Pins the generator and its mapping: a seed gives the same numbers with every
// compiler and standard library.
TEST(SeededRandom, KnownNumbers) {
    SeededRandom random(2024);
    const std::vector<float> first = take(random, 3);
    random.reseed();
    const std::vector<float> afterreseed = take(random, 2);
    EXPECT_EQ(first, (std::vector<float>{0x1.df278p-4f, 0x1.9a227p-4f, 0x1.82ed2p-3f}));
    EXPECT_EQ(afterreseed, (std::vector<float>{0x1.90a084p-2f, 0x1.7fa14p-5f}));
}

SimulationSettings busy() {
    SimulationSettings s;
    s.mode = PopulationMode::TwoPopulations;
    s.bullyon = s.retaliatoron = true;
    s.initialcount = {{{30, 30, 20, 20}, {10, 40, 30, 20}}};
    s.turns = 500;
    s.reproductionthreshold = 50;
    s.mutationrate = 1.0;
    return s;
}

bool sametable(const ResultsTable& a, const ResultsTable& b) {
    if (a.rows() != b.rows()) return false;
    for (int r = 0; r < a.rows(); ++r) {
        for (int c = 0; c < resultscolumns; ++c) {
            if (a.cell(r, c) != b.cell(r, c)) return false;
        }
    }
    return true;
}

TEST(SeededRandom, SameSeedSameRunDifferentSeedDifferentRun) {
    const SimulationSettings s = busy();
    SeededRandom first(42);
    SeededRandom second(42);
    SeededRandom other(43);
    const RunResult a = runsimulation(s, first);
    const RunResult b = runsimulation(s, second);
    const RunResult c = runsimulation(s, other);
    EXPECT_TRUE(sametable(a.table, b.table));
    EXPECT_EQ(a.summary.hawkshare, b.summary.hawkshare);
    EXPECT_EQ(a.summary.growth1, b.summary.growth1);
    EXPECT_EQ(a.summary.growth2, b.summary.growth2);
    EXPECT_FALSE(sametable(a.table, c.table));
}

// A seeded run of the busiest kind, pinned: the rules and the generator
// together give this summary everywhere.
TEST(SeededRandom, KnownRun) {
    SeededRandom random(42);
    const RunSummary s = runsimulation(busy(), random).summary;
    EXPECT_EQ((std::vector<std::string>{s.hawkshare, s.doveshare, s.bullyshare, s.retaliatorshare, s.growth1,
                                        s.growth2}),
              (std::vector<std::string>{"34.90%", "20.20%", "29.80%", "15.10%", "66.78%", "47.09%"}));
}

}  // namespace
}  // namespace tussle
