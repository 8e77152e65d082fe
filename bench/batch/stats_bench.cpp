// --stats counts each run's eight values: the cost per value of counting them
// and of the statistics from the counts.
#include <benchmark/benchmark.h>

#include <vector>

#include "experiment/statistics.h"
#include "sim/random.h"

namespace {

using namespace tussle;
using namespace tussle::experiment;

// Shares of populations of 95 to 124 members, as a batch of short runs gives.
std::vector<Fraction> shares(std::size_t n) {
    std::vector<Fraction> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto den = static_cast<long long>(95 + mix64(i) % 30);
        out.push_back(
            {static_cast<long long>(mix64(i ^ 0x5bd1e995) % static_cast<std::uint64_t>(den + 1)), den});
    }
    return out;
}

void BM_StatsCounting(benchmark::State& state) {
    const std::vector<Fraction> values = shares(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        ValueCounts counts;
        for (const Fraction& q : values) counts.add(q);
        benchmark::DoNotOptimize(describe(counts));
    }
    state.counters["values/s"] =
        benchmark::Counter(static_cast<double>(values.size()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_StatsCounting)->Arg(1 << 20)->Arg(1 << 24)->Unit(benchmark::kMillisecond);
