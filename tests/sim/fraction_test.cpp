/*
 * Checks exact fractions in two parts: a table of raw pairs put through reduced(), then the
 * operators, the ordering and the conversion to double. Equality tells 2/4 from 1/2, so an
 * arithmetic result matches its expected value here only if it already comes out in lowest terms.
 */
#include <gtest/gtest.h>

#include "sim/fraction.h"

namespace tussle {
namespace {

struct ReducedCase {
    const char* name;
    Fraction given, reduced;
};

class Reduced : public ::testing::TestWithParam<ReducedCase> {};

TEST_P(Reduced, LowestTermsWithAPositiveDenominator) {
    // Numerator and denominator are compared apart, so a wrong sign or a missed common factor
    // shows which half is off.
    const Fraction r = GetParam().given.reduced();
    EXPECT_EQ(r.num, GetParam().reduced.num);
    EXPECT_EQ(r.den, GetParam().reduced.den);
}

INSTANTIATE_TEST_SUITE_P(Fractions, Reduced,
                         ::testing::Values(ReducedCase{"Common", {6, 8}, {3, 4}},
                                           ReducedCase{"BothNegative", {-2, -4}, {1, 2}},
                                           ReducedCase{"NegativeDenominator", {2, -4}, {-1, 2}},
                                           ReducedCase{"Zero", {0, 5}, {0, 1}},
                                           ReducedCase{"UndefinedStays", {3, 0}, {3, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The game's answers need exact arithmetic in lowest terms; a run's counts
// are kept as counted.
TEST(Fractions, ArithmeticIsExactAndReduced) {
    EXPECT_EQ(Fraction(1, 3) + Fraction(1, 6), Fraction(1, 2));
    EXPECT_EQ(Fraction(7, 12) - Fraction(7, 12), Fraction(0));
    EXPECT_EQ(Fraction(2, 3) * Fraction(3, 4), Fraction(1, 2));
    // 1/2 over -3/4 is 4/-6, which must end as -2/3 with the sign on top.
    EXPECT_EQ(Fraction(1, 2) / Fraction(-3, 4), Fraction(-2, 3));
    EXPECT_EQ(-Fraction(1, 2), Fraction(-1, 2));
    // The sum must reach 1/1, not 4/4, so += has to reduce as well.
    Fraction sum = 0;
    for (int i = 0; i < 4; ++i) sum += Fraction(1, 4);
    EXPECT_EQ(sum, Fraction(1));
    EXPECT_LT(Fraction(1, 2), Fraction(7, 12));
    EXPECT_GT(Fraction(-1, 3), Fraction(-1, 2));
    EXPECT_NE(Fraction(2, 4), Fraction(1, 2));  // as counted, not yet reduced
    EXPECT_FALSE(Fraction(0, 0).defined());
    EXPECT_DOUBLE_EQ(Fraction(3, 5).value(), 0.6);
}

}  // namespace
}  // namespace tussle
