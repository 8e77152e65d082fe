// The command line of tussle-batch: one flag per settings field with the
// window's allowed values and defaults, the batch flags and the output flags.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "experiment/batchoptions.h"
#include "sim/settings.h"

namespace tussle::batch {

struct ParseResult {
    std::optional<experiment::BatchOptions> options;  // set when a batch is to run
    int exitcode = 0;                                 // 0 after --help or --version, 2 for bad input
    std::string out;                                  // text for standard output (help, version)
    std::string err;                                  // the one line for standard error
};

// The arguments without the program name.
ParseResult parseoptions(const std::vector<std::string>& args);

// Every CPU the process may run on, at least 1.
int defaultthreads();

// A flag as --help describes it; the manual page and the shell completion are
// made from these.
struct FlagDoc {
    std::string name;
    bool takesvalue = false;
    std::string allowed;      // empty for a flag without value
    std::string defaulttext;  // empty where there is none
    std::string purpose;
    std::vector<std::string> values = {};      // every value it takes, where they can be listed
    bool file = false;                         // takes file names: those ending in one of the
    std::vector<std::string> extensions = {};  // extensions (without the dot), any when none
};
std::vector<FlagDoc> flagdocs();

}  // namespace tussle::batch
