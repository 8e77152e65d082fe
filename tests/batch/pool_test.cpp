// The batch's threads: started once for the whole batch, and the same few
// kept busy when there is little to do.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "batch/pool.h"
#include "batch/runner.h"
#include "collect.h"

namespace tussle::batch {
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
    std::mutex mutex;
    std::set<std::thread::id> used;
    // The first tasks may go to threads that have only just started.
    for (int i = 0; i < 300; ++i) {
        if (i == 100) used.clear();
        std::atomic<bool> done{false};
        pool.post([&] {
            const std::lock_guard lock(mutex);
            used.insert(std::this_thread::get_id());
            done = true;
        });
        pool.waituntil([&] { return done.load(); }, nullptr);
    }
    EXPECT_LE(used.size(), 2u);
}

}  // namespace
}  // namespace tussle::batch
