// A whole run: settings in, results table and summary out.
#pragma once

#include <array>

#include "sim/population.h"
#include "sim/random.h"
#include "sim/results.h"
#include "sim/settings.h"

namespace tussle {

struct RunResult {
    ResultsTable table;
    RunSummary summary;
};

// The numbers a run ends with: enough to form its summary.
struct RunOutcome {
    PopulationMode mode = PopulationMode::OnePopulation;
    std::array<int, 2> initialtotal{};  // per population, from the settings
    std::array<Counts, 2> final{};      // counts after the last turn; population 2 keeps its
                                        // initial counts in a one-population run
};

// The one turn loop. Validates the settings, re-seeds `random`, starts both
// populations and plays every turn; after turn t it calls
// observe(t, counts of population 1, counts of population 2).
template <class Source, class Observer>
RunOutcome runturns(const SimulationSettings& settings, Source& random, Observer&& observe);

// The same without a per-turn record.
template <class Source>
RunOutcome runturns(const SimulationSettings& settings, Source& random) {
    return runturns(settings, random, [](int, const Counts&, const Counts&) {});
}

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

template <class Source, class Observer>
RunOutcome runturns(const SimulationSettings& settings, Source& random, Observer&& observe) {
    validatesettings(settings);
    random.reseed();
    PopulationState pop1 = startpopulation(settings, 1);
    PopulationState pop2 = startpopulation(settings, 2);
    for (int turn = 1; turn <= settings.turns; ++turn) {
        playturn(pop1, pop2, settings, random);
        observe(turn, pop1.count, pop2.count);
    }
    return {settings.mode, {initialtotal(settings, 1), initialtotal(settings, 2)}, {pop1.count, pop2.count}};
}

}  // namespace tussle
