// Which strategies can have members during a run.
#pragma once

#include <vector>

#include "sim/settings.h"
#include "sim/strategy.h"

namespace tussle {

// Strategies with members at the start in population 1 or 2; all four when the
// mutation rate is above 0, since mutants of any strategy appear.
std::vector<Strategy> strategiesinplay(const SimulationSettings& settings, int population);

// The same over every population that takes part.
std::vector<Strategy> strategiesinplay(const SimulationSettings& settings);

}  // namespace tussle
