/*
 * Checks the figures reported over many runs against values worked out by hand. The first tests
 * put fractions into a ValueCounts, pass it to describe and compare the mean, deviation,
 * confidence limits and percentiles, some of them as numbertext prints them. ValueCounts,
 * tquantile975 and numbertext also have tests of their own. The last test feeds turn records into
 * TurnStats and reads the same kind of figures per turn and strategy, through at and through
 * bands. Many comparisons ask for exactly equal doubles, so rounding that depends on the order of
 * the input fails here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "experiment/csv.h"
#include "experiment/statistics.h"
#include "experiment/turnstats.h"

namespace tussle::experiment {
namespace {

// Fractions go in unreduced, as the tests write them: some have a negative denominator and one has
// a denominator of 0, and sorting those out is left to ValueCounts.
ValueCounts counted(const std::vector<Fraction>& values) {
    ValueCounts counts;
    for (const Fraction& q : values) counts.add(q);
    return counts;
}

ValueCounts wholes(const std::vector<long long>& values) {
    ValueCounts counts;
    for (const long long v : values) counts.add({v, 1});
    return counts;
}

// `count` copies of each value.
ValueCounts repeated(const std::vector<std::pair<Fraction, int>>& values) {
    ValueCounts counts;
    for (const auto& [q, count] : values) {
        for (int i = 0; i < count; ++i) counts.add(q);
    }
    return counts;
}

// The eight values add to 40, so the mean is 5, and their squared distances from it add to 32.
// Dividing by n - 1 = 7 makes this the sample deviation.
TEST(Statistics, KnownSample) {
    const Statistics s = describe(wholes({9, 2, 4, 4, 5, 4, 5, 7}));
    EXPECT_EQ(s.n, 8u);
    EXPECT_EQ(*s.mean, 5.0);
    EXPECT_DOUBLE_EQ(*s.deviation, std::sqrt(32.0 / 7.0));
    // The factor is the two-sided 95% Student quantile for 7 degrees of freedom, the same number
    // StudentQuantiles lists for 7. Half the interval is that times the deviation over the root of
    // n.
    const double half = 2.364624251592785 * std::sqrt(32.0 / 7.0) / std::sqrt(8.0);
    EXPECT_NEAR(*s.ciLow, 5.0 - half, 1e-12);
    EXPECT_NEAR(*s.ciHigh, 5.0 + half, 1e-12);
    // Linear between ranks: 0.35 of the way from 2 to 4, 0.65 from 7 to 9.
    EXPECT_EQ(*s.p5, 2.7);
    // Rank 0.5 * 7 = 3.5 counted from 0, halfway between the sorted values 4 and 5.
    EXPECT_EQ(*s.p50, 4.5);
    EXPECT_EQ(*s.p95, 8.3);
}

// A figure that the sample cannot give is an empty optional, not 0 or NaN: no values give no
// figures, and one value gives a mean and percentiles but no deviation or interval, since n - 1 is
// 0.
TEST(Statistics, SmallSamples) {
    const Statistics none = describe(ValueCounts{});
    EXPECT_EQ(none.n, 0u);
    EXPECT_FALSE(none.mean || none.deviation || none.ciLow || none.p5 || none.p50 || none.p95);

    // 5/0 has no value, so it must leave both the count and the mean untouched: n stays 1 and the
    // mean is 1/4.
    const Statistics one = describe(counted({{1, 4}, {5, 0}}));
    EXPECT_EQ(one.n, 1u) << "an undefined value is not counted";
    EXPECT_EQ(*one.mean, 0.25);
    EXPECT_EQ(*one.p5, 0.25);
    EXPECT_EQ(*one.p95, 0.25);
    EXPECT_FALSE(one.deviation || one.ciLow || one.ciHigh);

    // Three ways to write 1/3. The deviation must be exactly 0 and the interval must close on the
    // very double that 1.0 / 3 gives, so no rounding may creep in from the sums.
    const Statistics same = describe(counted({{1, 3}, {2, 6}, {-3, -9}}));
    EXPECT_EQ(*same.deviation, 0.0);
    EXPECT_EQ(*same.ciLow, 1.0 / 3);
    EXPECT_EQ(*same.ciHigh, 1.0 / 3);
}

// Percentiles and means are exact quotients rounded once: a value that is a
// short decimal prints as one.
TEST(Statistics, ExactValuesPrintAsTheirDecimals) {
    struct Case {
        ValueCounts counts;
        const char* mean;
        const char* p5;
        const char* p50;
        const char* p95;
    };
    const Case cases[] = {
        // 500 values: the 5th percentile lies 0.95 of the way from rank 24 to 25.
        {repeated({{{-1, 5}, 25}, {{0, 1}, 475}}), "-0.01", "-0.01", "0", "0"},
        {repeated({{{5, 1}, 25}, {{6, 1}, 475}}), "5.95", "5.95", "6", "6"},
        {counted({{1, 10}, {1, 5}, {3, 10}}), "0.2", "0.11", "0.2", "0.29"},
        {counted({{1, 3}, {2, 3}}), "0.5", "0.35", "0.5", "0.65"},
        {counted({{1, 3}, {1, 6}, {-1, 2}}), "0", "-0.43333333333333335", "0.16666666666666666",
         "0.31666666666666665"},
    };
    // Comparing text shows an error in the last bit that a tolerance would hide. For 1/10, 1/5 and
    // 3/10 the 5th percentile has rank 0.05 * 2 = 0.1, so it is 0.1 + 0.1 * 0.1 = 0.11 and must
    // print as just that.
    for (const Case& c : cases) {
        const Statistics s = describe(c.counts);
        EXPECT_EQ(numbertext(s.mean), c.mean);
        EXPECT_EQ(numbertext(s.p5), c.p5);
        EXPECT_EQ(numbertext(s.p50), c.p50);
        EXPECT_EQ(numbertext(s.p95), c.p95);
    }
}

// Shares that add to 1 spread alike; the order of the runs does not matter.
TEST(Statistics, ComplementsAndOrderGiveTheSameFigures) {
    // 50 denominators times 6 numerators (40, 47 up to 75) give 300 shares. The largest numerator
    // is below the smallest denominator, so both a share and its complement lie between 0 and 1.
    std::vector<Fraction> hawks, doves;
    for (long long den = 90; den < 140; ++den) {
        for (long long num = 40; num < 80; num += 7) {
            hawks.push_back({num, den});
            doves.push_back({den - num, den});
        }
    }
    const Statistics h = describe(counted(hawks));
    const Statistics d = describe(counted(doves));
    EXPECT_EQ(*h.deviation, *d.deviation);
    EXPECT_EQ(*h.mean + *d.mean, 1.0);
    std::reverse(hawks.begin(), hawks.end());
    const Statistics reversed = describe(counted(hawks));
    EXPECT_EQ(*reversed.mean, *h.mean);
    EXPECT_EQ(*reversed.deviation, *h.deviation);
    EXPECT_EQ(*reversed.p5, *h.p5);
}

TEST(ValueCounts, EqualValuesOfDifferentPairsAreOneValue) {
    ValueCounts counts;
    for (long long i = 0; i < 100000; ++i) {
        // Runs through -3 to 3. As 7 is odd, each numerator falls on even and odd i alike and so
        // is added in both spellings: i = 0 adds -3/6, i = 7 adds 6/-12.
        const long long num = i % 7 - 3;
        counts.add(i % 2 == 0 ? Fraction{num, 6} : Fraction{-2 * num, -12});
    }
    const auto sorted = counts.sorted();
    EXPECT_EQ(counts.total(), 100000);
    ASSERT_EQ(sorted.size(), 7u) << "-3/6 and 6/-12 are both -1/2; 0/6 and 0/-12 both 0/1";
    EXPECT_EQ(sorted.front().value.num, -1);
    EXPECT_EQ(sorted.front().value.den, 2);
    EXPECT_EQ(sorted[3].value.num, 0);
    EXPECT_EQ(sorted[3].value.den, 1);
    long long sum = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        sum += sorted[i].count;
        if (i > 0) {
            // Strictly less: two entries of equal value would mean that the spellings were not
            // merged.
            EXPECT_LT(sorted[i - 1].value.value(), sorted[i].value.value());
        }
    }
    EXPECT_EQ(sum, 100000);
}

TEST(Statistics, StudentQuantiles) {
    const std::pair<long long, double> known[] = {{1, 12.706204736174707},  {2, 4.302652729749464},
                                                  {3, 3.182446305284263},   {7, 2.364624251592785},
                                                  {10, 2.228138851964939},  {30, 2.0422724563012373},
                                                  {100, 1.983971518523552}, {1000, 1.9623390808264078}};
    // The tolerance is relative, scaled by t, because the quantiles run from 12.7 down to 1.96.
    for (const auto& [df, t] : known) EXPECT_NEAR(tquantile975(df), t, 1e-9 * t) << df;
    // The series gives way to an expansion above 400 degrees of freedom.
    EXPECT_GT(tquantile975(400), tquantile975(401));
    // The quantile falls as the degrees of freedom grow, so the two methods must meet without a
    // step up, and the drop between neighbours must stay as small as the curve's own, about 1.5e-5
    // here.
    EXPECT_LT(tquantile975(400) - tquantile975(401), 2e-5);
}

TEST(Statistics, NumberTextIsShortestFixed) {
    EXPECT_EQ(numbertext(0.5), "0.5");
    EXPECT_EQ(numbertext(1.0 / 3.0), "0.3333333333333333");
    EXPECT_EQ(numbertext(-0.25), "-0.25");
    EXPECT_EQ(numbertext(0.0), "0");
    // Negative zero must not print a minus sign.
    EXPECT_EQ(numbertext(-0.0), "0");
    // Small values stay in fixed notation with no exponent, and the digits are the fewest that
    // read back as the same double.
    EXPECT_EQ(numbertext(1.0 / 12400), "0.00008064516129032258");
    EXPECT_EQ(numbertext(133.0), "133");
    EXPECT_EQ(numbertext(std::optional<double>{}), "");
}

TEST(TurnStats, MeanDeviationAndBandOfAFixedSample) {
    // 20 runs, 2 turns, 1 strategy: turn 1 holds i/20, turn 2 is 1/2 but has
    // no members in run 0.
    std::vector<std::vector<TurnRecord>> records;
    // A record holds, per turn, the total and then the Hawks: run 5 is 20, 5, 2, 1, that is 5/20
    // and 1/2. In run 0 the total of turn 2 is 0, which leaves the run out of that turn although a
    // 1 stands in the Hawks' place.
    for (TurnRecord i = 0; i < 20; ++i) records.push_back({20, i, TurnRecord(i == 0 ? 0 : 2), 1});
    const auto statsof = [&](bool reversed) {
        TurnStats stats({Strategy::Hawk}, 2);
        for (std::size_t r = 0; r < records.size(); ++r) {
            const auto& record = records[reversed ? records.size() - 1 - r : r];
            // The turns are a half-open range, and the pointer is to the start of the run's record
            // in both calls, not to the turn being added.
            stats.add(record.data(), 1, 2);
            stats.add(record.data(), 2, 3);
        }
        return stats;
    };
    const TurnStats stats = statsof(false);
    const TurnSummary first = stats.at(1, 0), second = stats.at(2, 0);
    EXPECT_EQ(first.n, 20);
    EXPECT_DOUBLE_EQ(*first.mean, 0.475);
    EXPECT_DOUBLE_EQ(*first.deviation, std::sqrt(35.0 / 400));
    // Type-7 percentiles of i/20: 0.0475 and 0.9025, within one bin.
    EXPECT_NEAR(*first.p5, 0.0475, 1.0 / TurnStats::bins);
    EXPECT_NEAR(*first.p95, 0.9025, 1.0 / TurnStats::bins);
    // Run 0 is missing, so n is counted per turn and not once for all the runs.
    EXPECT_EQ(second.n, 19);
    EXPECT_EQ(*second.mean, 0.5);
    EXPECT_EQ(*second.deviation, 0.0) << "equal shares deviate by exactly nothing";
    EXPECT_EQ(*second.p5, 0.5) << "kept within the smallest and largest share";
    EXPECT_EQ(*second.p95, 0.5);

    // Whole-number sums: the order the runs come in changes nothing.
    const TurnStats reversed = statsof(true);
    EXPECT_EQ(*reversed.at(1, 0).mean, *first.mean);
    EXPECT_EQ(*reversed.at(1, 0).deviation, *first.deviation);
    EXPECT_EQ(*reversed.at(1, 0).p5, *first.p5);

    const ShareBands b = stats.bands();
    EXPECT_EQ(b.at(b.mean, 1, 0), *first.mean);
    EXPECT_EQ(b.at(b.low, 1, 0), *first.p5);
    EXPECT_EQ(b.at(b.high, 1, 0), *first.p95);

    TurnStats empty({Strategy::Dove}, 1);
    const std::vector<TurnRecord> none{0, 0};
    empty.add(none.data(), 1, 2);
    EXPECT_FALSE(empty.at(1, 0).mean);
    // Where at gives an empty optional, the bands hold NaN, as they are plain arrays of numbers.
    EXPECT_TRUE(std::isnan(empty.bands().mean[0]));
}

}  // namespace
}  // namespace tussle::experiment
