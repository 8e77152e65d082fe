#include <benchmark/benchmark.h>

#include "sim/run.h"

static void BM_RunLargest(benchmark::State& state) {
    tussle::SimulationSettings s;
    s.turns = 3000;
    s.mode = tussle::PopulationMode::TwoPopulations;
    s.bullyon = s.retaliatoron = true;
    s.mutationrate = 1.0;
    s.initialcount = {{{50, 50, 50, 50}, {50, 50, 50, 50}}};
    for (auto _ : state) benchmark::DoNotOptimize(tussle::runsimulation(s));
}
BENCHMARK(BM_RunLargest)->Unit(benchmark::kMicrosecond);
