// Why this model's rest points are not the game's equilibria, in a few plain
// sentences for the settings.
#pragma once

#include <string>
#include <vector>

#include "sim/game.h"
#include "sim/restpoint.h"
#include "sim/settings.h"

namespace tussle::experiment {

// The game's answer and the rest points must be those of the settings. None
// where fewer than two strategies are in play or no encounter happens.
std::vector<std::string> differencelines(const SimulationSettings& settings, const GameAnswer& game,
                                         const RestPoints& rest);

}  // namespace tussle::experiment
