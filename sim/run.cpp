#include "sim/run.h"

#include "sim/resultstext.h"
#include "sim/summary.h"

namespace tussle {

namespace {

template <class Source>
RunResult tabledrun(const SimulationSettings& settings, Source& random) {
    validatesettings(settings);  // before the table is sized from the settings
    RunResult result{ResultsTable::headed(settings.turns + 1), {}};
    const RunOutcome outcome = runturns(settings, random, TableWriter(result.table, settings));
    result.summary = summarytexts(summarynumbers(outcome));
    return result;
}

}  // namespace

RunResult runsimulation(const SimulationSettings& settings, RandomSource& random) {
    // The two sources of the program run with their own type, so the loop
    // calls them directly; any other goes through the interface.
    if (auto* seeded = dynamic_cast<SeededRandom*>(&random)) return tabledrun(settings, *seeded);
    if (auto* clock = dynamic_cast<ClockRandom*>(&random)) return tabledrun(settings, *clock);
    return tabledrun(settings, random);
}

RunResult runsimulation(const SimulationSettings& settings) {
    ClockRandom random;
    return tabledrun(settings, random);
}

}  // namespace tussle
