// The lines that refuse tussle-batch's arguments: one line each, naming the
// flag, the value as given and what is allowed.
#pragma once

#include <string>
#include <vector>

namespace tussle::experiment {

// Thrown with the one line for standard error that refuses the arguments.
struct Refusal {
    std::string line;
};

// Control characters of a value written as escapes, so that the error stays
// one line and cannot drive the terminal: a line break reads \n.
std::string oneline(const std::string& text);

// "tussle-batch: --flag value: why; allowed: ...", the value escaped and cut when long.
std::string badvalue(const std::string& flag, const std::string& value, const std::string& why,
                     const std::string& allowed);

// "tussle-batch: token: unknown flag (did you mean --flag?); ...", with the
// flag of `known` that a misspelt one most likely meant.
std::string unknownflag(const std::string& token, const std::vector<std::string>& known);

// Throws the line that refuses `flag` beside `other`.
[[noreturn]] void notwith(const std::string& flag, const std::string& other, const std::string& allowed);

// A refused value as the error line shows it.
std::string shown(const std::string& value);

}  // namespace tussle::experiment
