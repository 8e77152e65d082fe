// How far two populations' mixes lie apart at each turn, over the runs of one
// point: the distance between a run's two mixes is half the sum over the
// strategies of |s1 - s2|, the share of members that would have to change
// strategy for both populations to hold the same mix. With Hawks and Doves
// alone it is |h1 - h2|, the two Hawk shares' difference. As for TurnStats,
// the sums are whole numbers: the order in which runs are added changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "experiment/turnstats.h"

namespace tussle::experiment {

class TurnDistance {
public:
    TurnDistance(std::size_t strategies, int turns);

    int turns() const { return static_cast<int>(count_.size()); }
    // What one TurnDistance holds, for keeping memory bounded.
    static std::size_t bytes(int turns) {
        return static_cast<std::size_t>(turns) * (sizeof(widesum) + sizeof(std::uint32_t));
    }

    // Adds turns [fromturn, toturn) of `runs` runs: each run's record of
    // population 1 (TurnStats' layout) from turn 1 at `pop1`, that of
    // population 2 at `pop2`, the next run's each `runapart` values on and
    // the next turn's each `turnapart` values on. A turn at which either
    // population has no members is left out of that run. Calls for disjoint
    // turn ranges may run on different threads at once.
    void add(const TurnRecord* pop1, const TurnRecord* pop2, std::size_t runapart, std::size_t turnapart,
             std::size_t runs, int fromturn, int toturn);

    // Runs in which both populations had members at the turn.
    long long runs(int turn) const { return count_[static_cast<std::size_t>(turn - 1)]; }
    // The mean distance at the turn; none where no run counts.
    std::optional<double> mean(int turn) const;
    // Each turn's mean, NaN for none.
    std::vector<double> means() const;

private:
    std::size_t strategies_;
    std::vector<widesum> sum_;  // of the distances in units of 2^-52
    std::vector<std::uint32_t> count_;
};

}  // namespace tussle::experiment
