// The long form of a batch's per-turn counts: one line per run, turn and
// population, every cell a whole number, for data frames read in one call.
#pragma once

#include <cstdint>
#include <string>

#include "experiment/runner.h"
#include "sim/settings.h"

namespace tussle::experiment {

// The header line, without a line break.
std::string longheader();

// Plays the run and appends its lines: turn 0 holds the counts at the start,
// turn t those after it; a one-population run has lines of population 1 only.
RunRecord appendlongrun(std::string& out, const SimulationSettings& settings, long long point, long long run,
                        std::uint64_t seed);

// The bytes of text a run of `turns` turns in `populations` populations may
// take, to size the blocks handed over.
std::size_t longrunbytes(int turns, int populations);

}  // namespace tussle::experiment
