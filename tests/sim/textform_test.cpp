// The text forms: "Percent" from an exact quotient, and whole numbers.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "sim/random.h"
#include "sim/textform.h"

namespace tussle {
namespace {

struct PercentCase {
    long long num;
    long long den;
    const char* text;
};

class Percent : public ::testing::TestWithParam<PercentCase> {};

TEST_P(Percent, RoundsTheExactQuotientHalfAwayFromZero) {
    const PercentCase& c = GetParam();
    EXPECT_EQ(percenttext(c.num, c.den), c.text) << c.num << " / " << c.den;
    // The buffer form must give the same text, return its length without the closing zero, and
    // write that zero, so textroom has to hold both.
    char buffer[textroom];
    const std::size_t n = writepercent(buffer, c.num, c.den);
    EXPECT_EQ(std::string(buffer, n), c.text);
    EXPECT_EQ(buffer[n], '\0');
}

// Halves move away from zero on both sides: 1/32 is 3.125% and gives 3.13%, -3/160 is -1.875% and
// gives -1.88%. 1/20000 is 0.005% and still shows as 0.01%, while 1/20001 falls just below the
// half. Signs cancel or combine whichever side they are on, a result that rounds to zero has no
// minus, and a denominator of 0 gives empty text whatever the numerator.
INSTANTIATE_TEST_SUITE_P(
    Cases, Percent,
    ::testing::Values(
        PercentCase{0, 5, "0.00%"}, PercentCase{1, 2, "50.00%"}, PercentCase{1, 1, "100.00%"},
        PercentCase{1, 3, "33.33%"}, PercentCase{2, 3, "66.67%"}, PercentCase{1, 32, "3.13%"},
        PercentCase{3, 160, "1.88%"}, PercentCase{1, 8, "12.50%"}, PercentCase{1, 20000, "0.01%"},
        PercentCase{1, 20001, "0.00%"}, PercentCase{5, 1, "500.00%"}, PercentCase{-1, 4, "-25.00%"},
        PercentCase{1, -4, "-25.00%"}, PercentCase{-1, -4, "25.00%"}, PercentCase{-1, 32, "-3.13%"},
        PercentCase{-3, 160, "-1.88%"}, PercentCase{-1, 20000, "-0.01%"}, PercentCase{-1, 20001, "0.00%"},
        PercentCase{-1, 30000, "0.00%"}, PercentCase{0, -7, "0.00%"}, PercentCase{-399, 1, "-39900.00%"},
        PercentCase{-97, 3, "-3233.33%"}, PercentCase{12399, 12400, "99.99%"}, PercentCase{1, 0, ""},
        PercentCase{0, 0, ""}, PercentCase{-5, 0, ""}),
    [](const auto& info) {
        // A test name cannot hold a minus sign, so -399 over 1 becomes minus399_over_1.
        const auto sign = [](long long v) { return (v < 0 ? "minus" : "") + std::to_string(v < 0 ? -v : v); };
        return sign(info.param.num) + "_over_" + sign(info.param.den);
    });

// 3/160 as a double lies just below 0.01875, so rounding the double to four
// decimals gives 0.0187; the text must come from the exact quotient.
TEST(Percent, NaiveDoubleRoundingWouldDiffer) {
    char naive[32];
    std::snprintf(naive, sizeof naive, "%.4f", 3.0 / 160.0);
    // Checks the premise first: if the plain double rounded to 0.0188 here, the line below would
    // prove nothing.
    ASSERT_STREQ(naive, "0.0187");
    EXPECT_EQ(percenttext(3, 160), "1.88%");
}

// Exact over the whole range of its arguments: the most negative values have
// no negation in 64 bits, and 100 times a large quotient passes 64 bits.
TEST(Percent, ExtremeArguments) {
    constexpr long long most = std::numeric_limits<long long>::max();
    constexpr long long least = std::numeric_limits<long long>::min();
    // least / 1 as a percentage has 21 digits before the point, more than 64 bits can hold. most /
    // least is just short of -1 and rounds to -100.00%, while 1 / least rounds to zero and drops
    // its sign.
    const struct {
        long long num;
        long long den;
        const char* text;
    } cases[] = {
        {least, 1, "-922337203685477580800.00%"},
        {least, -1, "922337203685477580800.00%"},
        {most, 1, "922337203685477580700.00%"},
        {most, 3, "307445734561825860233.33%"},
        {most, -most, "-100.00%"},
        {least, least, "100.00%"},
        {most, least, "-100.00%"},
        {1, least, "0.00%"},
        {-1, least, "0.00%"},
        {least, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(percenttext(c.num, c.den), c.text) << c.num << " / " << c.den;
        char buffer[textroom];
        const std::size_t n = writepercent(buffer, c.num, c.den);
        // Strictly less, to leave a place for the closing zero; the longest text here has 26
        // characters.
        EXPECT_LT(n, textroom);
        EXPECT_EQ(std::string(buffer, n), c.text);
    }
}

TEST(Percent, NeverNegativeZero) {
    // -1 / 20000 is exactly -0.005% and still gives -0.01%, so 20001 is the first denominator
    // whose result rounds to zero and must lose its sign.
    for (long long den = 20001; den < 20200; ++den) EXPECT_EQ(percenttext(-1, den), "0.00%");
}

struct WholeCase {
    long long value;
    const char* text;
};

class Whole : public ::testing::TestWithParam<WholeCase> {};

TEST_P(Whole, DecimalWithoutBlanks) {
    const WholeCase& c = GetParam();
    EXPECT_EQ(wholetext(c.value), c.text);
    char buffer[textroom];
    const std::size_t n = writewhole(buffer, c.value);
    EXPECT_EQ(std::string(buffer, n), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, Whole,
                         ::testing::Values(WholeCase{0, "0"}, WholeCase{1, "1"}, WholeCase{100, "100"},
                                           WholeCase{3000, "3000"}, WholeCase{12400, "12400"},
                                           WholeCase{-10, "-10"}, WholeCase{-32768, "-32768"},
                                           WholeCase{32767, "32767"}),
                         [](const auto& info) {
                             const long long v = info.param.value;
                             return (v < 0 ? "minus" : "") + std::to_string(v < 0 ? -v : v);
                         });

// The digits of the per-run CSV's whole numbers: as std::to_chars forms them,
// at each change in their number of digits and at the ends of their types,
// and never written further than their room.
std::string digitsof(std::uint64_t value) {
    char buffer[digitsroom + 8];
    // The fill character is no digit, so a write that runs past digitsroom shows up in the first
    // byte after it.
    std::memset(buffer, '#', sizeof buffer);
    char* end = wholedigits(buffer, value);
    EXPECT_EQ(buffer[digitsroom], '#') << value;
    return std::string(buffer, end);
}

std::string digitsof(long long value) {
    // One byte more than above, for the minus sign.
    char buffer[digitsroom + 9];
    std::memset(buffer, '#', sizeof buffer);
    char* end = signeddigits(buffer, value);
    EXPECT_EQ(buffer[digitsroom + 1], '#') << value;
    return std::string(buffer, end);
}

template <class Number>
std::string charsof(Number value) {
    // Ample for 20 digits, or 19 and a sign, so the error code of to_chars is not looked at.
    char buffer[32];
    return {buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr};
}

TEST(Digits, AsToCharsFormsThem) {
    std::vector<std::uint64_t> values{0, std::numeric_limits<std::uint64_t>::max()};
    // The bound keeps 10 * ten within 64 bits: ten ends at 10^18, where 10 * ten - 1 is nineteen
    // nines. For ten = 100 the values are 99, 100, 101, 900 and 999.
    for (std::uint64_t ten = 1; ten <= std::numeric_limits<std::uint64_t>::max() / 10; ten *= 10) {
        for (const std::uint64_t v : {ten - 1, ten, ten + 1, 9 * ten, 10 * ten - 1}) values.push_back(v);
    }
    // Shifts of 0 to 63 bits spread the mixed values over short and long numbers.
    for (std::uint64_t i = 0; i < 2000; ++i) values.push_back(mix64(i) >> (i % 64));
    for (const std::uint64_t v : values) {
        EXPECT_EQ(digitsof(v), charsof(v));
        const auto s = static_cast<long long>(v);  // the wrapped values reach the negatives
        EXPECT_EQ(digitsof(s), charsof(s));
        // The least value has no negation in long long, so it is left out here and checked by its
        // text below.
        if (s != std::numeric_limits<long long>::min()) {
            EXPECT_EQ(digitsof(-s), charsof(-s));
        }
    }
    EXPECT_EQ(digitsof(std::numeric_limits<long long>::min()), "-9223372036854775808");
    EXPECT_EQ(digitsof(std::uint64_t{18446744073709551615ULL}), "18446744073709551615");
}

}  // namespace
}  // namespace tussle
