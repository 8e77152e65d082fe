// What a batch is asked to make: the settings and their sweep, the runs, the
// seed, the output and where it goes. The command line of tussle-batch fills it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "experiment/sweep.h"

namespace tussle::experiment {

// Runs: one CSV line per run; Table: each run's table; Stats: statistics of
// each point; PerTurn: statistics of each turn's shares; Theory: the game's
// and this model's answers; Replay: the table of the run with a given seed;
// Long: every run's counts at every turn, one line per turn and population.
enum class OutputKind { Runs, Table, Stats, PerTurn, Theory, Replay, Long };

inline constexpr long long maxruns = 10'000'000;
inline constexpr long long maxfirstrun = 999'999'999'999;
inline constexpr int maxthreads = 1024;
inline constexpr long long maxpoints = 1'000'000;
inline constexpr long long maxparts = 1'000'000;
// The most turns of a point whose per-turn statistics a batch holds: past
// them it records every K-th turn, at most this many, and holds at most
// maxheldturnbytes of statistics at once, so that it keeps within 256 MB.
inline constexpr int maxrecordedturns = 10'000;
inline constexpr std::size_t maxheldturnbytes = std::size_t{160} << 20;

struct BatchOptions {
    // The settings, and the swept ones' lists; sweep.base holds the first
    // value of each list.
    Sweep sweep;
    long long runs = 1;                 // of each point
    std::optional<std::uint64_t> seed;  // empty: pick one from the clock
    long long firstrun = 0;
    long long part = 1;  // piece `part` of `parts` of the whole output
    long long parts = 1;
    int threads = 1;
    bool progress = false;  // lines for a log, rather than a bar on a terminal
    OutputKind output = OutputKind::Runs;
    std::uint64_t replay = 0;  // the run's seed, for OutputKind::Replay
    // The per-turn record's turns: every `every`-th and the last
    // (experiment/turnsampling.h); 0 with --stats-from where not given, to
    // be chosen from the files' turns.
    int every = 1;
    std::string chart;                   // file name; empty for no chart
    std::string map;                     // the value a sweep's chart shows (mapvalues); empty for its own
    std::string outputfile;              // empty for standard output
    std::vector<std::string> statsfrom;  // per-run CSV files to read instead of running
    std::vector<std::string> args;       // as given, for the lines that say where an output came from
};

}  // namespace tussle::experiment
