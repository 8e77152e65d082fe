// A whole run: settings in, results table and summary out.
#pragma once

#include "sim/population.h"
#include "sim/random.h"
#include "sim/results.h"
#include "sim/settings.h"

namespace tussle {

struct RunResult {
    ResultsTable table;
    RunSummary summary;
};

// Runs on the caller's thread with a random source re-seeded from the clock.
// Throws std::invalid_argument, before the first turn, for settings outside
// their allowed values.
RunResult runsimulation(const SimulationSettings& settings);
RunResult runsimulation(const SimulationSettings& settings, RandomSource& random);

// The steps of a run, for callers that keep their own record of the turns.
// One turn: re-seed, the encounter (none while a contestant's population is
// empty), the breeding pass. Population 2 takes part only in two-population mode.
void playturn(PopulationState& pop1, PopulationState& pop2, const SimulationSettings& settings,
              RandomSource& random);
// Writes row `turn` from the populations as they stand.
void fillrow(ResultsTable& table, int turn, const PopulationState& pop1, const PopulationState& pop2,
             const SimulationSettings& settings);
RunSummary formsummary(const PopulationState& pop1, const PopulationState& pop2,
                       const SimulationSettings& settings);

}  // namespace tussle
