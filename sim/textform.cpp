#include "sim/textform.h"

#include <charconv>

namespace tussle {

std::size_t writewhole(char* out, long long value) {
    const auto result = std::to_chars(out, out + textroom - 1, value);
    *result.ptr = '\0';
    return static_cast<std::size_t>(result.ptr - out);
}

// Wide enough for any 64-bit magnitude times 10000.
__extension__ typedef unsigned __int128 widenumber;

std::size_t writepercent(char* out, long long num, long long den) {
    if (den == 0) {
        out[0] = '\0';
        return 0;
    }
    // Magnitudes in unsigned arithmetic, so even the most negative value has one.
    const auto magnitudeof = [](long long v) {
        return v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    };
    const bool negative = (num < 0) != (den < 0);
    const unsigned long long divisor = magnitudeof(den);
    const widenumber scaled = static_cast<widenumber>(magnitudeof(num)) * 10000U;
    widenumber hundredths = scaled / divisor;
    if (2 * (scaled % divisor) >= divisor) ++hundredths;

    char* p = out;
    if (negative && hundredths != 0) *p++ = '-';
    // The whole percent can pass 64 bits (100 times the largest quotient).
    char digits[textroom];
    char* d = digits;
    for (widenumber whole = hundredths / 100; d == digits || whole != 0; whole /= 10) {
        *d++ = static_cast<char>('0' + static_cast<int>(whole % 10));
    }
    while (d != digits) *p++ = *--d;
    const auto cents = static_cast<char>(hundredths % 100);
    *p++ = '.';
    *p++ = static_cast<char>('0' + cents / 10);
    *p++ = static_cast<char>('0' + cents % 10);
    *p++ = '%';
    *p = '\0';
    return static_cast<std::size_t>(p - out);
}

std::string percenttext(long long num, long long den) {
    char buffer[textroom];
    return {buffer, writepercent(buffer, num, den)};
}

std::string wholetext(long long value) {
    char buffer[textroom];
    return {buffer, writewhole(buffer, value)};
}

}  // namespace tussle
