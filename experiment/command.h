// A tussle-batch command line that runs the given settings, for a user who
// wants to set one run of the window against many.
#pragma once

#include <string>
#include <vector>

#include "sim/settings.h"

namespace tussle::experiment {

// "tussle-batch --mode 1 --hawks1 50 ... --mutation 0" followed by `more`.
// Every setting a run reads is written out, so the command does not depend on
// the program's defaults; the counts of a switched-off strategy (0 by rule)
// and of population 2 in a one-population run are left out. No word needs
// quoting in a shell.
std::vector<std::string> commandwords(const SimulationSettings& settings,
                                      const std::vector<std::string>& more = {});

// The words joined by blanks.
std::string commandline(const std::vector<std::string>& words);

}  // namespace tussle::experiment
