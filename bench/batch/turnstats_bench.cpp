// What adding runs' per-turn records to the chart's statistics costs, per
// run, turn and strategy added: records of real runs, added as the runner
// adds a block of them.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/largest.h"
#include "experiment/runner.h"
#include "experiment/turnstats.h"
#include "sim/inplay.h"

using benchsettings::largest;

namespace {

using namespace tussle;
using namespace tussle::experiment;

void BM_TurnStatsAdd(benchmark::State& state) {
    const SimulationSettings s = largest();
    const std::vector<Strategy> strategies = strategiesinplay(s);
    const auto runs = static_cast<std::size_t>(state.range(0));
    const std::size_t width = strategies.size() + 1;
    // In tiles of turns, each tile's runs side by side, as the runner keeps a block.
    const RecordPlace place = RecordPlace::of(width, runs);
    std::vector<TurnRecord> records(runs * RecordPlace::perrun(width, s.turns));
    for (std::size_t r = 0; r < runs; ++r) {
        simulaterun(s, 0, static_cast<long long>(r), r + 1, nullptr, records.data() + r * place.runapart,
                    strategies, place);
    }
    TurnStats stats(strategies, s.turns);
    for (auto _ : state) {
        for (int from = 1; from <= s.turns; from += 8) stats.add(records.data(), place, runs, from, from + 8);
        benchmark::DoNotOptimize(stats.at(s.turns, 0));
    }
    state.counters["ns/update"] =
        benchmark::Counter(static_cast<double>(runs * strategies.size()) * s.turns * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_TurnStatsAdd)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
