// A pool held at the same chances of change turn after turn: its long-run
// births and deaths per turn, for the rest points of the model.
#pragma once

#include "sim/poolmoves.h"
#include "sim/settings.h"
#include "sim/strategy.h"

namespace tussle {

struct PoolRates {
    double births = 0;  // per step
    double deaths = 0;  // per step, a birth undone at death threshold 0 included
    double atzero = 1;  // share of steps that start with the pool at 0
};

// The pool starts again at 0 after every birth or death, so its long run is
// that of one such cycle: the expected steps at each value before the cycle
// ends, from one banded linear system. A step that leaves the pool where it is
// counts no death here, even a pool of 0 at death threshold 0: how often that
// happens depends on the whole turn, which only the caller knows.
PoolRates stationaryrates(Strategy s, const PoolMoves& moves, const SimulationSettings& settings);

}  // namespace tussle
