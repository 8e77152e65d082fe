// The breeding pass on a population's lane words, for the turns of a run.
// It gives what breed1pop and breed2pop give whenever no birth of the pass
// brings a mutant; a pass with a mutant is left to them.
#pragma once

#include <cstdint>

#include "sim/lanes.h"
#include "sim/settings.h"
#include "sim/strategy.h"

namespace tussle {

class LanePass {
public:
    // For population 1 or 2 of a run with these settings. Population 2 of a
    // one-population run takes no part: no test of it is ever met.
    LanePass(const SimulationSettings& settings, int population)
        : birthbias_(everylane(0x8000 - poolbias - settings.reproductionthreshold)),
          deathbias_(everylane(0x8000 + poolbias + settings.deaththreshold)),
          dying_(population == 1 || settings.mode == PopulationMode::TwoPopulations ? dyinglanes : 0),
          bornmaydie_(settings.deaththreshold >= 0 ? dying_ : 0) {}

    // Lanes whose pool has reached the reproduction threshold: their birth
    // tests are met.
    std::uint64_t births(std::uint64_t pool) const { return (pool + birthbias_) & lanetops; }
    // Hawk and Retaliator lanes whose pool lies at or below the death threshold.
    std::uint64_t lows(std::uint64_t pool) const { return (deathbias_ - pool) & dying_; }

    // The pass, given its births and lows, when none of its births brings a
    // mutant. A birth resets its pool to 0, which meets the death test when
    // the death threshold is 0; a death takes a member only from a strategy
    // that has one.
    template <class CountLanes>
    void apply(PopulationLanes<CountLanes>& pop, std::uint64_t born, std::uint64_t low) const {
        const std::uint64_t added = born >> 15;
        const std::uint64_t died = (low | (born & bornmaydie_)) & pop.count.withmembers(added);
        pop.count.change(added, died >> 15);
        const std::uint64_t reset = ((born | low) >> 15) * 0xFFFFU;
        pop.pool = (pop.pool & ~reset) | (everylane(poolbias) & reset);
    }

private:
    static constexpr std::uint64_t dyinglanes = 0x8000000000008000ULL;  // Hawk and Retaliator

    // lane + birthbias_ reaches 0x8000 exactly when pool >= R, and
    // deathbias_ - lane exactly when pool <= D; neither leaves its lane.
    std::uint64_t birthbias_;
    std::uint64_t deathbias_;
    std::uint64_t dying_;
    std::uint64_t bornmaydie_;
};

}  // namespace tussle
