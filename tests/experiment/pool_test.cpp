// The batch's threads: started once for the whole batch, and the same few
// kept busy when there is little to do.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <latch>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "collect.h"
#include "experiment/pool.h"
#include "experiment/runner.h"

namespace tussle::experiment {
namespace {

std::set<std::string> taskids() {
    std::set<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        out.insert(entry.path().filename().string());
    return out;
}

// Threads were once started and ended for every wave of runs.
TEST(WorkerPool, OneSetOfThreadsRunsTheWholeBatch) {
    collecting::Collector sink;
    BatchPlan plan = collecting::planof(SimulationSettings{}, 200000, 3, 4);
    plan.sweep.base.turns = 50;
    WorkerPool pool(plan.threads);
    const std::set<std::string> before = taskids();
    std::set<std::string> seen;
    int looks = 0;
    runbatch(plan, pool, sink, [&](long long) {
        const std::set<std::string> now = taskids();
        seen.insert(now.begin(), now.end());
        ++looks;
    });
    ASSERT_EQ(sink.got.records.size(), 200000u);
    EXPECT_GT(looks, 1);
    EXPECT_EQ(seen, before) << "threads came and went over " << looks << " looks";
}

// A pool with more threads than work keeps using the thread that went idle
// last, so what each thread holds (its allocator arena) is held by few.
TEST(WorkerPool, LittleWorkKeepsToFewThreads) {
    WorkerPool pool(32);
    // Every thread started and asleep first: each takes one of these tasks.
    std::latch started(32);
    for (int i = 0; i < 32; ++i) pool.post([&] { started.arrive_and_wait(); });
    pool.waituntil([&] { return started.try_wait(); }, nullptr);
    pool.cancel();  // nothing waits: this waits for the threads to be back asleep

    std::mutex mutex;
    std::set<std::thread::id> used;
    for (int i = 0; i < 200; ++i) {
        std::atomic<bool> done{false};
        pool.post([&] {
            const std::lock_guard lock(mutex);
            used.insert(std::this_thread::get_id());
            done = true;
        });
        pool.waituntil([&] { return done.load(); }, nullptr);
        pool.cancel();
    }
    EXPECT_LE(used.size(), 2u);
}

}  // namespace
}  // namespace tussle::experiment
