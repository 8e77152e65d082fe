// A short run against forming its line of the per-run CSV, each alone, so
// that neither is hidden in the other's noise: forming a line should cost a
// small part of a run of 50 turns. Run them interleaved:
//   taskset -c N batch_bench --benchmark_filter='ShortRun/|RunLine'
//       --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "experiment/csv.h"
#include "experiment/runner.h"
#include "experiment/sweep.h"

namespace {

using namespace tussle;
using namespace tussle::experiment;

// Argument 0: the defaults at 50 turns; 1: two populations with every strategy and mutation.
SimulationSettings shortsettings(std::int64_t kind) {
    SimulationSettings s;
    s.turns = 50;
    if (kind == 1) {
        s.mode = PopulationMode::TwoPopulations;
        s.bullyon = s.retaliatoron = true;
        s.mutationrate = 1.0;
        s.initialcount = {{{50, 50, 50, 50}, {50, 50, 50, 50}}};
    }
    return s;
}

RunRecord shortrun(const SimulationSettings& s, long long run) {
    return simulaterun(s, 0, run, runseed(1, settingskey(s), run), nullptr, nullptr, {});
}

void BM_ShortRun(benchmark::State& state) {
    const SimulationSettings s = shortsettings(state.range(0));
    long long run = 0;
    for (auto _ : state) benchmark::DoNotOptimize(shortrun(s, run++));
}

// Lines of many different runs, formed as a batch forms them: a chunk's lines
// into one text, by the thread's one writer.
void BM_RunLine(benchmark::State& state) {
    const SimulationSettings s = shortsettings(state.range(0));
    constexpr std::size_t kept = 1 << 10;  // a run's record is in the cache when its line is formed
    std::vector<RunRecord> records;
    records.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) records.push_back(shortrun(s, static_cast<long long>(i)));
    const std::string columns = settingcolumns(0, s, Sweep{}.columns());
    constexpr std::size_t chunkruns = 666;  // as the batch cuts runs of 50 turns
    std::string text;
    text.reserve(chunkruns * 300);
    std::size_t i = 0;
    RunLineWriter lines;
    for (auto _ : state) {
        if (i % chunkruns == 0) text.clear();
        lines.append(text, records[i % kept], columns);
        ++i;
    }
    benchmark::DoNotOptimize(text.data());
}

}  // namespace

BENCHMARK(BM_ShortRun)->Arg(0)->Arg(1);
BENCHMARK(BM_RunLine)->Arg(0)->Arg(1);
