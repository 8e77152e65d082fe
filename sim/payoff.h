// The encounter: the draw of a contestant and the payoff rules.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "sim/population.h"
#include "sim/strategy.h"

namespace tussle {

struct Payoff {
    std::int16_t row;
    std::int16_t column;
};

// Row player's strategy by column player's strategy, both in code order.
inline constexpr std::array<std::array<Payoff, strategycount>, strategycount> payofftable{{
    {{{-25, -25}, {50, 0}, {50, 0}, {-25, -25}}},
    {{{0, 50}, {15, 15}, {0, 50}, {15, 15}}},
    {{{0, 50}, {50, 0}, {25, 25}, {0, 50}}},
    {{{-25, -25}, {15, 15}, {50, 0}, {15, 15}}},
}};

constexpr Payoff payoff(Strategy row, Strategy column) {
    return payofftable[static_cast<std::size_t>(slot(row))][static_cast<std::size_t>(slot(column))];
}

// What a draw compares its number with, formed from a population's counts:
// the cumulative shares H, HD and HDB, each a double quotient rounded to
// single precision. A run forms them again only when the counts change.
struct DrawShares {
    float hawk = 0;
    float hawkdove = 0;
    float hawkdovebully = 0;
    std::int16_t tieslot = 0;  // the slot a number equal to H draws
    bool members = false;      // false: an empty population, nothing to draw
};

DrawShares drawshares(const Counts& count);

// The strategy whose interval holds r; the shares must have members.
inline Strategy drawfrom(const DrawShares& shares, float r) {
    // r above a bound passes it; the bounds rise, so the count of bounds passed
    // is the slot, except for r == H, which passes none.
    const int passed = static_cast<int>(r > shares.hawk) + static_cast<int>(r > shares.hawkdove) +
                       static_cast<int>(r > shares.hawkdovebully);
    const int drawn = r == shares.hawk ? shares.tieslot : passed;
    return static_cast<Strategy>(drawn + 1);
}

// Picks a strategy in proportion to the counts from one number r in [0, 1).
// Empty when the population has no members.
std::optional<Strategy> drawstrategy(const Counts& count, float r);

namespace detail {

constexpr bool valid(Strategy s) { return slot(s) >= 0 && slot(s) < strategycount; }

inline void add(Pools& pool, Strategy s, std::int16_t amount) {
    auto& p = pool[static_cast<std::size_t>(slot(s))];
    p = static_cast<std::int16_t>(p + amount);
}

}  // namespace detail

// One population: both payoffs go to population 1's pools.
inline void play1pop(Strategy first, Strategy second, Pools& pool1) {
    if (!detail::valid(first) || !detail::valid(second)) return;
    const Payoff p = payoff(first, second);
    detail::add(pool1, first, p.row);
    detail::add(pool1, second, p.column);
}

// Two populations: the row payoff to population 1, the column payoff to population 2.
inline void play2pop(Strategy row, Strategy column, Pools& pool1, Pools& pool2) {
    if (!detail::valid(row) || !detail::valid(column)) return;
    const Payoff p = payoff(row, column);
    detail::add(pool1, row, p.row);
    detail::add(pool2, column, p.column);
}

}  // namespace tussle
