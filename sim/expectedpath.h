// The run in the mean: the expected count of each strategy in each population
// after every turn, from a deterministic recursion instead of random draws.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "sim/poolmoves.h"
#include "sim/settings.h"
#include "sim/strategy.h"

namespace tussle {

// Per population (index 0 = population 1) and strategy slot.
using ExpectedCounts = std::array<std::array<double, strategycount>, 2>;

struct ExpectedPath {
    PopulationMode mode = PopulationMode::OnePopulation;
    // counts[0] holds the initial counts, counts[t] those after turn t.
    // Population 2 stays at 0 in a one-population run.
    std::vector<ExpectedCounts> counts;
    int turns() const { return static_cast<int>(counts.size()) - 1; }
};

// Each pool is held as a distribution over the values it can take. A turn
// advances every distribution with the encounter chances of the current
// expected shares (no encounter while a population that takes part has an
// expected total of 0), then applies the breeding pass to the distribution
// and reads off the expected births, deaths and mutants (a mutant of each
// strategy with a quarter of the mutation chance per birth).
//
// The recursion follows the mean of the counts, not the chance that a run has
// lost every member of a strategy: where expected deaths exceed the members a
// strategy has, its expected count stops at 0, as a count of 0 stops a run's.
// Throws std::invalid_argument for settings outside their allowed values.
ExpectedPath expectedpath(const SimulationSettings& settings);

// Expected share of a strategy at turn t, over every population that takes
// part; empty when the expected total is 0.
std::optional<double> expectedshare(const ExpectedPath& path, int turn, Strategy s);

// The same within one population (1 or 2), and that population's expected total.
std::optional<double> expectedshare(const ExpectedPath& path, int turn, int population, Strategy s);
double expectedtotal(const ExpectedPath& path, int turn, int population);

// The summary values of a run formed from the path's final expected counts,
// in the order hawkshare, doveshare, bullyshare, retaliatorshare, growth1,
// growth2, total1, total2; empty where a run's would be (growth2 and total2 in
// a one-population run, a share or growth of an empty population).
std::array<std::optional<double>, 8> expectedsummary(const ExpectedPath& path,
                                                     const SimulationSettings& settings);

}  // namespace tussle
