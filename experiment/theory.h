// What game theory says of the payoff table restricted to the strategies in
// play: every symmetric equilibrium mix, found by enumerating supports, and
// its stability, all in exact fractions.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "experiment/rational.h"
#include "sim/inplay.h"
#include "sim/settings.h"
#include "sim/strategy.h"

namespace tussle::experiment {

enum class Stability { EvolutionarilyStable, NeutrallyStable, Unstable };

struct Equilibrium {
    std::vector<Rational> mix;     // share of each strategy of the game, in game order
    std::vector<Rational> payoff;  // what each strategy earns against the mix
    Stability stability = Stability::Unstable;
    std::vector<Strategy> alternatives;  // best replies the mix does not use
};

struct GameAnswer {
    std::vector<Strategy> strategies;
    std::vector<Equilibrium> equilibria;
    // Pairs of equilibria (indices) whose every mix in between is an equilibrium too.
    std::vector<std::pair<std::size_t, std::size_t>> continua;
};

// The game of the row payoffs of the payoff table among these strategies.
GameAnswer analysegame(const std::vector<Strategy>& strategies);

// What the game and this model say of the settings, as lines of plain text:
// the game's equilibria, this model's rest points, why the two differ, and the
// expected shares at the last turn.
struct TheoryParts {
    std::vector<std::string> game;
    std::vector<std::string> model;
    std::vector<std::string> difference;
    std::string expected;
};
TheoryParts theoryparts(const SimulationSettings& settings);
std::vector<std::string> answerlines(const GameAnswer& answer);

// The same, each line starting with "# " so that CSV readers can skip them as
// comments.
std::string theorytext(const SimulationSettings& settings);
std::string answertext(const GameAnswer& answer);

}  // namespace tussle::experiment
