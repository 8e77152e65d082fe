// The options of a batch from tussle-batch's flags, read by its rules: every
// value and every list entry checked before any run, each refusal the one
// line the program prints. tussle-batch and the Python module read their
// options here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "experiment/batchoptions.h"
#include "experiment/runner.h"

namespace tussle::experiment {

struct OptionsRead {
    std::optional<BatchOptions> options;  // set when the flags are allowed
    std::string err;                      // else the one line that refuses them, escaped
};

// The arguments without the program name; --help and --version are the
// program's to answer and are passed over here.
OptionsRead readoptions(const std::vector<std::string>& args);

// The line that refuses --every `every` (as given, `text`) for the plan,
// which would record more turns, or hold more bytes of per-turn statistics,
// than a batch holds; empty where it fits. Up to maxrecordedturns turns every
// K fits, as every turn always has.
std::string everymisfit(const BatchPlan& plan, const std::string& text, int every);

// The K of --every the plan records with where none is given: the least of
// 1, 2, 5, 10, 20, 50, 100, ... that fits.
int everyfor(const BatchPlan& plan);

}  // namespace tussle::experiment
