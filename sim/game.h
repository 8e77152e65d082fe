// What game theory says of the payoff table restricted to the strategies in
// play: every symmetric equilibrium mix, found by enumerating supports, and
// its stability, all in exact fractions.
#pragma once

#include <utility>
#include <vector>

#include "sim/fraction.h"
#include "sim/settings.h"
#include "sim/strategy.h"

namespace tussle {

enum class Stability { EvolutionarilyStable, NeutrallyStable, Unstable };

struct Equilibrium {
    std::vector<Fraction> mix;     // share of each strategy of the game, in game order
    std::vector<Fraction> payoff;  // what each strategy earns against the mix
    Stability stability = Stability::Unstable;
    std::vector<Strategy> alternatives;  // best replies the mix does not use
};

struct GameAnswer {
    std::vector<Strategy> strategies;
    std::vector<Equilibrium> equilibria;
    // Pairs of equilibria (indices) whose every mix in between is an equilibrium too.
    std::vector<std::pair<std::size_t, std::size_t>> continua;
};

// The game of the table's row payoffs among these strategies.
GameAnswer analysegame(const std::vector<Strategy>& strategies, const PayoffMatrix& payoffs);

}  // namespace tussle
