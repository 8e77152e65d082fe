/*
 * Keeps a window of point models under way on the pool: the constructor fills it, and each take
 * hands one over and queues the point a window further on, so points taken in rising order find
 * theirs already queued.
 */
#include "experiment/modelqueue.h"

#include <chrono>
#include <utility>

namespace tussle::experiment {

ModelQueue::ModelQueue(const Sweep& sweep, ModelNeeds needs, WorkerPool& pool, long long first,
                       long long last)
    : sweep_(sweep), needs_(std::move(needs)), pool_(pool), last_(last) {
    for (long long p = first; p < first + lookahead() && p <= last; ++p) queue(p);
}

void ModelQueue::queue(long long point) {
    const SimulationSettings settings = sweep_.at(point);
    // Copied into the task, which then reads nothing of the queue from another thread.
    const ModelNeeds needs = needs_;
    pending_[point] = pool_.compute([settings, needs] { return pointmodel(settings, needs); }, true);
}

PointModel ModelQueue::take(long long point) {
    auto found = pending_.find(point);
    if (found == pending_.end()) {
        queue(point);
        found = pending_.find(point);
    }
    std::shared_future<PointModel> future = found->second;
    pending_.erase(found);
    // The runs go on meanwhile; a model is seldom still being worked out.
    pool_.waituntil([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                    nullptr);
    PointModel model = future.get();
    // With 2 threads the window is 8, so taking point 0 queues point 8.
    if (point + lookahead() <= last_) queue(point + lookahead());
    return model;
}

}  // namespace tussle::experiment
