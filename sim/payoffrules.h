// The payoff table of a run: from the prize V, the cost C of losing a fight
// and the cost T of a display, by the rules of the four strategies, or given
// whole for any other game.
#pragma once

#include <string>

#include "sim/settings.h"
#include "sim/strategy.h"

namespace tussle {

// An entry of the table as V, C and T give it: twice the payoff is
// v V + c C + t T, so that a fractional payoff is seen before it is formed.
struct PayoffRule {
    int v = 0;
    int c = 0;
    int t = 0;
    const char* text = "0";  // the rule as the refusals write it
};

// The rule of the row strategy against the column strategy.
const PayoffRule& payoffrule(Strategy row, Strategy column);

// Twice each payoff of the table V, C and T give.
PayoffMatrix doubledpayoffs(int value, int cost, int display);

// The run's table: its own, or else the one its value, cost and display give
// (halved; checkpayoffs refuses a fractional entry).
PayoffMatrix rowpayoffs(const SimulationSettings& settings);

// Throws std::invalid_argument, naming the entry and its value, for a table
// with a fractional payoff, a payoff beyond payoffbound, or a loss for a Dove
// or a Bully, whose pools have no death test to stop their fall.
void checkpayoffs(const SimulationSettings& settings);

// The greatest common divisor of the table's payoffs, 1 for a table of
// zeros: every pool is a multiple of it.
int poolgrain(const PayoffMatrix& payoffs);

// "Hawk against Dove".
std::string entryname(Strategy row, Strategy column);

}  // namespace tussle
