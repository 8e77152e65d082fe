// A batch run through the library, with everything it hands back kept.
#pragma once

#include <array>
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
    std::map<long long, std::vector<double>> distance;  // of the points that have it
    std::map<long long, std::array<ShareBands, 2>> populations;
};

// Holds no lock, so the calls of the sink must not overlap. Runs and finished points are kept in
// the order they arrive, while the statistics go into maps by point, where order is lost and a
// second call for a point would replace the first.
class Collector : public BatchSink {
public:
    void runs(std::span<const RunRecord> records, std::span<const std::string> texts) override {
        got.records.insert(got.records.end(), records.begin(), records.end());
        for (const std::string& t : texts) got.text += t;
    }
    void populationsdone(long long point, const TurnStats& pop1, const TurnStats& pop2) override {
        got.populations[point] = {pop1.bands(), pop2.bands()};
    }
    void distancedone(long long point, const TurnDistance& distance) override {
        got.distance[point] = distance.means();
    }
    // A null turns leaves the point without an entry in bands, yet still in done, so a test can
    // tell a point that ended without pooled bands from one that never ended.
    void pointdone(long long point, const TurnStats* turns) override {
        got.done.push_back(point);
        if (turns) got.bands[point] = turns->bands();
    }
    Collected got;
};

// The result is taken as soon as runbatch returns, so everything must have reached the sink by
// then. The pool's size comes from the plan, which keeps the two thread counts equal.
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
