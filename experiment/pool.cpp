/*
 * Runs posted tasks on a fixed set of threads that share one queue, with one mutex over the queue,
 * the list of sleepers and the running count. post() queues a task and wakes at most one sleeper;
 * work() takes tasks from the front, runs them unlocked and signals changed_, on which waituntil()
 * and cancel() wait.
 */
#include "experiment/pool.h"

#include <algorithm>

namespace tussle::experiment {

WorkerPool::WorkerPool(int threads) {
    const auto count = static_cast<std::size_t>(std::max(1, threads));
    for (std::size_t i = 0; i < count; ++i) idle_.push_back(std::make_unique<Idle>());
    sleeping_.reserve(count);
    workers_.reserve(count);
    // The threads start last, since work() reads idle_ before it takes the lock and the vector
    // must not grow by then.
    for (std::size_t i = 0; i < count; ++i) workers_.emplace_back([this, i] { work(i); });
}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        tasks_.clear();
        for (const auto& idle : idle_) idle->wake.notify_one();
    }
    for (std::thread& t : workers_) t.join();
}

void WorkerPool::post(std::function<void()> task, bool first) {
    const std::lock_guard lock(mutex_);
    if (first) {
        tasks_.push_front(std::move(task));
    } else {
        tasks_.push_back(std::move(task));
    }
    if (!sleeping_.empty()) {
        Idle& idle = *idle_[sleeping_.back()];
        // Off the list at once, so that a second post() before this thread runs wakes another one.
        sleeping_.pop_back();
        idle.woken = true;
        idle.wake.notify_one();
    }
}

void WorkerPool::work(std::size_t index) {
    Idle& self = *idle_[index];
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopping_) return;
        if (tasks_.empty()) {
            self.woken = false;
            sleeping_.push_back(index);
            self.wake.wait(lock, [&] { return stopping_ || self.woken; });
            // Another worker may have taken the task meanwhile, so the queue is looked at afresh.
            continue;
        }
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        ++running_;
        lock.unlock();
        try {
            task();
        } catch (...) {
            lock.lock();
            if (!failure_) failure_ = std::current_exception();
            lock.unlock();
        }
        task = nullptr;  // what it holds goes before the waiter is told
        lock.lock();
        --running_;
        changed_.notify_all();
    }
}

// done() is called with the mutex held and must not call post(); tick() is called without it and
// may. A stored failure is not cleared, so later waits throw it again.
void WorkerPool::waituntil(const std::function<bool()>& done, const std::function<void()>& tick,
                           std::chrono::milliseconds interval) {
    std::unique_lock lock(mutex_);
    auto next = std::chrono::steady_clock::now() + interval;
    for (;;) {
        if (failure_) std::rethrow_exception(failure_);
        if (done()) return;
        changed_.wait_until(lock, next);
        if (std::chrono::steady_clock::now() >= next) {
            if (tick) {
                lock.unlock();
                tick();
                lock.lock();
            }
            next = std::chrono::steady_clock::now() + interval;
        }
    }
}

void WorkerPool::cancel() {
    std::unique_lock lock(mutex_);
    tasks_.clear();
    changed_.wait(lock, [&] { return running_ == 0; });
}

}  // namespace tussle::experiment
