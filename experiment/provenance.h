// The comment lines that lead the CSV, statistics and per-turn outputs with
// where they came from: the program's version, the command, the batch seed,
// the settings and the runs. CSV readers told to skip lines that start with
// "#" (pandas' comment="#", R's comment.char) read past them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "experiment/batchoptions.h"

namespace tussle::experiment {

inline constexpr const char* commandlinestart = "# command: ";
inline constexpr const char* seedlinestart = "# seed: ";
inline constexpr const char* settingslinestart = "# settings: ";
inline constexpr const char* runslinestart = "# runs: ";
// The seeded stream the runs come from (SeededRandom::streamversion): the same
// seed gives other runs in another stream. Files from before it was named
// have a seed line and no stream line: stream 1.
inline constexpr const char* streamlinestart = "# stream: ";

// "stream 2", and for stream 1 what it is.
std::string streamtext(int stream);

// The command line as given, without the flags that do not change the
// output's bytes (--output, --chart, --threads, --part), quoted for a shell.
std::string commandtext(const std::vector<std::string>& args);

// "mode 1, hawks1 50, ..., death -200:0:10, mutation 0, bully off, retaliator off".
std::string settingstext(const Sweep& sweep);

// "100 of each of 21 points, from run 0".
std::string runstext(long long runs, long long points, long long firstrun);

// Every line, each ending in a line break.
std::string provenance(const BatchOptions& options, std::uint64_t seed);

// The same for statistics read back from files: the seed, settings, runs and
// stream lines as the files gave them, when they did.
std::string provenance(const std::vector<std::string>& args, const std::optional<std::uint64_t>& seed,
                       const std::string& settings, const std::string& runs,
                       const std::optional<int>& stream);

}  // namespace tussle::experiment
