// Per-turn share aggregates over the runs of a batch, for the chart. Built up
// wave by wave so no run's full record is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/strategy.h"

namespace tussle::batch {

struct ShareBands {
    std::vector<Strategy> strategies;
    int turns = 0;
    // Index (turn - 1) * strategies + strategy; NaN where no run had members.
    std::vector<double> mean;
    std::vector<double> low;   // 5th percentile
    std::vector<double> high;  // 95th percentile
    double at(const std::vector<double>& v, int turn, std::size_t strategy) const {
        return v[static_cast<std::size_t>(turn - 1) * strategies.size() + strategy];
    }
};

// Percentiles come from a histogram of 500 bins per turn and strategy, 0.2
// percentage points wide, interpolated within the bin: exact enough for a
// chart, and the counts add up the same whatever order the runs come in.
class ShareAggregate {
public:
    static constexpr int bins = 500;

    ShareAggregate(std::vector<Strategy> strategies, int turns);

    const std::vector<Strategy>& strategies() const { return strategies_; }
    int turns() const { return turns_; }
    std::size_t valuesperrun() const { return static_cast<std::size_t>(turns_) * strategies_.size(); }

    // Adds turns [fromturn, toturn) (1-based) of `runs` runs whose shares lie one
    // run after another, valuesperrun() floats each, NaN where undefined. Calls
    // for disjoint turn ranges may run on different threads at once.
    void add(const float* shares, std::size_t runs, int fromturn, int toturn);

    ShareBands bands() const;

private:
    std::vector<Strategy> strategies_;
    int turns_;
    std::vector<double> sum_;
    std::vector<std::uint32_t> count_;
    std::vector<std::uint32_t> histogram_;  // bins per value
};

}  // namespace tussle::batch
