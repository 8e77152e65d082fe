// The encounter: the draw of a contestant and the payoff rules.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>

#include "sim/population.h"
#include "sim/strategy.h"

namespace tussle {

struct Payoff {
    std::int16_t row;
    std::int16_t column;
};

// Row player's strategy by column player's strategy, both in code order: the
// table the window plays, which value 50, cost 100 and display 10 give.
inline constexpr std::array<std::array<Payoff, strategycount>, strategycount> payofftable{{
    {{{-25, -25}, {50, 0}, {50, 0}, {-25, -25}}},
    {{{0, 50}, {15, 15}, {0, 50}, {15, 15}}},
    {{{0, 50}, {50, 0}, {25, 25}, {0, 50}}},
    {{{-25, -25}, {15, 15}, {50, 0}, {15, 15}}},
}};

constexpr Payoff payoff(Strategy row, Strategy column) {
    return payofftable[static_cast<std::size_t>(slot(row))][static_cast<std::size_t>(slot(column))];
}

// The encounter's payoffs in a run's table: the column strategy earns its own row's entry.
constexpr Payoff payoff(const PayoffMatrix& table, Strategy row, Strategy column) {
    const auto r = static_cast<std::size_t>(slot(row));
    const auto c = static_cast<std::size_t>(slot(column));
    return {static_cast<std::int16_t>(table[r][c]), static_cast<std::int16_t>(table[c][r])};
}

// The window's table as row payoffs.
constexpr PayoffMatrix standardpayoffs() {
    PayoffMatrix out{};
    for (std::size_t r = 0; r < out.size(); ++r) {
        for (std::size_t c = 0; c < out.size(); ++c) out[r][c] = payofftable[r][c].row;
    }
    return out;
}

// What a draw compares its number with, formed from a population's counts:
// the cumulative shares H, HD and HDB, each a double quotient rounded to
// single precision, held as the least number that passes each, so a draw is
// three comparisons without a branch. A number above a share passes it. A
// number equal to H passes H and every share equal to H, those of the
// strategies after Hawk without members (shares of different sums differ, as
// totals stay below mostmembers, under 2^24): it draws the first strategy after Hawk that has
// members (with Hawks alone H is 1, which the source never gives). The bounds
// rise, so the number of shares passed is the slot drawn.
//
// Sixteen bytes with no padding, so the shares are copied as whole words: a
// copy of 13 bytes, read back as wider words, stalls the turn that reads it.
struct DrawShares {
    std::array<float, 3> least{};
    std::int32_t members = 0;  // the population's members; 0: nothing to draw
};
static_assert(sizeof(DrawShares) == 4 * sizeof(float));
static_assert(mostmembers < (1LL << 23));

namespace detail {

// part / total formed in double and rounded to single precision, for counts
// below 2^24 (mostmembers), taken as one single-precision division, which is
// shorter: both counts are exact floats, and a quotient of such counts lies
// too far from every midpoint of two floats for the double's rounding to
// reach it, so the two roundings give the same float.
inline float sharequotient(std::int32_t part, std::int32_t total) {
    return static_cast<float>(part) / static_cast<float>(total);
}

// The least float above x, for 0 <= x < infinity.
inline float floatabove(float x) { return std::bit_cast<float>(std::bit_cast<std::uint32_t>(x) + 1); }

}  // namespace detail

inline DrawShares drawshares(const Counts& count) {
    DrawShares shares;
    const std::int32_t t = total(count);
    if (t <= 0) return shares;
    const auto cumulative = [t](int part) { return detail::sharequotient(part, t); };
    const float h = cumulative(count[0]);
    const float hd = cumulative(count[0] + count[1]);
    const float hdb = cumulative(count[0] + count[1] + count[2]);
    shares.least = {h, hd == h ? h : detail::floatabove(hd), hdb == h ? h : detail::floatabove(hdb)};
    shares.members = t;
    return shares;
}

// The slot of the strategy whose interval holds r; the shares must have members.
inline int drawslot(const DrawShares& shares, float r) {
    return static_cast<int>(r >= shares.least[0]) + static_cast<int>(r >= shares.least[1]) +
           static_cast<int>(r >= shares.least[2]);
}

// The same shares on the source's own grid: its numbers are k / 2^24
// (unitfloat), and `least` holds the least k that passes each share, so a
// source that hands out k draws with three integer comparisons, without
// converting k, and the shares are formed without comparing floats.
struct GridShares {
    std::array<std::uint32_t, 3> least{};
    std::int32_t members = 0;  // the population's members; 0: nothing to draw
};
static_assert(sizeof(GridShares) == 4 * sizeof(std::uint32_t));

namespace detail {

// floor(x * 2^24), for 0 <= x <= 1: x * 2^24 is exact.
inline std::uint32_t gridbelow(float x) { return static_cast<std::uint32_t>(x * 0x1p24f); }
// The least k with k / 2^24 >= x, for x = 0 or 2^-23 <= x <= 1: a share of
// fewer than 2^23 members (mostmembers) or a mutation chance. The fraction of
// x * 2^24 is then 0 or at least 2^-22, so adding 1 - 2^-23, exactly in
// double, carries it to the next whole number, without a comparison.
inline std::uint32_t gridabove(float x) {
    return static_cast<std::uint32_t>(static_cast<double>(x * 0x1p24f) + (1.0 - 0x1p-23));
}

}  // namespace detail

// drawshares(count) on the grid. A number passes the share above x exactly
// when its k exceeds floor(x * 2^24); shares equal to H are those of the
// strategies after Hawk without members, told by the counts.
inline GridShares gridshares(const Counts& count) {
    GridShares shares;
    const std::int32_t t = total(count);
    if (t <= 0) return shares;
    const auto cumulative = [t](int part) { return detail::sharequotient(part, t); };
    const std::uint32_t h = detail::gridabove(cumulative(count[0]));
    const std::uint32_t hd = detail::gridbelow(cumulative(count[0] + count[1])) + 1;
    const std::uint32_t hdb = detail::gridbelow(cumulative(count[0] + count[1] + count[2])) + 1;
    shares.least = {h, count[1] == 0 ? h : hd, count[1] + count[2] == 0 ? h : hdb};
    shares.members = t;
    return shares;
}

inline int drawslot(const GridShares& shares, std::uint32_t k) {
    return static_cast<int>(k >= shares.least[0]) + static_cast<int>(k >= shares.least[1]) +
           static_cast<int>(k >= shares.least[2]);
}

inline Strategy drawfrom(const DrawShares& shares, float r) {
    return static_cast<Strategy>(drawslot(shares, r) + 1);
}

// Picks a strategy in proportion to the counts from one number r in [0, 1).
// Empty when the population has no members.
std::optional<Strategy> drawstrategy(const Counts& count, float r);

namespace detail {

constexpr bool valid(Strategy s) { return slot(s) >= 0 && slot(s) < strategycount; }

inline void addto(Pools& pool, Strategy s, int amount) {
    pool[static_cast<std::size_t>(slot(s))] =
        static_cast<std::int16_t>(pool[static_cast<std::size_t>(slot(s))] + amount);
}

}  // namespace detail

// One population: both payoffs go to population 1's pools.
inline void play1pop(Strategy first, Strategy second, Pools& pool1,
                     const PayoffMatrix& table = standardpayoffs()) {
    if (!detail::valid(first) || !detail::valid(second)) return;
    const Payoff p = payoff(table, first, second);
    detail::addto(pool1, first, p.row);
    detail::addto(pool1, second, p.column);
}

// Two populations: the row payoff to population 1, the column payoff to population 2.
inline void play2pop(Strategy row, Strategy column, Pools& pool1, Pools& pool2,
                     const PayoffMatrix& table = standardpayoffs()) {
    if (!detail::valid(row) || !detail::valid(column)) return;
    const Payoff p = payoff(table, row, column);
    detail::addto(pool1, row, p.row);
    detail::addto(pool2, column, p.column);
}

}  // namespace tussle
