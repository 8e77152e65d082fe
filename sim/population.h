// The state of one population during a run.
#pragma once

#include <array>
#include <cstdint>

#include "sim/settings.h"
#include "sim/strategy.h"

namespace tussle {

using Counts = std::array<std::int16_t, strategycount>;
using Pools = std::array<std::int16_t, strategycount>;

struct PopulationState {
    Counts count{};
    Pools pool{};
};

// Sum of the four counts, as a 16-bit sum.
std::int16_t total(const Counts& count);
inline std::int16_t total(const PopulationState& p) { return total(p.count); }

// The population's initial counts from the settings, every pool 0; population is 1 or 2.
PopulationState startpopulation(const SimulationSettings& settings, int population);

}  // namespace tussle
