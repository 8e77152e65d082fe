#include "batch/runner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>

#include "batch/csv.h"
#include "sim/run.h"

namespace tussle::batch {

namespace {

std::optional<double> fraction(long long num, long long den) {
    if (den == 0) return std::nullopt;
    return static_cast<double>(num) / static_cast<double>(den);
}

int countof(const PopulationState& p, Strategy s) { return p.count[static_cast<std::size_t>(slot(s))]; }

// Members of a strategy, and all members, over the populations that take part.
int members(const PopulationState& pop1, const PopulationState& pop2, bool both, Strategy s) {
    return countof(pop1, s) + (both ? countof(pop2, s) : 0);
}

int everyone(const PopulationState& pop1, const PopulationState& pop2, bool both) {
    return total(pop1) + (both ? total(pop2) : 0);
}

void recordshares(float* out, const PopulationState& pop1, const PopulationState& pop2, bool both,
                  const std::vector<Strategy>& strategies) {
    const int all = everyone(pop1, pop2, both);
    for (std::size_t i = 0; i < strategies.size(); ++i) {
        out[i] =
            all == 0
                ? std::numeric_limits<float>::quiet_NaN()
                : static_cast<float>(static_cast<double>(members(pop1, pop2, both, strategies[i])) / all);
    }
}

// Runs f(i) for i in [0, n) on up to `threads` threads; rethrows the first failure.
template <class F>
void parallelfor(std::size_t n, int threads, F f, const std::function<void(std::size_t)>& progress) {
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::mutex mutex;
    std::condition_variable finished;
    std::exception_ptr failure;
    auto work = [&] {
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            if (i >= n) return;
            try {
                f(i);
            } catch (...) {
                const std::lock_guard lock(mutex);
                if (!failure) failure = std::current_exception();
            }
            if (done.fetch_add(1) + 1 == n) {
                const std::lock_guard lock(mutex);
                finished.notify_all();
            }
        }
    };
    const auto count = static_cast<std::size_t>(std::max(1, threads));
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < std::min(count, n); ++t) pool.emplace_back(work);
    {
        std::unique_lock lock(mutex);
        while (!finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return done.load() == n; })) {
            lock.unlock();
            if (progress) progress(done.load());
            lock.lock();
        }
    }
    for (auto& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

std::uint64_t runseed(std::uint64_t batchseed, long long run) {
    return mix64(batchseed ^ mix64(static_cast<std::uint64_t>(run)));
}

RunRecord simulaterun(const SimulationSettings& settings, long long run, std::uint64_t batchseed,
                      bool wanttable, float* shares, const std::vector<Strategy>& strategies) {
    RunRecord record;
    record.run = run;
    record.seed = runseed(batchseed, run);
    const bool both = settings.mode == PopulationMode::TwoPopulations;

    SeededRandom random(record.seed);
    random.reseed();
    PopulationState pop1 = startpopulation(settings, 1);
    PopulationState pop2 = startpopulation(settings, 2);
    ResultsTable table(wanttable ? settings.turns + 1 : 0);
    for (int turn = 1; turn <= settings.turns; ++turn) {
        playturn(pop1, pop2, settings, random);
        if (wanttable) fillrow(table, turn, pop1, pop2, settings);
        if (shares) {
            recordshares(shares + static_cast<std::size_t>(turn - 1) * strategies.size(), pop1, pop2, both,
                         strategies);
        }
    }
    if (wanttable) appendtable(record.table, table);

    // The same quotients as the summary's texts, unrounded; empty where the
    // text is: a total of 0, and growth2 of a one-population run.
    const int all = everyone(pop1, pop2, both);
    for (Strategy s : codeorder) {
        record.summary[static_cast<std::size_t>(slot(s))] = fraction(members(pop1, pop2, both, s), all);
    }
    const int final1 = total(pop1);
    record.summary[4] = fraction(final1 - initialtotal(settings, 1), final1);
    record.totals[0] = final1;
    if (both) {
        const int final2 = total(pop2);
        record.summary[5] = fraction(final2 - initialtotal(settings, 2), final2);
        record.totals[1] = final2;
    }
    return record;
}

void runbatch(const BatchPlan& plan, const std::function<void(const std::vector<RunRecord>&)>& onwave,
              ShareAggregate* shares, const std::function<void(long long)>& progress) {
    validatesettings(plan.settings);
    const int threads = std::max(1, plan.threads);
    // Waves keep memory bounded: long enough to keep every thread busy, short
    // enough that tables or per-turn shares of a wave stay small.
    const auto wavesize = static_cast<std::size_t>(threads) * (plan.table ? 4 : shares ? 16 : 64);
    const std::size_t perrun = shares ? shares->valuesperrun() : 0;
    const std::vector<Strategy> none;
    const auto& strategies = shares ? shares->strategies() : none;
    std::vector<float> buffer(perrun * std::min<std::size_t>(wavesize, static_cast<std::size_t>(plan.runs)));
    std::vector<RunRecord> records;

    for (long long start = 0; start < plan.runs; start += static_cast<long long>(wavesize)) {
        const auto n = static_cast<std::size_t>(
            std::min<long long>(static_cast<long long>(wavesize), plan.runs - start));
        records.assign(n, {});
        parallelfor(
            n, threads,
            [&](std::size_t i) {
                records[i] =
                    simulaterun(plan.settings, plan.firstrun + start + static_cast<long long>(i), plan.seed,
                                plan.table, shares ? buffer.data() + i * perrun : nullptr, strategies);
            },
            [&](std::size_t done) {
                if (progress) progress(start + static_cast<long long>(done));
            });
        if (shares) {
            // Each turn range is added by one thread, in run order.
            const int turns = shares->turns();
            const int pieces = std::min(threads, turns);
            parallelfor(
                static_cast<std::size_t>(pieces), threads,
                [&](std::size_t piece) {
                    const int from = 1 + static_cast<int>(static_cast<long long>(turns) *
                                                          static_cast<long long>(piece) / pieces);
                    const int to = 1 + static_cast<int>(static_cast<long long>(turns) *
                                                        static_cast<long long>(piece + 1) / pieces);
                    shares->add(buffer.data(), n, from, to);
                },
                nullptr);
        }
        onwave(records);
        if (progress) progress(start + static_cast<long long>(n));
    }
}

}  // namespace tussle::batch
