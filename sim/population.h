// The state of one population during a run.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "sim/settings.h"
#include "sim/strategy.h"

namespace tussle {

using Counts = std::array<std::int16_t, strategycount>;
using Pools = std::array<std::int16_t, strategycount>;

struct PopulationState {
    Counts count{};
    Pools pool{};
};

inline int countof(const Counts& count, Strategy s) { return count[static_cast<std::size_t>(slot(s))]; }

// The four counts compared as one 64-bit word: the run compares counts every turn.
inline bool samecounts(const Counts& a, const Counts& b) {
    static_assert(sizeof(Counts) == sizeof(std::uint64_t));
    std::uint64_t x;
    std::uint64_t y;
    std::memcpy(&x, a.data(), sizeof x);
    std::memcpy(&y, b.data(), sizeof y);
    return x == y;
}

// Sum of the four counts, as a 16-bit sum.
inline std::int16_t total(const Counts& count) {
    return static_cast<std::int16_t>(count[0] + count[1] + count[2] + count[3]);
}
inline std::int16_t total(const PopulationState& p) { return total(p.count); }

// The population's initial counts from the settings, every pool 0; population is 1 or 2.
PopulationState startpopulation(const SimulationSettings& settings, int population);

}  // namespace tussle
