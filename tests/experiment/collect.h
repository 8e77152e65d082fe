// A batch run through the library, with everything it hands back kept.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "experiment/pool.h"
#include "experiment/runner.h"

namespace tussle::experiment::collecting {

struct Collected {
    std::vector<RunRecord> records;
    std::string text;
    std::vector<long long> done;  // points, in the order the sink was told
    std::map<long long, ShareBands> bands;
};

class Collector : public BatchSink {
public:
    void runs(std::span<const RunRecord> records, std::span<const std::string> texts) override {
        got.records.insert(got.records.end(), records.begin(), records.end());
        for (const std::string& t : texts) got.text += t;
    }
    void pointdone(long long point, const TurnStats* turns) override {
        got.done.push_back(point);
        if (turns) got.bands[point] = turns->bands();
    }
    Collected got;
};

inline Collected collect(const BatchPlan& plan) {
    WorkerPool pool(plan.threads);
    Collector sink;
    runbatch(plan, pool, sink, nullptr);
    return sink.got;
}

// One point's plan.
inline BatchPlan planof(const SimulationSettings& settings, long long runs, std::uint64_t seed, int threads) {
    BatchPlan plan;
    plan.sweep.base = settings;
    plan.runs = runs;
    plan.seed = seed;
    plan.threads = threads;
    return plan;
}

}  // namespace tussle::experiment::collecting
