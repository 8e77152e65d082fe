// The numbers a chart and --per-turn draw from, pinned bit for bit: the
// bands and means of each population, over both, and the distance of the
// two populations' mixes, for small batches with every strategy. Faster
// ways of adding the runs must give the same bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "collect.h"
#include "experiment/runner.h"

namespace tussle::experiment {
namespace {

// FNV-1a over the bits of each number, in order.
class Digest {
public:
    void add(const std::vector<double>& values) {
        for (const double v : values) {
            const auto bits = std::bit_cast<std::uint64_t>(v);
            for (int b = 0; b < 64; b += 8) {
                hash_ ^= (bits >> b) & 0xff;
                hash_ *= 0x100000001b3ULL;
            }
        }
    }
    void add(const ShareBands& b) {
        add(b.mean);
        add(b.low);
        add(b.high);
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

SimulationSettings everystrategy(PopulationMode mode, int turns) {
    SimulationSettings s;
    s.mode = mode;
    s.turns = turns;
    s.bullyon = s.retaliatoron = true;
    s.mutationrate = 1.0;
    s.initialcount = {{{30, 40, 20, 10}, {10, 20, 30, 40}}};
    return s;
}

struct Case {
    const char* name;
    std::vector<PopulationMode> modes;  // a sweep over the mode where more than one
    bool perpopulation;
    bool pooled;
    int turns;
    long long runs;
    // Of each point in turn: its bands over both, each population's, the distance.
    std::uint64_t digest;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::uint64_t digestof(const Case& c, int threads) {
    BatchPlan plan = collecting::planof(everystrategy(c.modes.front(), c.turns), c.runs, 2024, threads);
    if (c.modes.size() > 1) {
        Axis axis;
        axis.field = Field::Mode;
        for (const PopulationMode m : c.modes)
            axis.values.push_back(m == PopulationMode::TwoPopulations ? 2 : 1);
        plan.sweep.axes.push_back(axis);
    }
    plan.turnshares = {Strategy::Hawk, Strategy::Dove, Strategy::Bully, Strategy::Retaliator};
    plan.perpopulation = c.perpopulation;
    plan.pooled = c.pooled;
    plan.turnspread = c.pooled;  // as for --per-turn; a chart draws no deviation
    const collecting::Collected got = collecting::collect(plan);
    const auto twos = std::count(c.modes.begin(), c.modes.end(), PopulationMode::TwoPopulations);
    EXPECT_EQ(got.distance.size(), c.perpopulation ? static_cast<std::size_t>(twos) : 0u);
    EXPECT_EQ(got.bands.size(), c.modes.size() - (c.pooled ? 0 : static_cast<std::size_t>(twos)));
    Digest d;
    for (long long p = 0; p < static_cast<long long>(c.modes.size()); ++p) {
        if (got.bands.count(p)) d.add(got.bands.at(p));
        if (got.populations.count(p)) {
            d.add(got.populations.at(p)[0]);
            d.add(got.populations.at(p)[1]);
        }
        if (got.distance.count(p)) d.add(got.distance.at(p));
    }
    return d.value();
}

class ChartNumbers : public ::testing::TestWithParam<Case> {};

TEST_P(ChartNumbers, AreTheSameBits) {
    const Case& c = GetParam();
    for (const int threads : {1, 4}) {
        // The same bits with the processor's vector instructions and without.
        useturnvectors(threads == 1);
        char hex[32];
        std::snprintf(hex, sizeof hex, "0x%016llx", static_cast<unsigned long long>(digestof(c, threads)));
        char want[32];
        std::snprintf(want, sizeof want, "0x%016llx", static_cast<unsigned long long>(c.digest));
        EXPECT_EQ(std::string(hex), std::string(want)) << threads << " threads";
    }
    useturnvectors(true);
}

constexpr auto one = PopulationMode::OnePopulation, two = PopulationMode::TwoPopulations;

INSTANTIATE_TEST_SUITE_P(
    , ChartNumbers,
    ::testing::Values(Case{"TwoPopulationsChart", {two}, true, false, 250, 70, 0xfee044abdb0ecb22ULL},
                      Case{"TwoPopulationsPerTurn", {two}, true, true, 250, 70, 0x587512525c61ff42ULL},
                      Case{"OnePopulation", {one}, false, true, 300, 90, 0xe7e3dc4f67881454ULL},
                      Case{"SweepOverTheMode", {one, two}, true, false, 200, 45, 0x0d3d37864e403a17ULL}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace tussle::experiment
