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

// A line that is not what this program writes: the file, the line number and why.
class InputError : public std::runtime_error {
public:
    InputError(const std::string& file, long long line, const std::string& why);
};

struct RunLine {
    RunRecord record;
    SimulationSettings settings;
    long long line = 0;
};

// The leading comments of a batch, as found.
struct FileOrigin {
    std::optional<std::uint64_t> seed;
    std::string settings;  // the settings line's text, empty when none
    std::string runs;      // the runs line's text, empty when none
    // The seeded stream: from the stream line, or 1 for a seed line with no
    // stream line after it in the file's leading comments.
    std::optional<int> stream;
    long long line = 0;  // where the line stands
};

class RunFileReader {
public:
    // Lines longer than this are not this program's.
    static constexpr std::size_t longestline = 1 << 22;

    // Calls onrun for each run's line and onorigin for each seed, settings,
    // runs or stream line, in the file's order; throws InputError.
    static void read(const std::string& file, const std::function<void(const RunLine&)>& onrun,
                     const std::function<void(const FileOrigin&)>& onorigin);

    // One run's line, without its line break; throws InputError.
    static RunLine readline(const std::string& file, long long number, std::string_view line);
};

}  // namespace tussle::experiment
