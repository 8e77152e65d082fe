// What a strategy's pool spends, in points of payoff, for each member it
// gains: where this model parts from the game, which counts every point alike.
#pragma once

#include <optional>

#include "sim/poolmoves.h"
#include "sim/settings.h"
#include "sim/strategy.h"

namespace tussle {

// The payoff a pool of s takes in per step, over the members it gains per step
// (births less deaths), with its opponents' mix held fixed and the pool
// settled into its long run. The reproduction threshold where a pool lands on
// its thresholds exactly; more where each birth loses what lay above it. Empty
// where the pool takes in no payoff or gains no members, and for a Hawk or
// Retaliator at death threshold 0, whose pool of 0 dies in turns it does not
// play, whatever it earns.
std::optional<double> pointspermember(const SimulationSettings& settings, Strategy s,
                                      const Shares& opponents);

}  // namespace tussle
