// The draw of a contestant: the interval bounds of each strategy, in single precision.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "sim/payoff.h"
#include "sim/random.h"

namespace tussle {
namespace {

float below(float x) { return std::nextafter(x, 0.0f); }
float above(float x) { return std::nextafter(x, 1.0f); }

const float largest = below(1.0f);  // the largest number the source gives
const float third = static_cast<float>(1.0 / 3.0);

struct DrawCase {
    const char* name;
    Counts count;
    float r;
    Strategy expected;
};

class DrawBounds : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawBounds, PicksTheStrategyWhoseIntervalHoldsR) {
    const DrawCase& c = GetParam();
    const std::optional<Strategy> drawn = drawstrategy(c.count, c.r);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(*drawn, c.expected) << "r = " << c.r;
}

using S = Strategy;
INSTANTIATE_TEST_SUITE_P(Cases, DrawBounds,
                         ::testing::Values(
                             // 50 Hawks, 50 Doves: H = 0.5, HD = HDB = 1.
                             DrawCase{"Default_R0", {50, 50, 0, 0}, 0.0f, S::Hawk},
                             DrawCase{"Default_BelowHalf", {50, 50, 0, 0}, below(0.5f), S::Hawk},
                             DrawCase{"Default_HalfIsH", {50, 50, 0, 0}, 0.5f, S::Dove},
                             DrawCase{"Default_AboveHalf", {50, 50, 0, 0}, above(0.5f), S::Dove},
                             DrawCase{"Default_Largest", {50, 50, 0, 0}, largest, S::Dove},
                             // Only Hawks: H = 1, every draw a Hawk.
                             DrawCase{"HawkOnly_R0", {1, 0, 0, 0}, 0.0f, S::Hawk},
                             DrawCase{"HawkOnly_Largest", {1, 0, 0, 0}, largest, S::Hawk},
                             // 0/10/10/20: H = 0, HD = 0.25, HDB = 0.5; r equal to a bound belongs below it.
                             DrawCase{"Mixed_R0IsH", {0, 10, 10, 20}, 0.0f, S::Dove},
                             DrawCase{"Mixed_HD", {0, 10, 10, 20}, 0.25f, S::Dove},
                             DrawCase{"Mixed_AboveHD", {0, 10, 10, 20}, above(0.25f), S::Bully},
                             DrawCase{"Mixed_HDB", {0, 10, 10, 20}, 0.5f, S::Bully},
                             DrawCase{"Mixed_AboveHDB", {0, 10, 10, 20}, above(0.5f), S::Retaliator},
                             DrawCase{"Mixed_075", {0, 10, 10, 20}, 0.75f, S::Retaliator},
                             DrawCase{"Mixed_Largest", {0, 10, 10, 20}, largest, S::Retaliator},
                             // Four equal counts: H = 0.25, HD = 0.5, HDB = 0.75.
                             DrawCase{"Equal_BelowH", {10, 10, 10, 10}, below(0.25f), S::Hawk},
                             DrawCase{"Equal_H", {10, 10, 10, 10}, 0.25f, S::Dove},
                             DrawCase{"Equal_HD", {10, 10, 10, 10}, 0.5f, S::Dove},
                             DrawCase{"Equal_HDB", {10, 10, 10, 10}, 0.75f, S::Bully},
                             DrawCase{"Equal_AboveHDB", {10, 10, 10, 10}, above(0.75f), S::Retaliator},
                             // HD is float(1/3), which lies above 1/3: r equal to it is still a Dove.
                             DrawCase{"Third_HD", {0, 1, 2, 0}, third, S::Dove},
                             DrawCase{"Third_BelowHD", {0, 1, 2, 0}, below(third), S::Dove},
                             DrawCase{"Third_AboveHD", {0, 1, 2, 0}, above(third), S::Bully},
                             DrawCase{"Third_Largest", {0, 1, 2, 0}, largest, S::Bully},
                             // r equal to H: the first strategy after Hawk, in code order, that has members.
                             DrawCase{"HNoDoves_Bully", {1, 0, 1, 0}, 0.5f, S::Bully},
                             DrawCase{"HNoDovesNoBullies_Retaliator", {1, 0, 0, 1}, 0.5f, S::Retaliator},
                             DrawCase{"ZeroHOnlyBullies", {0, 0, 5, 0}, 0.0f, S::Bully},
                             DrawCase{"ZeroHOnlyRetaliators", {0, 0, 0, 5}, 0.0f, S::Retaliator},
                             DrawCase{"OnlyRetaliators", {0, 0, 0, 5}, 0.9f, S::Retaliator},
                             // Largest populations a run can reach.
                             DrawCase{"Large_BelowH", {3000, 3000, 3000, 3000}, below(0.25f), S::Hawk},
                             DrawCase{"Large_Largest", {3000, 3000, 3000, 3000}, largest, S::Retaliator}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Draw, EmptyPopulationGivesNothing) {
    for (float r : {0.0f, 0.5f, largest}) EXPECT_FALSE(drawstrategy(Counts{0, 0, 0, 0}, r).has_value());
}

// Sweeping r evenly over [0, 1) gives each strategy a part of the sweep equal
// to its share, and never a strategy without members.
TEST(Draw, SweepMatchesTheShares) {
    const std::array<Counts, 6> populations{
        {{50, 50, 0, 0}, {0, 1, 2, 0}, {7, 0, 3, 11}, {1, 1, 1, 97}, {0, 0, 0, 1}, {13, 29, 0, 1}}};
    constexpr int steps = 1 << 16;
    for (const Counts& count : populations) {
        std::array<int, strategycount> hits{};
        for (int k = 0; k < steps; ++k) {
            const auto drawn = drawstrategy(count, unitfloat(static_cast<std::uint32_t>(k) << 16));
            ASSERT_TRUE(drawn.has_value());
            ++hits[static_cast<std::size_t>(slot(*drawn))];
        }
        const double t = total(count);
        for (std::size_t i = 0; i < hits.size(); ++i) {
            const double expected = count[i] / t;
            if (count[i] == 0) {
                EXPECT_EQ(hits[i], 0) << "strategy slot " << i;
            }
            EXPECT_NEAR(hits[i] / static_cast<double>(steps), expected, 2.0 / steps) << "strategy slot " << i;
        }
    }
}

// A share is formed in one single-precision division and its least grid
// point without a comparison: both give what the double quotient, rounded to
// single precision, and its exact ceiling on the grid give, for the counts of
// small and of the largest populations the settings allow.
TEST(Draw, SharesAreTheDoubleQuotientRoundedAndTheirGridPointsExact) {
    std::vector<std::int32_t> totals;
    for (std::int32_t t = 1; t <= 300; ++t) totals.push_back(t);
    for (const std::int32_t t : {32767, 32768, 65537, 1000003, 4194304, 8388607})
        if (t <= mostmembers) totals.push_back(t);
    for (std::int32_t t = static_cast<std::int32_t>(mostmembers) - 50; t <= mostmembers; ++t)
        totals.push_back(t);
    for (const std::int32_t t : totals) {
        std::vector<std::int32_t> parts{0, 1, 2, t / 3, t / 2, t - 2, t - 1, t};
        if (t <= 300)
            for (std::int32_t p = 0; p <= t; ++p) parts.push_back(p);
        for (const std::int32_t p : parts) {
            if (p < 0 || p > t) continue;
            const float share = detail::sharequotient(p, t);
            ASSERT_EQ(share, static_cast<float>(static_cast<double>(p) / static_cast<double>(t)))
                << p << " / " << t;
            ASSERT_EQ(detail::gridabove(share), static_cast<std::uint32_t>(std::ceil(double{share} * 0x1p24)))
                << p << " / " << t;
        }
    }
}

// The shares on the source's grid draw what the shares in single precision
// draw from the same number k / 2^24, at every bound and beside it, for every
// population of up to 12 members of each strategy and some large ones.
TEST(Draw, GridSharesDrawAsTheShares) {
    std::vector<Counts> populations;
    for (std::int16_t h = 0; h <= 12; ++h)
        for (std::int16_t d = 0; d <= 12; ++d)
            for (std::int16_t b = 0; b <= 12; ++b)
                for (std::int16_t r = 0; r <= 12; ++r) populations.push_back({h, d, b, r});
    for (const Counts& large : std::array<Counts, 5>{{{8191, 8191, 8191, 8191},
                                                      {1, 0, 0, 32000},
                                                      {0, 32000, 1, 0},
                                                      {9999, 1, 1, 3},
                                                      {3, 10007, 0, 7919}}})
        populations.push_back(large);
    constexpr std::uint32_t top = (1u << 24) - 1;  // the largest k the source gives
    for (const Counts& count : populations) {
        const DrawShares shares = drawshares(count);
        const GridShares grid = gridshares(count);
        ASSERT_EQ(grid.members, shares.members);
        if (!shares.members) continue;
        std::vector<std::uint32_t> ks{0, 1, top - 1, top};
        for (float least : shares.least) {
            const auto k = static_cast<std::uint32_t>(std::ceil(static_cast<double>(least) * 0x1p24));
            for (std::uint32_t near : {k - 1, k, k + 1}) {
                if (near <= top) ks.push_back(near);
            }
        }
        for (std::uint32_t k : ks) {
            ASSERT_EQ(drawslot(grid, k), drawslot(shares, static_cast<float>(k) * 0x1p-24f))
                << "counts " << count[0] << " " << count[1] << " " << count[2] << " " << count[3] << ", k "
                << k;
        }
    }
}

}  // namespace
}  // namespace tussle
