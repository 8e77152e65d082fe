/*
 * Checks a batch's figures against values worked out by hand or known to many digits. describe
 * turns a sample into optional figures, tquantile975 gives the factor for its confidence interval,
 * and numbertext writes a value as text. ShareAggregate takes in the shares of many runs by ranges
 * of turns and gives back a mean and a percentile band per turn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "batch/chartdata.h"
#include "batch/csv.h"
#include "batch/statistics.h"

namespace tussle::batch {
namespace {

TEST(Statistics, KnownSample) {
    const Statistics s = describe({9, 2, 4, 4, 5, 4, 5, 7});
    EXPECT_EQ(s.n, 8u);
    EXPECT_DOUBLE_EQ(*s.mean, 5.0);
    // The squared distances from the mean add up to 9+1+1+1+0+0+4+16 = 32, divided by n - 1 = 7.
    EXPECT_DOUBLE_EQ(*s.deviation, std::sqrt(32.0 / 7.0));
    const double half = 2.364624251592785 * std::sqrt(32.0 / 7.0) / std::sqrt(8.0);
    EXPECT_NEAR(*s.ciLow, 5.0 - half, 1e-12);
    EXPECT_NEAR(*s.ciHigh, 5.0 + half, 1e-12);
    // Linear between ranks: 0.35 of the way from 2 to 4, 0.65 from 7 to 9.
    EXPECT_DOUBLE_EQ(*s.p5, 2.7);
    EXPECT_DOUBLE_EQ(*s.p50, 4.5);
    EXPECT_DOUBLE_EQ(*s.p95, 8.3);
}

TEST(Statistics, SmallSamples) {
    const Statistics none = describe({});
    EXPECT_EQ(none.n, 0u);
    EXPECT_FALSE(none.mean || none.deviation || none.ciLow || none.p5 || none.p50 || none.p95);

    // One value has a mean and percentiles, but n - 1 = 0 leaves no deviation and so no interval.
    const Statistics one = describe({0.25});
    EXPECT_EQ(*one.mean, 0.25);
    EXPECT_EQ(*one.p5, 0.25);
    EXPECT_EQ(*one.p95, 0.25);
    EXPECT_FALSE(one.deviation || one.ciLow || one.ciHigh);

    const Statistics same = describe({3, 3, 3});
    EXPECT_EQ(*same.deviation, 0.0);
    EXPECT_EQ(*same.ciLow, 3.0);
    EXPECT_EQ(*same.ciHigh, 3.0);
}

TEST(Statistics, StudentQuantiles) {
    const std::pair<long long, double> known[] = {{1, 12.706204736174707},  {2, 4.302652729749464},
                                                  {3, 3.182446305284263},   {7, 2.364624251592785},
                                                  {10, 2.228138851964939},  {30, 2.0422724563012373},
                                                  {100, 1.983971518523552}, {1000, 1.9623390808264078}};
    for (const auto& [df, t] : known) EXPECT_NEAR(tquantile975(df), t, 1e-9 * t) << df;
    // The series gives way to an expansion above 400 degrees of freedom.
    EXPECT_GT(tquantile975(400), tquantile975(401));
    // Near 400 the quantile falls by about 1.5e-5 per degree, so a larger step would show a jump
    // between the two methods.
    EXPECT_LT(tquantile975(400) - tquantile975(401), 2e-5);
}

TEST(Statistics, NumberTextIsShortestFixed) {
    EXPECT_EQ(numbertext(0.5), "0.5");
    EXPECT_EQ(numbertext(1.0 / 3.0), "0.3333333333333333");
    EXPECT_EQ(numbertext(-0.25), "-0.25");
    EXPECT_EQ(numbertext(0.0), "0");
    EXPECT_EQ(numbertext(-0.0), "0");
    EXPECT_EQ(numbertext(1.0 / 12400), "0.00008064516129032258");
    EXPECT_EQ(numbertext(133.0), "133");
    EXPECT_EQ(numbertext(std::optional<double>{}), "");
}

TEST(ShareAggregate, MeanAndBandOfAFixedSample) {
    // 20 runs, 2 turns, 1 strategy: turn 1 holds i/20, turn 2 is empty in run 0.
    ShareAggregate aggregate({Strategy::Hawk}, 2);
    std::vector<float> shares;
    for (int i = 0; i < 20; ++i) {
        shares.push_back(static_cast<float>(i) / 20);
        // NaN marks a turn without a share. Counted as 0, it would pull turn 2's mean from 0.5
        // down to 9.5 / 20 = 0.475.
        shares.push_back(i == 0 ? std::numeric_limits<float>::quiet_NaN() : 0.5f);
    }
    // Both calls pass the same array; the last two arguments are a range of turns whose end is
    // left out.
    aggregate.add(shares.data(), 20, 1, 2);
    aggregate.add(shares.data(), 20, 2, 3);
    const ShareBands b = aggregate.bands();
    EXPECT_NEAR(b.at(b.mean, 1, 0), 0.475, 1e-7);
    // Type-7 percentiles of i/20: 0.0475 and 0.9025, within one bin.
    EXPECT_NEAR(b.at(b.low, 1, 0), 0.0475, 1.0 / ShareAggregate::bins);
    EXPECT_NEAR(b.at(b.high, 1, 0), 0.9025, 1.0 / ShareAggregate::bins);
    EXPECT_DOUBLE_EQ(b.at(b.mean, 2, 0), 0.5);
    EXPECT_NEAR(b.at(b.low, 2, 0), 0.5, 1.0 / ShareAggregate::bins);
    EXPECT_NEAR(b.at(b.high, 2, 0), 0.5, 1.0 / ShareAggregate::bins);

    ShareAggregate empty({Strategy::Dove}, 1);
    const float nothing = std::numeric_limits<float>::quiet_NaN();
    empty.add(&nothing, 1, 1, 2);
    EXPECT_TRUE(std::isnan(empty.bands().mean[0]));
}

}  // namespace
}  // namespace tussle::batch
