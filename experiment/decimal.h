// Numbers on the command line read as decimal text by their exact value, so
// that "0.5000000000", "-0" and "+5" mean what they say.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tussle::experiment {

// An optional sign, digits, and an optional point with more digits; at least
// one digit in all. No exponent, no blanks.
struct Decimal {
    bool negative = false;  // never for a value of 0
    std::string whole;      // without leading zeros; empty for 0
    std::string fraction;   // without trailing zeros
};

std::optional<Decimal> readdecimal(std::string_view text);

// The value times 10^decimals when that is a whole number within long long.
std::optional<long long> scaled(const Decimal& d, int decimals);

// The value when it is a whole number from 0 to 2^64 - 1.
std::optional<std::uint64_t> unsignedvalue(const Decimal& d);

}  // namespace tussle::experiment
