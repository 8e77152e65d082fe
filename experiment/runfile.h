// Per-run CSV files read back, as this program writes them. They come from
// outside, so each line is checked: its fields, its settings, and that its
// values are those its counts give, byte for byte.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "experiment/runner.h"
#include "sim/settings.h"

namespace tussle::experiment {

// A line that is not what this program writes: the file, the line number and
// why; without a file, why alone, for what no one line shows.
class InputError : public std::runtime_error {
public:
    InputError(const std::string& file, long long line, const std::string& why);
};

struct RunLine {
    RunRecord record;
    SimulationSettings settings;
    long long line = 0;
};

// A comment line that says where the runs came from.
struct OriginLine {
    enum class Kind { Seed, Command, Settings, Runs, Stream };
    Kind kind = Kind::Seed;
    std::string text;        // after "# seed: " and the like
    std::uint64_t seed = 0;  // the seed line's number
    long long line = 0;
};

class RunFileReader {
public:
    // Lines longer than this are not this program's.
    static constexpr std::size_t longestline = 1 << 22;

    // Calls onorigin for each seed, command, settings, runs or stream line and onrun
    // for each run's line, in the file's order, until onrun returns false;
    // throws InputError.
    static void read(const std::string& file, const std::function<bool(const RunLine&)>& onrun,
                     const std::function<void(const OriginLine&)>& onorigin);

    // Where each run's line says its run is, from its run and point fields
    // alone, read quickly: calls onrun(point, run, line number) until it
    // returns false. False when it stops before the end: at a line whose
    // fields are not such numbers, which read() then tells of, or where onrun
    // returned false. Throws InputError for a file that cannot be read or is
    // cut short.
    static bool scan(const std::string& file,
                     const std::function<bool(long long point, long long run, long long line)>& onrun);

    // One run's line, without its line break; throws InputError.
    static RunLine readline(const std::string& file, long long number, std::string_view line);

    // What one line leaves for the next, which is most often of the same point.
    struct LineMemo {
        bool known = false;
        std::string settingstext;  // the line's setting columns, as read
        SimulationSettings settings;
        long long columnspoint = -1;  // the point of `columns`
        std::string columns;          // as the program writes them
        std::string expected;
    };
    static RunLine readline(const std::string& file, long long number, std::string_view line, LineMemo& memo);
};

}  // namespace tussle::experiment
