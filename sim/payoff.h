// The encounter: the draw of a contestant and the payoff rules.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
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

// The slot of the strategy whose interval holds r; the shares must have members.
inline int drawslot(const DrawShares& shares, float r) {
    // r above a bound passes it; the bounds rise, so the count of bounds passed
    // is the slot, except for r == H, which passes none.
    const int passed = static_cast<int>(r > shares.hawk) + static_cast<int>(r > shares.hawkdove) +
                       static_cast<int>(r > shares.hawkdovebully);
    return r == shares.hawk ? shares.tieslot : passed;
}

inline Strategy drawfrom(const DrawShares& shares, float r) {
    return static_cast<Strategy>(drawslot(shares, r) + 1);
}

// Picks a strategy in proportion to the counts from one number r in [0, 1).
// Empty when the population has no members.
std::optional<Strategy> drawstrategy(const Counts& count, float r);

namespace detail {

constexpr bool valid(Strategy s) { return slot(s) >= 0 && slot(s) < strategycount; }

// The four pools of a population as one word of 16-bit lanes, so a payoff is
// one lane-wise addition and the breeding pass reads the word as it was
// written, without waiting for the stores of single pools.
constexpr std::uint64_t lanetop = 0x8000800080008000ULL;

inline std::uint64_t poolword(const Pools& pool) {
    std::uint64_t w;
    static_assert(sizeof w == sizeof(Pools));
    std::memcpy(&w, pool.data(), sizeof w);
    return w;
}

inline void setpoolword(Pools& pool, std::uint64_t w) { std::memcpy(pool.data(), &w, sizeof w); }

// Lane-wise sum modulo 2^16: no lane carries into the next.
constexpr std::uint64_t addlanes(std::uint64_t x, std::uint64_t y) {
    return ((x & ~lanetop) + (y & ~lanetop)) ^ ((x ^ y) & lanetop);
}

constexpr std::uint64_t inlane(int slot, int amount) {
    return (static_cast<std::uint64_t>(amount) & 0xFFFFU) << (16 * slot);
}

// What an encounter of the strategies in slots a and b adds, as words: to the
// row and the column population's pools, or, in one population, both to its
// pools (in `row`).
struct PairWords {
    std::uint64_t row = 0;
    std::uint64_t column = 0;
};
using PairTable = std::array<std::array<PairWords, strategycount>, strategycount>;

constexpr PairTable pairtable(bool onepopulation) {
    PairTable table{};
    for (int a = 0; a < strategycount; ++a) {
        for (int b = 0; b < strategycount; ++b) {
            const Payoff p = payofftable[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
            PairWords& words = table[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
            if (onepopulation) {
                words.row = addlanes(inlane(a, p.row), inlane(b, p.column));
            } else {
                words = {inlane(a, p.row), inlane(b, p.column)};
            }
        }
    }
    return table;
}

inline constexpr PairTable onepopulationwords = pairtable(true);
inline constexpr PairTable twopopulationwords = pairtable(false);

inline const PairWords& pairwords(const PairTable& table, int a, int b) {
    return table[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
}

inline void addpoolword(Pools& pool, std::uint64_t add) { setpoolword(pool, addlanes(poolword(pool), add)); }

// The rules below by slot, for a run, whose draws give slots 0 to 3.
inline void play1slots(int first, int second, Pools& pool1) {
    addpoolword(pool1, pairwords(onepopulationwords, first, second).row);
}
inline void play2slots(int row, int column, Pools& pool1, Pools& pool2) {
    const PairWords& words = pairwords(twopopulationwords, row, column);
    addpoolword(pool1, words.row);
    addpoolword(pool2, words.column);
}

}  // namespace detail

// One population: both payoffs go to population 1's pools.
inline void play1pop(Strategy first, Strategy second, Pools& pool1) {
    if (!detail::valid(first) || !detail::valid(second)) return;
    detail::play1slots(slot(first), slot(second), pool1);
}

// Two populations: the row payoff to population 1, the column payoff to population 2.
inline void play2pop(Strategy row, Strategy column, Pools& pool1, Pools& pool2) {
    if (!detail::valid(row) || !detail::valid(column)) return;
    detail::play2slots(slot(row), slot(column), pool1, pool2);
}

}  // namespace tussle
