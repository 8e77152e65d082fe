/*
 * Holds the precomputed share texts and the writers for numbers the header's fast path does not
 * take. A percentage is worked out on magnitudes as a whole count of hundredths, with the sign
 * kept apart, then split into whole percent and two decimals. Arithmetic stays in 64 bits while
 * the scaled numerator fits and moves to 128 bits beyond that.
 */
#include "sim/textform.h"

#include <charconv>
#include <cstdint>

namespace tussle {

// Filled at compile time. Only the characters are kept, since sharetext derives the length from
// the number; the longest, "100.00%", takes seven of the word's eight bytes.
constexpr std::array<std::uint64_t, sharehundredths + 1> sharetexts = [] {
    std::array<std::uint64_t, sharehundredths + 1> texts{};
    for (std::uint32_t h = 0; h <= sharehundredths; ++h) texts[h] = hundredthstext(h).chars;
    return texts;
}();

std::size_t writewhole(char* out, long long value) {
    // One byte is held back for the terminating zero; the longest value has 20 characters, so the
    // conversion always fits.
    const auto result = std::to_chars(out, out + textroom - 1, value);
    *result.ptr = '\0';
    return static_cast<std::size_t>(result.ptr - out);
}

namespace {

// Wide enough for any 64-bit magnitude times 10000.
__extension__ typedef unsigned __int128 widenumber;

unsigned long long magnitudeof(long long v) {
    // In unsigned arithmetic, so even the most negative value has one.
    return v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
}

char* writewholepercent(char* p, unsigned long long whole) {
    return std::to_chars(p, p + textroom, whole).ptr;
}

// The whole percent can pass 64 bits (100 times the largest quotient).
char* writewholepercent(char* p, widenumber whole) {
    if (whole <= static_cast<widenumber>(~0ULL)) {
        return writewholepercent(p, static_cast<unsigned long long>(whole));
    }
    // The remainders give the last digit first, so they are collected here and copied out
    // backwards. Zero would yield no digits, but it takes the 64-bit branch above.
    char digits[textroom];
    char* d = digits;
    for (; whole != 0; whole /= 10) *d++ = static_cast<char>('0' + static_cast<int>(whole % 10));
    while (d != digits) *p++ = *--d;
    return p;
}

template <class Number>
std::size_t writehundredths(char* out, bool negative, Number hundredths) {
    char* p = out;
    // The sign is dropped when rounding leaves nothing: -1/100000 reads "0.00%".
    if (negative && hundredths != 0) *p++ = '-';
    p = writewholepercent(p, hundredths / 100);
    const auto cents = static_cast<int>(hundredths % 100);
    *p++ = '.';
    *p++ = static_cast<char>('0' + cents / 10);
    *p++ = static_cast<char>('0' + cents % 10);
    *p++ = '%';
    *p = '\0';
    return static_cast<std::size_t>(p - out);
}

}  // namespace

std::size_t detail::writewidepercent(char* out, long long num, long long den) {
    if (den == 0) {
        out[0] = '\0';
        return 0;
    }
    // Two negatives cancel, so -1/-4 reads "25.00%". Rounding the magnitudes is what makes halves
    // go away from zero on both sides.
    const bool negative = (num < 0) != (den < 0);
    const unsigned long long magnitude = magnitudeof(num);
    const unsigned long long divisor = magnitudeof(den);
    // The largest numerator that can be multiplied by 10000 without overflowing 64 bits.
    if (magnitude <= ~0ULL / 10000U) {
        return writehundredths(out, negative,
                               detail::roundedhundredths<unsigned long long>(magnitude, divisor));
    }
    return writehundredths(out, negative, detail::roundedhundredths<widenumber>(magnitude, divisor));
}

std::string percenttext(long long num, long long den) {
    char buffer[textroom];
    // The length is passed along, so a zero denominator gives an empty string.
    return {buffer, writepercent(buffer, num, den)};
}

std::string wholetext(long long value) {
    char buffer[textroom];
    return {buffer, writewhole(buffer, value)};
}

}  // namespace tussle
