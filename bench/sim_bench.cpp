// The largest run the window offers, and the re-seed alone for comparison.
#include <benchmark/benchmark.h>

#include "sim/run.h"

namespace {

tussle::SimulationSettings largest() {
    tussle::SimulationSettings s;
    s.turns = 3000;
    s.mode = tussle::PopulationMode::TwoPopulations;
    s.bullyon = s.retaliatoron = true;
    s.mutationrate = 1.0;
    s.initialcount = {{{50, 50, 50, 50}, {50, 50, 50, 50}}};
    return s;
}

// As the window runs it: a source re-seeded from the system clock.
void BM_RunLargestClock(benchmark::State& state) {
    const tussle::SimulationSettings s = largest();
    for (auto _ : state) benchmark::DoNotOptimize(tussle::runsimulation(s));
    state.SetItemsProcessed(state.iterations() * s.turns);
}
BENCHMARK(BM_RunLargestClock)->Unit(benchmark::kMicrosecond);

void BM_RunLargestSeeded(benchmark::State& state) {
    const tussle::SimulationSettings s = largest();
    tussle::SeededRandom random(1);
    for (auto _ : state) benchmark::DoNotOptimize(tussle::runsimulation(s, random));
    state.SetItemsProcessed(state.iterations() * s.turns);
}
BENCHMARK(BM_RunLargestSeeded)->Unit(benchmark::kMicrosecond);

// The turns without the table: the rules alone.
void BM_TurnsOnlySeeded(benchmark::State& state) {
    const tussle::SimulationSettings s = largest();
    tussle::SeededRandom random(1);
    for (auto _ : state) {
        tussle::PopulationState pop1 = tussle::startpopulation(s, 1);
        tussle::PopulationState pop2 = tussle::startpopulation(s, 2);
        for (int turn = 1; turn <= s.turns; ++turn) tussle::playturn(pop1, pop2, s, random);
        benchmark::DoNotOptimize(pop1);
        benchmark::DoNotOptimize(pop2);
    }
    state.SetItemsProcessed(state.iterations() * s.turns);
}
BENCHMARK(BM_TurnsOnlySeeded)->Unit(benchmark::kMicrosecond);

// One re-seed, taken once per turn: 3000 of these are what a run spends on it.
void BM_ReseedClock(benchmark::State& state) {
    tussle::ClockRandom random;
    for (auto _ : state) {
        random.reseed();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReseedClock);

void BM_ReseedSeeded(benchmark::State& state) {
    tussle::SeededRandom random(1);
    for (auto _ : state) {
        random.reseed();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReseedSeeded);

void BM_Next(benchmark::State& state) {
    tussle::SeededRandom random(1);
    for (auto _ : state) benchmark::DoNotOptimize(random.next());
}
BENCHMARK(BM_Next);

}  // namespace
