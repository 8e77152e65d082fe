// The flags of tussle-batch: the settings from their table, then the flags of
// the batch and of its output, each with its allowed values, default and
// purpose. The checks of the options, the help, the manual page, the shell
// completion and the Python module's settings all read this one table.
#pragma once

#include <string>
#include <vector>

namespace tussle::experiment {

inline constexpr const char* programname = "tussle-batch";
// The flag that takes every argument up to the next flag.
inline constexpr const char* manyfilesflag = "--stats-from";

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

// The extensions of the chart's kinds of file.
const std::vector<std::string>& chartextensions();

// Every CPU the process may run on, at least 1.
int defaultthreads();

}  // namespace tussle::experiment
