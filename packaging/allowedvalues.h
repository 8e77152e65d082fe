// What a shell can offer for a flag's value, read from the allowed-values text
// that --help shows ("1 or 2", "0 to 100", "0 down to -200 in steps of 10",
// "0 to 1 in steps of 0.05", "a ... file ending in .svg or .png").
#pragma once

#include <string>
#include <vector>

namespace tussle::packaging {

struct AllowedValues {
    enum class Kind {
        List,     // values: every value the flag takes
        Files,    // extensions: files ending in one of them; any file when empty
        Open,     // a range too long to offer
        Unknown,  // a text this reader does not understand
    };
    Kind kind = Kind::Unknown;
    std::vector<std::string> values;
    std::vector<std::string> extensions;  // without the dot
};

// Longer ranges are Open.
inline constexpr long long maxlisted = 200;

AllowedValues readallowed(const std::string& allowed);

}  // namespace tussle::packaging
