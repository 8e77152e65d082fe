// The largest run the window offers, as the window and as tussle-batch run it,
// and the parts of a turn for comparison. "s/turn" is the figure to read.
#include <benchmark/benchmark.h>

#include "bench/largest.h"
#include "sim/run.h"
#include "sim/summary.h"

using benchsettings::largest;

namespace {

void perturn(benchmark::State& state, int turns) {
    state.counters["s/turn"] =
        benchmark::Counter(static_cast<double>(turns),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// As the window runs it: a source re-seeded from the system clock, the full
// table with its texts and the summary texts.
void BM_WindowRun(benchmark::State& state) {
    const tussle::SimulationSettings s = largest();
    for (auto _ : state) benchmark::DoNotOptimize(tussle::runsimulation(s));
    perturn(state, s.turns);
}
BENCHMARK(BM_WindowRun)->Unit(benchmark::kMicrosecond);

// The same with a seeded source.
void BM_TableRunSeeded(benchmark::State& state) {
    const tussle::SimulationSettings s = largest();
    tussle::SeededRandom random(1);
    for (auto _ : state) benchmark::DoNotOptimize(tussle::runsimulation(s, random));
    perturn(state, s.turns);
}
BENCHMARK(BM_TableRunSeeded)->Unit(benchmark::kMicrosecond);

// As tussle-batch runs it for its plain CSV: a fresh seeded source per run, the
// summary's numbers; its extinction watch, called only after the turns whose
// pass met a test, is left out.
void BM_BatchRun(benchmark::State& state) {
    const tussle::SimulationSettings s = largest();
    std::uint64_t seed = 1;
    for (auto _ : state) {
        tussle::SeededRandom random(seed++);
        benchmark::DoNotOptimize(tussle::summarynumbers(tussle::runturns(s, random)));
    }
    perturn(state, s.turns);
}
BENCHMARK(BM_BatchRun)->Unit(benchmark::kMicrosecond);

// One re-seed, taken once per turn: 3000 of these are what a run spends on it.
void BM_ReseedClock(benchmark::State& state) {
    tussle::ClockRandom random;
    for (auto _ : state) {
        random.reseed();
        benchmark::DoNotOptimize(random);
    }
}
BENCHMARK(BM_ReseedClock);

void BM_ReseedSeeded(benchmark::State& state) {
    tussle::SeededRandom random(1);
    for (auto _ : state) {
        random.reseed();
        benchmark::DoNotOptimize(random);
    }
}
BENCHMARK(BM_ReseedSeeded);

void BM_Next(benchmark::State& state) {
    tussle::SeededRandom random(1);
    for (auto _ : state) benchmark::DoNotOptimize(random.next());
}
BENCHMARK(BM_Next);

// The least a seeded turn takes of its stream: the re-seed and the two numbers
// of the draw, taken as the turn takes them (read, then stepped past at once),
// with no rules. Each re-seed starts from the state the last one left, so this
// chain cannot overlap from turn to turn: it bounds a seeded turn from below
// on a given machine.
void BM_SeededStreamAlone(benchmark::State& state) {
    tussle::SeededRandom random(1);
    for (auto _ : state) {
        random.reseed();
        benchmark::DoNotOptimize(random.aheadgrid(0));
        benchmark::DoNotOptimize(random.aheadgrid(1));
        random.skip(2);
    }
}
BENCHMARK(BM_SeededStreamAlone);

}  // namespace
