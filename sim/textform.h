// The text forms of the results: whole numbers and the "Percent" format.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tussle {

// Room for the longest text either writer makes, with its terminating zero.
inline constexpr std::size_t textroom = 32;

namespace detail {

std::size_t writewidepercent(char* out, long long num, long long den);

inline char* writesmallwhole(char* p, std::uint32_t value) {
    if (value >= 1000) return std::to_chars(p, p + textroom, value).ptr;
    if (value >= 100) *p++ = static_cast<char>('0' + value / 100);
    if (value >= 10) *p++ = static_cast<char>('0' + value / 10 % 10);
    *p++ = static_cast<char>('0' + value % 10);
    return p;
}

}  // namespace detail

// The quotient num / den times 100, rounded half away from zero to two
// decimals, then "%": 1/32 reads "3.13%", -1/4 reads "-25.00%". The rounding
// is of the exact quotient, in integers, so 3/160 reads "1.88%"; never
// "-0.00%". A zero denominator gives the empty text. Returns the length.
// The shares of a run (0 <= num, num * 10000 and 0 < den below 2^32) take
// 32-bit arithmetic, whose division is the cheapest; the rest wider.
inline std::size_t writepercent(char* out, long long num, long long den) {
    if (num < 0 || den <= 0 || num > 0xFFFFFFFFLL / 10000 || den > 0xFFFFFFFFLL) {
        return detail::writewidepercent(out, num, den);
    }
    const auto scaled = static_cast<std::uint32_t>(num) * 10000U;
    const auto by = static_cast<std::uint32_t>(den);
    std::uint32_t hundredths = scaled / by;
    if (2ULL * (scaled % by) >= by) ++hundredths;
    char* p = detail::writesmallwhole(out, hundredths / 100);
    const std::uint32_t cents = hundredths % 100;
    p[0] = '.';
    p[1] = static_cast<char>('0' + cents / 10);
    p[2] = static_cast<char>('0' + cents % 10);
    p[3] = '%';
    p[4] = '\0';
    return static_cast<std::size_t>(p + 4 - out);
}
std::string percenttext(long long num, long long den);

// Decimal, a minus sign when negative, no blank or separator.
std::size_t writewhole(char* out, long long value);
std::string wholetext(long long value);

}  // namespace tussle
