// The options of a batch from tussle-batch's flags, read by its rules: every
// value and every list entry checked before any run, each refusal the one
// line the program prints. tussle-batch and the Python module read their
// options here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "experiment/batchoptions.h"

namespace tussle::experiment {

struct OptionsRead {
    std::optional<BatchOptions> options;  // set when the flags are allowed
    std::string err;                      // else the one line that refuses them, escaped
};

// The arguments without the program name; --help and --version are the
// program's to answer and are passed over here.
OptionsRead readoptions(const std::vector<std::string>& args);

// The line that refuses --every `every` (as given, `text`) for a batch of at
// most `turns` turns, which would record more turns than a batch holds; empty
// where it records few enough.
std::string everymisfit(const std::string& text, int every, int turns);

// The K of --every a batch of at most `turns` turns records with: `given`
// where it is above 0, else the least that records few enough.
int everyfor(int given, int turns);

}  // namespace tussle::experiment
