// Statistics of each strategy's share at each turn over the runs of one
// point, for the chart and the per-turn output. The runs are added as they
// finish, not kept; the sums are whole numbers, so the result does not depend
// on the order in which the runs are added.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "experiment/turnsampling.h"
#include "sim/strategy.h"

namespace tussle::experiment {

__extension__ typedef unsigned __int128 widesum;

// What a chart draws: the mean share and the 5th to 95th percentile band, at
// each recorded turn.
struct ShareBands {
    std::vector<Strategy> strategies;
    int turns = 0;            // recorded turns
    TurnSampling sampling{};  // which turns they are
    // Index (position - 1) * strategies + strategy; NaN where no run had members.
    std::vector<double> mean;
    std::vector<double> low;   // 5th percentile
    std::vector<double> high;  // 95th percentile
    double at(const std::vector<double>& v, int turn, std::size_t strategy) const {
        return v[static_cast<std::size_t>(turn - 1) * strategies.size() + strategy];
    }
};

struct TurnSummary {
    long long n = 0;  // runs with members at that turn
    std::optional<double> mean;
    std::optional<double> deviation;  // sample standard deviation (divisor n - 1)
    std::optional<double> p5;
    std::optional<double> p50;
    std::optional<double> p95;
};

// A run's per-turn record: for each turn its total, then the members of each
// strategy, over the populations that take part.
using TurnRecord = std::uint32_t;

class TurnStats {
public:
    // Percentiles come from a histogram of 500 bins per turn and strategy, 0.2
    // percentage points wide, interpolated within the bin and kept within the
    // smallest and largest share: exact where every run has the same share.
    static constexpr int bins = 500;

    TurnStats(std::vector<Strategy> strategies, int turns);

    const std::vector<Strategy>& strategies() const { return strategies_; }
    int turns() const { return turns_; }
    // TurnRecord values per turn of a run's record.
    std::size_t stride() const { return strategies_.size() + 1; }
    // What one TurnStats holds, for keeping memory bounded.
    static std::size_t bytes(std::size_t strategies, int turns);

    // Adds turns [fromturn, toturn) (1-based) of a run's record. Calls for
    // disjoint turn ranges may run on different threads at once.
    void add(const TurnRecord* record, int fromturn, int toturn) {
        add(record, stride(), stride(), 1, fromturn, toturn);
    }
    // The same for `runs` records whose turn 1 is at `first`: the next run's
    // each `runapart` values on, the next turn's each `turnapart` values on.
    // Records kept turn by turn, each turn's runs side by side, are read in
    // order: the runs of one turn and strategy are added together.
    void add(const TurnRecord* first, std::size_t runapart, std::size_t turnapart, std::size_t runs,
             int fromturn, int toturn);

    TurnSummary at(int turn, std::size_t strategy) const;
    ShareBands bands() const;

private:
    struct Sums {
        widesum sum = 0;                          // of each share in units of 2^-52
        widesum squares = 0;                      // of their squares, in units of 2^-104
        std::uint64_t least = ~std::uint64_t{0};  // the smallest and largest, in units of 2^-52
        std::uint64_t most = 0;
        std::uint32_t count = 0;
    };

    std::vector<Strategy> strategies_;
    int turns_;
    std::vector<Sums> sums_;
    std::vector<std::uint32_t> histogram_;  // bins per value
};

}  // namespace tussle::experiment
