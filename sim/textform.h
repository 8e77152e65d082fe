// The text forms of the results: whole numbers and the "Percent" format.
#pragma once

#include <cstddef>
#include <string>

namespace tussle {

// Room for the longest text either writer makes, with its terminating zero.
inline constexpr std::size_t textroom = 32;

// The quotient num / den times 100, rounded half away from zero to two
// decimals, then "%": 1/32 reads "3.13%", -1/4 reads "-25.00%". The rounding
// is of the exact quotient, in integers, so 3/160 reads "1.88%"; never
// "-0.00%". A zero denominator gives the empty text. Returns the length.
std::size_t writepercent(char* out, long long num, long long den);
std::string percenttext(long long num, long long den);

// Decimal, a minus sign when negative, no blank or separator.
std::size_t writewhole(char* out, long long value);
std::string wholetext(long long value);

}  // namespace tussle
