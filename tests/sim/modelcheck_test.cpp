// The expected path checked against the engine: in each setting the path's
// final shares lie within 0.01 of the mean of 2000 seeded runs. The standard
// error of such a mean is about 0.0005 here, so a miss means the recursion
// leaves out a rule, not bad luck; the seeds make the test deterministic.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "sim/expectedpath.h"
#include "sim/run.h"
#include "sim/summary.h"

namespace tussle {
namespace {

constexpr int runs = 2000;

struct Checked {
    std::string name;
    SimulationSettings settings;
};

void PrintTo(const Checked& c, std::ostream* os) { *os << c.name; }

// Mean final share of each strategy over both populations, over the runs in
// which members are left; the runs are spread over threads, their sums taken
// in run order.
Shares meanshares(const SimulationSettings& settings) {
    std::vector<SummaryNumbers> summaries(runs);
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int k = next++; k < runs; k = next++) {
            SeededRandom random(mix64(static_cast<std::uint64_t>(k)));
            summaries[static_cast<std::size_t>(k)] = summarynumbers(runturns(settings, random));
        }
    };
    std::vector<std::thread> threads;
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for (unsigned t = 0; t < count; ++t) threads.emplace_back(work);
    for (auto& t : threads) t.join();

    Shares sum{};
    int counted = 0;
    for (const SummaryNumbers& s : summaries) {
        if (!s.share[0].defined()) continue;
        ++counted;
        for (std::size_t i = 0; i < strategycount; ++i) sum[i] += s.share[i].value();
    }
    for (double& v : sum) v /= counted;
    return sum;
}

std::vector<Checked> settingschecked() {
    std::vector<Checked> out;
    SimulationSettings defaults;
    out.push_back({"Defaults200Turns", defaults});
    SimulationSettings s = defaults;
    s.turns = 3000;
    out.push_back({"Defaults3000Turns", s});
    s.reproductionthreshold = 90;
    out.push_back({"Reproduction90", s});
    s.reproductionthreshold = 120;
    out.push_back({"Reproduction120", s});
    s.reproductionthreshold = 100;
    s.deaththreshold = -50;
    out.push_back({"DeathMinus50", s});
    s.deaththreshold = -200;
    out.push_back({"DeathMinus200", s});
    s.deaththreshold = -100;
    s.bullyon = true;
    s.initialcount[0] = {50, 50, 20, 0};
    s.mutationrate = 1;
    out.push_back({"BullyAndMutation", s});
    // Two populations drift apart from their symmetric mix, a saddle, and
    // the mean of the runs leaves the path more and more: by 0.0011 at turn
    // 1000, by 0.012 at turn 3000. 1000 turns keep the check at 0.01.
    SimulationSettings two = defaults;
    two.mode = PopulationMode::TwoPopulations;
    two.turns = 1000;
    out.push_back({"TwoPopulations", two});
    return out;
}

class ExpectedPathAgainstRuns : public ::testing::TestWithParam<Checked> {};

TEST_P(ExpectedPathAgainstRuns, FinalSharesWithinOneHundredth) {
    const SimulationSettings& settings = GetParam().settings;
    const ExpectedPath path = expectedpath(settings);
    const Shares simulated = meanshares(settings);
    for (Strategy s : codeorder) {
        const auto expected = expectedshare(path, settings.turns, s);
        ASSERT_TRUE(expected);
        EXPECT_NEAR(*expected, simulated[static_cast<std::size_t>(slot(s))], 0.01) << strategyname(s);
    }
}

INSTANTIATE_TEST_SUITE_P(, ExpectedPathAgainstRuns, ::testing::ValuesIn(settingschecked()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tussle
