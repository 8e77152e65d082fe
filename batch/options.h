// The command line of tussle-batch: one flag per settings field with the
// window's allowed values and defaults, the batch flags and the output flags.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/settings.h"

namespace tussle::batch {

enum class OutputKind { Runs, Table, Stats, Theory };

inline constexpr long long maxruns = 10'000'000;
inline constexpr long long maxfirstrun = 999'999'999'999;
inline constexpr int maxthreads = 1024;

// The initial count flags, per population in code order.
inline constexpr std::array<const char*, 8> countflags{"--hawks1",       "--doves1",      "--bullies1",
                                                       "--retaliators1", "--hawks2",      "--doves2",
                                                       "--bullies2",     "--retaliators2"};

struct BatchOptions {
    SimulationSettings settings;
    long long runs = 1;
    std::optional<std::uint64_t> seed;  // empty: pick one from the clock
    long long firstrun = 0;
    int threads = 1;
    OutputKind output = OutputKind::Runs;
    std::string chart;       // file name; empty for no chart
    std::string outputfile;  // empty for standard output
};

struct ParseResult {
    std::optional<BatchOptions> options;  // set when a batch is to run
    int exitcode = 0;                     // 0 after --help or --version, 2 for bad input
    std::string out;                      // text for standard output (help, version)
    std::string err;                      // the one line for standard error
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
};
std::vector<FlagDoc> flagdocs();

}  // namespace tussle::batch
