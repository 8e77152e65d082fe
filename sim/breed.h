// The breeding pass: births, deaths and the mutation draw of every birth.
#pragma once

#include "sim/population.h"
#include "sim/random.h"
#include "sim/settings.h"

namespace tussle {

// The mutation chance per birth, mutationrate / 100 formed in double and
// rounded to single precision.
float mutationchance(const SimulationSettings& settings);

// One mutation draw: with the mutation chance, one member of a strategy picked
// by quarters (Dove, Hawk, Bully, Retaliator) joins the population.
void mutatepop1(Counts& count1, const SimulationSettings& settings, RandomSource& random);
void mutatepop2(Counts& count2, const SimulationSettings& settings, RandomSource& random);

// One population: Dove, Bully, Hawk birth, Hawk death, Retaliator birth, Retaliator death.
void breed1pop(PopulationState& pop1, const SimulationSettings& settings, RandomSource& random);

// Two populations: each test for population 1, then for population 2, in the same order.
void breed2pop(PopulationState& pop1, PopulationState& pop2, const SimulationSettings& settings,
               RandomSource& random);

}  // namespace tussle
