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

// Where the per-turn records of a block of runs lie. The turns are kept in
// tiles of a few: a run writes the turns of a tile side by side, so that it
// stores into a few lines of memory each tile, not one each turn; and the
// runs' records of one tile lie together, so that the runs of one turn are
// read within a few hundred kilobytes. A run's record alone is the plain
// sequence of its turns.
struct RecordPlace {
    static constexpr std::size_t tile = 16;  // turns
    std::size_t turnapart = 0;               // values of a turn of a run
    std::size_t runapart = 0;                // from a run's tile to the next run's
    std::size_t tileapart = 0;               // from a tile to the next

    // A block of `runs` runs whose turns hold `values` values each.
    static RecordPlace of(std::size_t values, std::size_t runs) {
        return {values, tile * values, runs * tile * values};
    }
    // Values a run takes up, for `turns` turns.
    static std::size_t perrun(std::size_t values, int turns) {
        return (static_cast<std::size_t>(turns) + tile - 1) / tile * tile * values;
    }
    // Where turn `turn` (from 1) of run `run` begins.
    std::size_t at(std::size_t run, int turn) const {
        const auto t = static_cast<std::size_t>(turn - 1);
        return t / tile * tileapart + run * runapart + t % tile * turnapart;
    }
};

class TurnStats {
public:
    // Percentiles come from a histogram of 500 bins per turn and strategy, 0.2
    // percentage points wide, interpolated within the bin and kept within the
    // smallest and largest share: exact where every run has the same share.
    static constexpr int bins = 500;

    // Without `spread`, no standard deviation: a chart draws none, and its
    // squares take a fifth of the adding.
    TurnStats(std::vector<Strategy> strategies, int turns, bool spread = true);

    const std::vector<Strategy>& strategies() const { return strategies_; }
    int turns() const { return turns_; }
    // TurnRecord values per turn of a run's record.
    std::size_t stride() const { return strategies_.size() + 1; }
    // What one TurnStats holds, for keeping memory bounded.
    static std::size_t bytes(std::size_t strategies, int turns);

    // Adds turns [fromturn, toturn) (1-based) of a run's record. Calls for
    // disjoint turn ranges may run on different threads at once.
    void add(const TurnRecord* record, int fromturn, int toturn) {
        add(record, RecordPlace::of(stride(), 1), 1, fromturn, toturn);
    }
    // The same for `runs` runs of a block laid out as `place` says, from the
    // run whose record begins at `first`: the runs of one turn are added
    // together.
    void add(const TurnRecord* first, const RecordPlace& place, std::size_t runs, int fromturn, int toturn);

    TurnSummary at(int turn, std::size_t strategy) const;
    ShareBands bands() const;

private:
    template <std::size_t width, bool spread>
    void addturns(const TurnRecord* first, const RecordPlace& place, std::size_t runs, int fromturn,
                  int toturn);
    // The same with the vector instructions of processors that have AVX2.
    template <std::size_t width, bool spread>
    void addvectors(const TurnRecord* first, const RecordPlace& place, std::size_t runs, int fromturn,
                    int toturn);

    struct Sums {
        widesum sum = 0;                          // of each share in units of 2^-52
        widesum squares = 0;                      // of their squares, in units of 2^-104, with spread
        std::uint64_t least = ~std::uint64_t{0};  // the smallest and largest, in units of 2^-52
        std::uint64_t most = 0;
        std::uint32_t count = 0;
    };

    std::vector<Strategy> strategies_;
    int turns_;
    bool spread_;
    static constexpr std::size_t cells = bins;  // per value
    std::vector<Sums> sums_;
    std::vector<std::uint32_t> histogram_;  // cells per value
};

// For tests: whether adding may use vector instructions where the processor
// has them (the same numbers either way).
void useturnvectors(bool allowed);

}  // namespace tussle::experiment
