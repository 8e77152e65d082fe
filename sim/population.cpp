/*
 * Builds the state a population starts a run with.
 */
#include "sim/population.h"

namespace tussle {

PopulationState startpopulation(const SimulationSettings& settings, int population) {
    PopulationState p;
    // Population 0 wraps to a huge index, which at() refuses by throwing.
    const auto& initial = settings.initialcount.at(static_cast<std::size_t>(population - 1));
    for (std::size_t i = 0; i < p.count.size(); ++i) p.count[i] = initial[i];
    return p;
}

}  // namespace tussle
