/*
 * Plays a batch in waves, so that the memory held at once depends on the wave and not on the whole
 * batch. Threads take indices from a shared counter, and each run fills its own record and, when
 * shares are wanted, its own slice of a common buffer. The slices are then added to the aggregate
 * and the records handed over in run order. Each run's generator is seeded from the batch seed and
 * the run's number alone, so threads and waves do not affect its draws. A failed run stops the
 * batch before its wave is handed over.
 */
#include "batch/runner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>

#include "batch/csv.h"
#include "sim/resultstext.h"
#include "sim/run.h"

namespace tussle::batch {

namespace {

// Each turn's share of every strategy in `strategies`, over the populations
// that take part; NaN where they have no members. Counts change in few turns,
// so a turn whose counts are those of the turn before copies its shares.
class ShareRecorder {
public:
    // Keeps a reference to the strategies and a bare pointer to the output, so both must outlive
    // the recorder.
    ShareRecorder(float* out, const std::vector<Strategy>& strategies, bool both)
        : out_(out), strategies_(strategies), both_(both) {}

    void operator()(int turn, const Counts& pop1, const Counts& pop2) {
        float* row = out_ + static_cast<std::size_t>(turn - 1) * strategies_.size();
        // The test on last_ keeps turn 1 from copying a row in front of the buffer, since zeroed
        // counts could match an empty population. After a copy the shown counts need no update,
        // being equal already.
        if (turn == last_ + 1 && last_ >= 1 && samecounts(pop1, shown1_) && samecounts(pop2, shown2_)) {
            std::copy_n(row - strategies_.size(), strategies_.size(), row);
            last_ = turn;
            return;
        }
        last_ = turn;
        shown1_ = pop1;
        shown2_ = pop2;
        // The denominator spans the same populations as the members below: 3 of 10 in one and 1 of
        // 10 in the other give 4 / 20 = 0.2.
        const int all = total(pop1) + (both_ ? total(pop2) : 0);
        for (std::size_t i = 0; i < strategies_.size(); ++i) {
            const int members = countof(pop1, strategies_[i]) + (both_ ? countof(pop2, strategies_[i]) : 0);
            row[i] = all == 0 ? std::numeric_limits<float>::quiet_NaN()
                              : static_cast<float>(static_cast<double>(members) / all);
        }
    }

private:
    float* out_;
    const std::vector<Strategy>& strategies_;
    bool both_;
    int last_ = 0;  // the turn recorded last, 0 before the first
    Counts shown1_{};
    Counts shown2_{};
};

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
                // The remaining items still run after a failure, so done reaches n and the waiting
                // thread wakes.
                if (!failure) failure = std::current_exception();
            }
            if (done.fetch_add(1) + 1 == n) {
                // Taking the mutex keeps the notification from falling between the waiter's check
                // of done and its sleep, which would cost it the rest of the 100 ms.
                const std::lock_guard lock(mutex);
                finished.notify_all();
            }
        }
    };
    const auto count = static_cast<std::size_t>(std::max(1, threads));
    std::vector<std::thread> pool;
    // No more threads than items; with n of 0 none start and the wait below ends at once.
    for (std::size_t t = 0; t < std::min(count, n); ++t) pool.emplace_back(work);
    {
        std::unique_lock lock(mutex);
        while (!finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return done.load() == n; })) {
            // The callback runs unlocked, so slow output does not hold up a worker that needs the
            // mutex to finish.
            lock.unlock();
            if (progress) progress(done.load());
            lock.lock();
        }
    }
    // The workers use this function's locals by reference, so they must end before it returns or
    // throws.
    for (auto& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

std::uint64_t runseed(std::uint64_t batchseed, long long run) {
    // The run number is mixed before the XOR because a plain one would give batch seed 1, run 0
    // and batch seed 0, run 1 the same value.
    return mix64(batchseed ^ mix64(static_cast<std::uint64_t>(run)));
}

std::array<std::optional<Quotient>, 6> summaryvalues(const SummaryNumbers& summary) {
    std::array<std::optional<Quotient>, 6> values;
    const auto defined = [](const Quotient& q) { return q.defined() ? std::optional(q) : std::nullopt; };
    for (std::size_t i = 0; i < summary.share.size(); ++i) values[i] = defined(summary.share[i]);
    // Places 4 and 5 follow the order of summarynames, after the shares.
    values[4] = defined(summary.growth1);
    if (summary.growth2) values[5] = defined(*summary.growth2);
    return values;
}

RunRecord simulaterun(const SimulationSettings& settings, long long run, std::uint64_t batchseed,
                      bool wanttable, float* shares, const std::vector<Strategy>& strategies) {
    RunRecord record;
    record.run = run;
    record.seed = runseed(batchseed, run);
    const bool both = settings.mode == PopulationMode::TwoPopulations;
    SeededRandom random(record.seed);

    RunOutcome outcome;
    if (!wanttable && shares == nullptr) {
        outcome = runturns(settings, random);  // the plain CSV: no per-turn record at all
    } else {
        validatesettings(settings);  // before the table is sized from the settings
        ResultsTable table = wanttable ? ResultsTable::headed(settings.turns + 1) : ResultsTable();
        TableWriter writer(table, settings);
        // Built even when shares is null, but then not called.
        ShareRecorder recorder(shares, strategies, both);
        outcome = runturns(settings, random, [&](int turn, const Counts& pop1, const Counts& pop2) {
            if (wanttable) writer(turn, pop1, pop2);
            if (shares != nullptr) recorder(turn, pop1, pop2);
        });
        if (wanttable) appendtable(record.table, table);
    }

    record.summary = summarynumbers(outcome);
    record.totals[0] = total(outcome.final[0]);
    if (both) record.totals[1] = total(outcome.final[1]);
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
    // Reused by each wave, with run i of the wave starting at i * perrun; empty when no shares are
    // wanted.
    std::vector<float> buffer(perrun * std::min<std::size_t>(wavesize, static_cast<std::size_t>(plan.runs)));
    std::vector<RunRecord> records;

    for (long long start = 0; start < plan.runs; start += static_cast<long long>(wavesize)) {
        // The last wave takes what is left: 1,000 runs in waves of 512 make 512 and 488.
        const auto n = static_cast<std::size_t>(
            std::min<long long>(static_cast<long long>(wavesize), plan.runs - start));
        records.assign(n, {});
        parallelfor(
            n, threads,
            [&](std::size_t i) {
                // Each index has its own record and slice, so the threads write without a lock,
                // and the order in which runs end does not matter.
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
            // At most one piece per turn, so that no piece is empty.
            const int pieces = std::min(threads, turns);
            parallelfor(
                static_cast<std::size_t>(pieces), threads,
                [&](std::size_t piece) {
                    // Each piece ends where the next begins: 10 turns in 4 pieces give the bounds
                    // 1, 3, 6, 8 and 11. The product is taken as long long so that it cannot
                    // overflow int.
                    const int from = 1 + static_cast<int>(static_cast<long long>(turns) *
                                                          static_cast<long long>(piece) / pieces);
                    const int to = 1 + static_cast<int>(static_cast<long long>(turns) *
                                                        static_cast<long long>(piece + 1) / pieces);
                    shares->add(buffer.data(), n, from, to);
                },
                nullptr);
        }
        // The records are overwritten by the next wave, so the callee must copy or write out what
        // it needs before returning.
        onwave(records);
        // A wave that ends within 100 ms may not have reported at all, so its full count is given
        // here.
        if (progress) progress(start + static_cast<long long>(n));
    }
}

}  // namespace tussle::batch
