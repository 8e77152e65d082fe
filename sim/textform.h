// The text forms of the results: whole numbers and the "Percent" format.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace tussle {

// Room for the longest text either writer makes, with its terminating zero.
inline constexpr std::size_t textroom = 32;

// A text of at most eight characters held in one word, the first character in
// the lowest byte and zero bytes after the last: formed in a register and
// stored at once, so nothing waits on the stores of single characters.
struct ShortText {
    std::uint64_t chars = 0;
    std::size_t length = 0;
};

namespace detail {

// "00" to "99", the first character in the lower byte.
inline constexpr std::array<std::uint16_t, 100> digitpairs = [] {
    std::array<std::uint16_t, 100> pairs{};
    for (int i = 0; i < 100; ++i)
        pairs[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(('0' + i / 10) | ('0' + i % 10) << 8);
    return pairs;
}();

constexpr std::uint64_t digitpair(std::uint32_t twodigits) { return digitpairs[twodigits]; }

}  // namespace detail

// A whole number below 100000 in decimal, without a branch on its digits.
constexpr ShortText smallwholetext(std::uint32_t value) {
    const std::size_t length =
        1 + static_cast<std::size_t>(value >= 10) + static_cast<std::size_t>(value >= 100) +
        static_cast<std::size_t>(value >= 1000) + static_cast<std::size_t>(value >= 10000);
    const std::uint32_t high = value / 100;
    // All five digits, leading zeros included, the first in the lowest byte.
    const std::uint64_t five =
        ('0' + high / 100) | detail::digitpair(high % 100) << 8 | detail::digitpair(value % 100) << 24;
    return {five >> (8 * (5 - length)), length};
}

namespace detail {

// The eight digits of a number below 100000000, leading zeros included, the
// first in the lowest byte.
constexpr std::uint64_t eightdigits(std::uint32_t value) {
    const std::uint32_t high = value / 10000, low = value % 10000;
    return digitpair(high / 100) | digitpair(high % 100) << 16 | digitpair(low / 100) << 32 |
           digitpair(low % 100) << 48;
}

// A number below 100000000 without its leading zeros, 0 as "0".
inline char* leadingdigits(char* at, std::uint32_t value) {
    const std::size_t length =
        1 + static_cast<std::size_t>(value >= 10) + static_cast<std::size_t>(value >= 100) +
        static_cast<std::size_t>(value >= 1000) + static_cast<std::size_t>(value >= 10000) +
        static_cast<std::size_t>(value >= 100000) + static_cast<std::size_t>(value >= 1000000) +
        static_cast<std::size_t>(value >= 10000000);
    const std::uint64_t digits = eightdigits(value) >> (8 * (8 - length));
    std::memcpy(at, &digits, sizeof digits);
    return at + length;
}

inline char* alldigits(char* at, std::uint32_t value) {
    const std::uint64_t digits = eightdigits(value);
    std::memcpy(at, &digits, sizeof digits);
    return at + 8;
}

}  // namespace detail

// The decimal digits of a whole number, without a terminating zero, eight at a
// time from the table of pairs: the per-run CSV has a seed of twenty digits on
// every line. Returns their end; writes no further than 20 characters from `at`.
inline constexpr std::size_t digitsroom = 20;
inline char* wholedigits(char* at, std::uint64_t value) {
    constexpr std::uint64_t eight = 100000000;
    if (value < eight) return detail::leadingdigits(at, static_cast<std::uint32_t>(value));
    if (value < eight * eight) {
        at = detail::leadingdigits(at, static_cast<std::uint32_t>(value / eight));
        return detail::alldigits(at, static_cast<std::uint32_t>(value % eight));
    }
    at = detail::leadingdigits(at, static_cast<std::uint32_t>(value / (eight * eight)));
    at = detail::alldigits(at, static_cast<std::uint32_t>(value / eight % eight));
    return detail::alldigits(at, static_cast<std::uint32_t>(value % eight));
}

// A minus sign when negative, then the digits: room for 21 characters.
inline char* signeddigits(char* at, long long value) {
    if (value >= 0) return wholedigits(at, static_cast<std::uint64_t>(value));
    *at = '-';
    // In unsigned arithmetic, so even the most negative value has one.
    return wholedigits(at + 1, 0ULL - static_cast<std::uint64_t>(value));
}

// The "Percent" text of a number of hundredths below 1000000: "W.CC%".
constexpr ShortText hundredthstext(std::uint32_t hundredths) {
    const ShortText whole = smallwholetext(hundredths / 100);
    const std::uint64_t tail = '.' | detail::digitpair(hundredths % 100) << 8 | std::uint64_t{'%'} << 24;
    return {whole.chars | tail << (8 * whole.length), whole.length + 4};
}

// The texts of every share, "0.00%" to "100.00%", looked up rather than formed:
// a run's table holds thousands of them.
inline constexpr std::uint32_t sharehundredths = 10000;
extern const std::array<std::uint64_t, sharehundredths + 1> sharetexts;

constexpr ShortText sharetext(std::uint32_t hundredths) {  // at most sharehundredths
    const std::size_t length =
        5 + static_cast<std::size_t>(hundredths >= 1000) + static_cast<std::size_t>(hundredths >= 10000);
    return {sharetexts[hundredths], length};
}

namespace detail {

// magnitude * 10000 / divisor, rounded half away from zero, in Number
// arithmetic; the caller makes sure it fits.
template <class Number>
constexpr Number roundedhundredths(unsigned long long magnitude, unsigned long long divisor) {
    const Number scaled = static_cast<Number>(magnitude) * 10000U;
    const auto by = static_cast<Number>(divisor);
    Number hundredths = scaled / by;
    // The remainder is below divisor <= 2^63, so twice it still fits.
    if (2 * static_cast<unsigned long long>(scaled % by) >= divisor) ++hundredths;
    return hundredths;
}

std::size_t writewidepercent(char* out, long long num, long long den);

inline std::size_t writeshort(char* out, const ShortText& text) {
    std::memcpy(out, &text.chars, sizeof text.chars);
    out[text.length] = '\0';
    return text.length;
}

}  // namespace detail

// The hundredths of num / den rounded half up, in 32-bit arithmetic, whose
// division is the cheapest: for 0 <= num, num * 10000 < 2^32 and 0 < den < 2^32,
// which every share of a run meets.
constexpr bool smallquotient(long long num, long long den) {
    return num >= 0 && num <= 0xFFFFFFFFLL / 10000 && den > 0 && den <= 0xFFFFFFFFLL;
}
constexpr std::uint32_t smallhundredths(long long num, long long den) {
    return detail::roundedhundredths<std::uint32_t>(static_cast<unsigned long long>(num),
                                                    static_cast<unsigned long long>(den));
}

// The quotient num / den times 100, rounded half away from zero to two
// decimals, then "%": 1/32 reads "3.13%", -1/4 reads "-25.00%". The rounding
// is of the exact quotient, in integers, so 3/160 reads "1.88%"; never
// "-0.00%". A zero denominator gives the empty text. Returns the length.
inline std::size_t writepercent(char* out, long long num, long long den) {
    if (smallquotient(num, den)) {
        const std::uint32_t hundredths = smallhundredths(num, den);
        if (hundredths <= sharehundredths) return detail::writeshort(out, sharetext(hundredths));
        if (hundredths < 1000000) return detail::writeshort(out, hundredthstext(hundredths));
    }
    return detail::writewidepercent(out, num, den);
}
std::string percenttext(long long num, long long den);

// Decimal, a minus sign when negative, no blank or separator.
std::size_t writewhole(char* out, long long value);
std::string wholetext(long long value);

}  // namespace tussle
