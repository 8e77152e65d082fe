// The threads of a batch: started once, given tasks until the batch ends.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tussle::experiment {

class WorkerPool {
public:
    explicit WorkerPool(int threads);
    // Drops the tasks not yet started and waits for those running.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int threads() const { return static_cast<int>(workers_.size()); }

    // Tasks run in the order posted; `first` puts one before those waiting.
    void post(std::function<void()> task, bool first = false);

    // A task whose result is waited for with the future's get().
    template <class F>
    auto compute(F f, bool first = false) -> std::shared_future<decltype(f())> {
        auto task = std::make_shared<std::packaged_task<decltype(f())()>>(std::move(f));
        std::shared_future<decltype(f())> result = task->get_future().share();
        post([task] { (*task)(); }, first);
        return result;
    }

    // Waits until done() holds, calling tick() about every `interval` meanwhile;
    // done() is looked at again whenever a task ends. Rethrows the first
    // failure of a posted task.
    void waituntil(const std::function<bool()>& done, const std::function<void()>& tick,
                   std::chrono::milliseconds interval = std::chrono::milliseconds(100));

    // Drops the tasks not yet started and waits for those running, so that
    // nothing they refer to is in use any more.
    void cancel();

private:
    // A thread without a task sleeps on its own signal. The one that went idle
    // last is woken first, so a batch that keeps few threads busy uses the
    // same few (and their caches and allocator arenas), however many it has.
    struct Idle {
        std::condition_variable wake;
        bool woken = false;
    };
    void work(std::size_t index);

    std::mutex mutex_;
    std::vector<std::unique_ptr<Idle>> idle_;  // one per thread
    std::vector<std::size_t> sleeping_;        // idle threads, the last to sleep at the back
    std::condition_variable changed_;          // a task ended
    std::deque<std::function<void()>> tasks_;
    int running_ = 0;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> workers_;
};

}  // namespace tussle::experiment
