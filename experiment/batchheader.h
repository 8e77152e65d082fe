// The batch that the leading comment lines of a per-run CSV describe: its
// seed, its settings with their sweep in the order its command gave them, and
// the runs of each point. Runs read back are checked against it.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "experiment/sweep.h"

namespace tussle::experiment {

struct BatchHeader {
    std::uint64_t seed = 0;
    Sweep sweep;
    long long runs = 0;  // of each point
    long long firstrun = 0;
    std::string command;  // the lines' texts as the file gives them
    std::string settings;
    std::string runsline;
    int stream = 0;  // the seeded stream of its runs

    long long total() const { return sweep.points() * runs; }
    // A run's place in the batch: its point's runs come before those of the next.
    long long place(long long point, long long run) const { return point * runs + run - firstrun; }
};

// A line of the header that does not describe a batch of this program.
class HeaderError : public std::invalid_argument {
public:
    enum class Line { Command, Settings, Runs };
    HeaderError(Line line, const std::string& why) : std::invalid_argument(why), line(line) {}
    Line line;
};

// The words of a command line as commandtext() quotes them; empty when the
// text is not so quoted.
std::optional<std::vector<std::string>> splitcommand(std::string_view text);

// The batch from the texts of its command, settings and runs lines; throws
// HeaderError.
BatchHeader readheader(std::uint64_t seed, const std::string& command, const std::string& settings,
                       const std::string& runs);

}  // namespace tussle::experiment
