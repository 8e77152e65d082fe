#include "sim/textform.h"

#include <charconv>

namespace tussle {

std::size_t writewhole(char* out, long long value) {
    const auto result = std::to_chars(out, out + textroom - 1, value);
    *result.ptr = '\0';
    return static_cast<std::size_t>(result.ptr - out);
}

std::size_t writepercent(char* out, long long num, long long den) {
    if (den == 0) {
        out[0] = '\0';
        return 0;
    }
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const bool negative = num < 0;
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(num) : static_cast<unsigned long long>(num);
    const unsigned long long divisor = static_cast<unsigned long long>(den);
    // Shares and growths are quotients of 16-bit totals, far inside 64 bits.
    const unsigned long long scaled = magnitude * 10000ULL;
    unsigned long long hundredths = scaled / divisor;
    if (2 * (scaled % divisor) >= divisor) ++hundredths;

    char* p = out;
    if (negative && hundredths != 0) *p++ = '-';
    p = std::to_chars(p, out + textroom - 5, hundredths / 100).ptr;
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
