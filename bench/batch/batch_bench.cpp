// 10,000 runs of 3000 turns, two populations, every strategy, mutation 1, on
// one thread and on every core. Peak memory: bench/batch/peakmemory.
#include <benchmark/benchmark.h>

#include <thread>

#include "batch/runner.h"
#include "batch/theory.h"

namespace {

using namespace tussle;
using namespace tussle::batch;

SimulationSettings largest() {
    SimulationSettings s;
    s.turns = 3000;
    s.mode = PopulationMode::TwoPopulations;
    s.bullyon = s.retaliatoron = true;
    s.mutationrate = 1.0;
    s.initialcount = {{{50, 50, 50, 50}, {50, 50, 50, 50}}};
    return s;
}

int threadsof(const benchmark::State& state) {
    return state.range(0) == 0 ? static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))
                               : static_cast<int>(state.range(0));
}

// The default output: one summary record per run.
void BM_Batch10000(benchmark::State& state) {
    const BatchPlan plan{largest(), 0, 10000, 1, threadsof(state), false};
    for (auto _ : state) {
        long long lines = 0;
        runbatch(
            plan, [&](const std::vector<RunRecord>& wave) { lines += static_cast<long long>(wave.size()); },
            nullptr, nullptr);
        benchmark::DoNotOptimize(lines);
    }
    state.counters["threads"] = threadsof(state);
    state.counters["runs/s"] =
        benchmark::Counter(10000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// With the chart's per-turn aggregates as well.
void BM_Batch10000Chart(benchmark::State& state) {
    const BatchPlan plan{largest(), 0, 10000, 1, threadsof(state), false};
    for (auto _ : state) {
        ShareAggregate shares(strategiesinplay(plan.settings), plan.settings.turns);
        runbatch(
            plan, [](const std::vector<RunRecord>&) {}, &shares, nullptr);
        benchmark::DoNotOptimize(shares.bands());
    }
    state.counters["threads"] = threadsof(state);
}

}  // namespace

// Argument 0 means every core.
BENCHMARK(BM_Batch10000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Batch10000Chart)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
