// How fast each strategy gains members at fixed mixes, with every pool
// settled into its long run under them (poolchain.h).
#pragma once

#include <array>
#include <cstddef>

#include "sim/poolmoves.h"
#include "sim/settings.h"

namespace tussle {

// One mix per population (index 0 = population 1).
using Mix = std::array<Shares, 2>;

inline constexpr unsigned everystrategy = (1u << strategycount) - 1;

// The growth per member of each strategy in each population, times the size
// of its population: births, deaths and mutants per turn, divided by the
// members. Infinite for a strategy without members whose mutants arrive
// (plus) or that dies in every turn it does not play (minus).
Mix growthpermember(const SimulationSettings& settings, const Mix& mix);

// The same for population p (0 or 1), only for the strategies (slots) in the
// mask `wanted`; the others are left at 0.
Shares growthin(const SimulationSettings& settings, const Mix& mix, std::size_t p, unsigned wanted);

}  // namespace tussle
