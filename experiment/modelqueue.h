// This model's expectations of a batch's points, worked out on the batch's
// threads a few points ahead of the runs, so that the runs seldom wait for them.
#pragma once

#include <future>
#include <map>

#include "experiment/pointmodel.h"
#include "experiment/pool.h"
#include "experiment/sweep.h"

namespace tussle::experiment {

class ModelQueue {
public:
    // For the points first to last of the sweep, which the queue refers to.
    ModelQueue(const Sweep& sweep, ModelNeeds needs, WorkerPool& pool, long long first, long long last);

    // The point's model, waiting for it if need be; the point as far ahead is
    // queued in its place.
    PointModel take(long long point);

private:
    long long lookahead() const { return 4LL * pool_.threads(); }
    void queue(long long point);

    const Sweep& sweep_;
    ModelNeeds needs_;
    WorkerPool& pool_;
    long long last_;
    std::map<long long, std::shared_future<PointModel>> pending_;
};

}  // namespace tussle::experiment
