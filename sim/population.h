// The state of one population during a run.
#pragma once

#include <array>
#include <cstdint>

#include "sim/settings.h"
#include "sim/strategy.h"

namespace tussle {

// Counts are 32-bit: a long run of a large population passes 16 bits. A pool
// stays within a few hundred of 0.
using Counts = std::array<std::int32_t, strategycount>;
using Pools = std::array<std::int16_t, strategycount>;

struct PopulationState {
    Counts count{};
    Pools pool{};
};

inline int countof(const Counts& count, Strategy s) { return count[static_cast<std::size_t>(slot(s))]; }

inline bool samecounts(const Counts& a, const Counts& b) { return a == b; }

inline std::int32_t total(const Counts& count) { return count[0] + count[1] + count[2] + count[3]; }
inline std::int32_t total(const PopulationState& p) { return total(p.count); }

// The population's initial counts from the settings, every pool 0; population is 1 or 2.
PopulationState startpopulation(const SimulationSettings& settings, int population);

}  // namespace tussle
