// The batch as the program runs it, its outputs formed and thrown away: on
// one thread and on every core.
//   - 10,000 runs of 3000 turns, two populations, every strategy, mutation 1,
//     with the per-run CSV and with the chart's per-turn statistics;
//   - a batch with --chart against the same batch without: 100,000 runs at
//     the defaults, and the 10,000 runs above, the chart drawn and written;
//   - 1,000,000 runs of 50 turns, the per-run CSV: short runs must scale;
//     on one thread also with and without forming the lines, the sink
//     dropping them;
//   - a sweep of 21 death values x 20 reproduction values x 100 runs of 3000
//     turns (42,000 runs), the per-run CSV and the statistics of each point.
// Peak memory: bench/batch/peakmemory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <streambuf>
#include <thread>

#include "batch/batch.h"
#include "bench/largest.h"
#include "experiment/pool.h"
#include "experiment/runner.h"
#include "sim/inplay.h"

using benchsettings::largest;

namespace {

using namespace tussle;
using namespace tussle::experiment;
using namespace tussle::batch;

int threadsof(const benchmark::State& state) {
    return state.range(0) == 0 ? static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))
                               : static_cast<int>(state.range(0));
}

// Standard output that counts what it is given and keeps nothing.
class Discard : public std::streambuf {
public:
    long long bytes = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize n) override {
        bytes += n;
        return n;
    }
    int_type overflow(int_type c) override {
        ++bytes;
        return c;
    }
};

// The program with these flags and --threads, its output counted.
void runflags(benchmark::State& state, std::vector<std::string> args, long long runs) {
    const int threads = threadsof(state);
    args.push_back("--threads");
    args.push_back(std::to_string(threads));
    long long bytes = 0;
    for (auto _ : state) {
        Discard sink;
        std::ostream out(&sink);
        std::ostringstream err;
        if (runmain(args, out, err, false) != 0) state.SkipWithError(err.str().c_str());
        bytes = sink.bytes;
    }
    state.counters["threads"] = threads;
    state.counters["MB out"] = static_cast<double>(bytes) / 1e6;
    state.counters["runs/s"] = benchmark::Counter(
        static_cast<double>(runs) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

const std::vector<std::string> largestflags{
    "--mode",     "2",          "--bully", "--retaliator",   "--bullies1", "50",      "--retaliators1",
    "50",         "--bullies2", "50",      "--retaliators2", "50",         "--turns", "3000",
    "--mutation", "1",          "--runs",  "10000",          "--seed",     "1"};

void BM_Batch10000(benchmark::State& state) { runflags(state, largestflags, 10000); }

// With the chart's per-turn statistics, through the library: drawing the
// chart itself is left out.
void BM_Batch10000Turns(benchmark::State& state) {
    BatchPlan plan;
    plan.sweep.base = largest();
    plan.runs = 10000;
    plan.seed = 1;
    plan.threads = threadsof(state);
    plan.turnshares = strategiesinplay(plan.sweep.base);
    class Keep : public BatchSink {
    public:
        void runs(std::span<const RunRecord>, std::span<const std::string>) override {}
        void pointdone(long long, const TurnStats* turns) override {
            if (turns) benchmark::DoNotOptimize(turns->bands());
        }
    } sink;
    for (auto _ : state) {
        WorkerPool pool(plan.threads);
        runbatch(plan, pool, sink, nullptr);
    }
    state.counters["threads"] = plan.threads;
}

// The same runs with their chart, written to a temporary file.
void withchart(benchmark::State& state, std::vector<std::string> args, long long runs) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "tussle-batch-bench-chart.png";
    args.push_back("--chart");
    args.push_back(file.string());
    runflags(state, args, runs);
    std::filesystem::remove(file);
}

const std::vector<std::string> defaultflags{"--runs", "100000", "--seed", "1"};

void BM_Defaults100000(benchmark::State& state) { runflags(state, defaultflags, 100000); }
void BM_Defaults100000Chart(benchmark::State& state) { withchart(state, defaultflags, 100000); }
void BM_Batch10000Chart(benchmark::State& state) { withchart(state, largestflags, 10000); }

void BM_ShortRuns1000000(benchmark::State& state) {
    runflags(state, {"--runs", "1000000", "--turns", "50", "--seed", "1"}, 1000000);
}

// The same runs through the library, with and without forming their CSV
// lines, which the sink drops: the difference is what forming them costs.
void shortruns(benchmark::State& state, RunText text) {
    BatchPlan plan;
    plan.sweep.base.turns = 50;
    plan.runs = 1000000;
    plan.seed = 1;
    plan.threads = threadsof(state);
    plan.text = text;
    class Drop : public BatchSink {
    public:
        void runs(std::span<const RunRecord> records, std::span<const std::string> texts) override {
            benchmark::DoNotOptimize(records.data());
            benchmark::DoNotOptimize(texts.data());
        }
        void pointdone(long long, const TurnStats*) override {}
    } sink;
    for (auto _ : state) {
        WorkerPool pool(plan.threads);
        runbatch(plan, pool, sink, nullptr);
    }
    state.counters["threads"] = plan.threads;
    state.counters["ns/run"] =
        benchmark::Counter(static_cast<double>(plan.runs) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ShortRunsAlone1000000(benchmark::State& state) { shortruns(state, RunText::None); }
void BM_ShortRunsLines1000000(benchmark::State& state) { shortruns(state, RunText::Lines); }

const std::vector<std::string> sweepflags{"--death", "-200:0:10", "--reproduction", "10:200", "--runs",
                                          "100",     "--turns",   "3000",           "--seed", "1"};

void BM_Sweep42000(benchmark::State& state) { runflags(state, sweepflags, 42000); }

void BM_Sweep42000Stats(benchmark::State& state) {
    std::vector<std::string> args = sweepflags;
    args.push_back("--stats");
    runflags(state, args, 42000);
}

}  // namespace

// Argument 0 means every core.
BENCHMARK(BM_Batch10000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Batch10000Turns)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Batch10000Chart)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Defaults100000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Defaults100000Chart)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_ShortRuns1000000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ShortRunsAlone1000000)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ShortRunsLines1000000)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Sweep42000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Sweep42000Stats)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
