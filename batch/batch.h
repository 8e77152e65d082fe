// The program: parse the flags, run the batch, print what was asked for.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "batch/options.h"

namespace tussle::batch {

// A batch seed from the system clock.
std::uint64_t clockseed();

// Runs the batch the options describe; returns the exit code.
int runprogram(const experiment::BatchOptions& options, std::ostream& out, std::ostream& err,
               bool progressbar);

// Parses the arguments (without the program name) and runs; returns the exit code.
int runmain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool progressbar);

}  // namespace tussle::batch
