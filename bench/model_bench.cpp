// This model's prediction: the expected path and the rest points, for the
// defaults and for the largest settings the window offers.
#include <benchmark/benchmark.h>

#include "sim/expectedpath.h"
#include "sim/restpoint.h"

namespace {

tussle::SimulationSettings defaults3000() {
    tussle::SimulationSettings s;
    s.turns = 3000;
    return s;
}

tussle::SimulationSettings largest() {
    tussle::SimulationSettings s = defaults3000();
    s.mode = tussle::PopulationMode::TwoPopulations;
    s.bullyon = s.retaliatoron = true;
    s.mutationrate = 1.0;
    s.initialcount = {{{50, 50, 50, 50}, {50, 50, 50, 50}}};
    return s;
}

void BM_ExpectedPathDefaults(benchmark::State& state) {
    const tussle::SimulationSettings s = defaults3000();
    for (auto _ : state) benchmark::DoNotOptimize(tussle::expectedpath(s));
    state.SetItemsProcessed(state.iterations() * s.turns);
}
BENCHMARK(BM_ExpectedPathDefaults)->Unit(benchmark::kMillisecond);

void BM_ExpectedPathLargest(benchmark::State& state) {
    const tussle::SimulationSettings s = largest();
    for (auto _ : state) benchmark::DoNotOptimize(tussle::expectedpath(s));
    state.SetItemsProcessed(state.iterations() * s.turns);
}
BENCHMARK(BM_ExpectedPathLargest)->Unit(benchmark::kMillisecond);

// The recursion alone, as --stats, --theory and a sweep's points ask for it:
// the last turn kept.
void BM_ExpectedPathLastTurnDefaults(benchmark::State& state) {
    const tussle::SimulationSettings s = defaults3000();
    for (auto _ : state) benchmark::DoNotOptimize(tussle::expectedpath(s, tussle::lastturnonly));
    state.SetItemsProcessed(state.iterations() * s.turns);
}
BENCHMARK(BM_ExpectedPathLastTurnDefaults)->Unit(benchmark::kMillisecond);

void BM_ExpectedPathLastTurnLargest(benchmark::State& state) {
    const tussle::SimulationSettings s = largest();
    for (auto _ : state) benchmark::DoNotOptimize(tussle::expectedpath(s, tussle::lastturnonly));
    state.SetItemsProcessed(state.iterations() * s.turns);
}
BENCHMARK(BM_ExpectedPathLastTurnLargest)->Unit(benchmark::kMillisecond);

// The first-order path, which leaves out the spread between runs.
void BM_FirstOrderPathDefaults(benchmark::State& state) {
    const tussle::SimulationSettings s = defaults3000();
    for (auto _ : state) benchmark::DoNotOptimize(tussle::firstorderpath(s));
    state.SetItemsProcessed(state.iterations() * s.turns);
}
BENCHMARK(BM_FirstOrderPathDefaults)->Unit(benchmark::kMillisecond);

void BM_FirstOrderPathLargest(benchmark::State& state) {
    const tussle::SimulationSettings s = largest();
    for (auto _ : state) benchmark::DoNotOptimize(tussle::firstorderpath(s));
    state.SetItemsProcessed(state.iterations() * s.turns);
}
BENCHMARK(BM_FirstOrderPathLargest)->Unit(benchmark::kMillisecond);

void BM_RestPointsDefaults(benchmark::State& state) {
    const tussle::SimulationSettings s = defaults3000();
    for (auto _ : state) benchmark::DoNotOptimize(tussle::restpoints(s));
}
BENCHMARK(BM_RestPointsDefaults)->Unit(benchmark::kMillisecond);

// Two populations of all four with mutants: six shares solved at once.
void BM_RestPointsLargest(benchmark::State& state) {
    const tussle::SimulationSettings s = largest();
    for (auto _ : state) benchmark::DoNotOptimize(tussle::restpoints(s));
}
BENCHMARK(BM_RestPointsLargest)->Unit(benchmark::kMillisecond);

}  // namespace
