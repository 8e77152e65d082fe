// A strategy's pool in the mean: the chances of each change one turn brings,
// and what the breeding pass does with the value the pool then holds.
#pragma once

#include <array>

#include "sim/settings.h"
#include "sim/strategy.h"

namespace tussle {

// One population's mix: the share of each strategy, in slot order.
using Shares = std::array<double, strategycount>;

struct PoolMove {
    int change = 0;
    double chance = 0;
};

// Nonzero changes only, each once; the pool stays where it is otherwise.
struct PoolMoves {
    std::array<PoolMove, strategycount> move{};
    int size = 0;
    double total() const;
};

// Seats a member of a population can take in one encounter: both in one
// population, one in two.
constexpr double seats(PopulationMode mode) { return mode == PopulationMode::OnePopulation ? 2.0 : 1.0; }

// The chances of each change of s's pool in one turn, divided by seats(mode)
// times s's share of its population, so they stay finite as that share goes
// to 0. `opponents` is the mix of the population s's opponent comes from: its
// own in one-population mode, where a meeting of s with s puts both payoffs
// into the one pool.
PoolMoves permembermoves(Strategy s, const Shares& opponents, PopulationMode mode,
                         const PayoffMatrix& payoffs);

// The chances themselves, for s with `share` of its population.
PoolMoves turnmoves(Strategy s, double share, const Shares& opponents, PopulationMode mode,
                    const PayoffMatrix& payoffs);

// Hawks and Retaliators have a death test.
constexpr bool mortal(Strategy s) { return s == Strategy::Hawk || s == Strategy::Retaliator; }

// The values a pool can hold after a breeding pass: below the reproduction
// threshold, above the death threshold or exactly 0, in steps of the payoffs'
// greatest common divisor (5 for the window's table).
struct PoolRange {
    int low = 0;
    int high = 0;
    int step = 5;
    int size() const { return (high - low) / step + 1; }
    int index(int value) const { return (value - low) / step; }
    int value(int index) const { return low + step * index; }
};
PoolRange poolrange(Strategy s, const SimulationSettings& settings);

// What the birth and death tests make of a pool of `value`: a birth resets it
// to 0 and loses the excess; the death test follows and, at death threshold 0,
// undoes the birth it has just reset.
struct Settled {
    int value = 0;
    bool birth = false;
    bool death = false;
};
Settled settle(Strategy s, int value, const SimulationSettings& settings);

}  // namespace tussle
