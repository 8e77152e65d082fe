// The runs in the mean: the expected count and share of each strategy in each
// population after every turn, from a deterministic recursion instead of
// random draws.
#pragma once

#include <array>
#include <cstddef>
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
    // The turns kept: 0, every, 2 every, ... and always the last; only the
    // last where every is 0.
    int every = 1;
    int last = 0;
    // counts[i] holds the mean counts after the i-th turn kept (turnat(i)):
    // counts[0] the initial counts unless the last turn alone is kept,
    // counts.back() always the last turn's. Population 2 stays at 0 in a one-population run.
    std::vector<ExpectedCounts> counts;
    // The mean share of each strategy after each turn kept: in population 1,
    // in population 2 and over both together; NaN where no members are expected.
    std::vector<std::array<Shares, 3>> shares;
    // The mean of 1 / each population's total after the last turn, for its
    // growth; NaN where no members are expected.
    std::array<double, 2> lastinverse{};
    int turns() const { return last; }
    bool recorded(int turn) const;
    // The turn kept at position i of counts and shares.
    int turnat(std::size_t i) const;
    // The position of a kept turn in counts and shares. Throws
    // std::out_of_range for a turn the path did not keep.
    std::size_t position(int turn) const;
};

// The every of a path that keeps the last turn alone.
inline constexpr int lastturnonly = 0;

// This model's prediction of the mean of many runs: the recursion of
// sim/momentpath.h, which carries the spread between runs from turn to turn.
// It is a deterministic approximation: exact for the first turn, then good
// while the runs stay near their mean, to within the order of one member
// among all squared. Where runs drift apart, as two populations do from
// their even mix, or lose a strategy at different turns, the mean of the
// runs leaves it. The path keeps the turns 0, every, 2 every, ... and the
// last, or the last alone where every is lastturnonly; the values it keeps
// do not depend on every. Throws std::invalid_argument for settings outside
// their allowed values and for an every below 0.
ExpectedPath expectedpath(const SimulationSettings& settings, int every = 1);

// The mean counts to first order, as if every run stood at the mean: each
// pool is held as a distribution over the values it can take. A turn
// advances every distribution with the encounter chances of the current
// expected shares (no encounter while a population that takes part has an
// expected total of 0), then applies the breeding pass to the distribution
// and reads off the expected births, deaths and mutants (a mutant of each
// strategy with a quarter of the mutation chance per birth). Its shares are
// quotients of its counts. Its shares stand still at the rest points of
// sim/restpoint.h once the pools have settled.
//
// The recursion follows the mean of the counts, not the chance that a run has
// lost every member of a strategy: where expected deaths exceed the members a
// strategy has, its expected count stops at 0, as a count of 0 stops a run's.
// Throws std::invalid_argument for settings outside their allowed values.
ExpectedPath firstorderpath(const SimulationSettings& settings);

// Expected share of a strategy at turn t, over every population that takes
// part; empty when the expected total is 0. These three throw
// std::out_of_range for a turn the path did not keep.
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
