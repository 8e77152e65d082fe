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

// Picks a strategy in proportion to the counts from one number r in [0, 1).
// Empty when the population has no members.
std::optional<Strategy> drawstrategy(const Counts& count, float r);

// One population: both payoffs go to population 1's pools.
void play1pop(Strategy first, Strategy second, Pools& pool1);

// Two populations: the row payoff to population 1, the column payoff to population 2.
void play2pop(Strategy row, Strategy column, Pools& pool1, Pools& pool2);

}  // namespace tussle
