// What the game and this model say of the settings, together: the game's
// equilibria, this model's rest points, why the two differ, and the expected
// shares at the last turn.
#pragma once

#include <string>
#include <vector>

#include "sim/settings.h"

namespace tussle::experiment {

// As lines of plain text.
struct TheoryParts {
    std::vector<std::string> game;
    std::vector<std::string> model;
    std::vector<std::string> difference;
    std::string expected;
};
TheoryParts theoryparts(const SimulationSettings& settings);

// The same, each line starting with "# " so that CSV readers can skip them as
// comments.
std::string theorytext(const SimulationSettings& settings);

}  // namespace tussle::experiment
