// The settings record a run reads, with its allowed values and defaults.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "sim/strategy.h"

namespace tussle {

// Per population (index 0 = population 1) and strategy slot.
using InitialCounts = std::array<std::array<int, strategycount>, 2>;

// What the row strategy earns against the column strategy, both in slot
// order. The game is symmetric: the column strategy earns its own row's entry.
using PayoffMatrix = std::array<std::array<int, strategycount>, strategycount>;

struct SimulationSettings {
    InitialCounts initialcount{{{50, 50, 0, 0}, {50, 50, 0, 0}}};
    int turns = 200;
    int reproductionthreshold = 100;
    int deaththreshold = -100;
    double mutationrate = 0.0;  // percent: the chance per birth is mutationrate / 100
    PopulationMode mode = PopulationMode::OnePopulation;
    bool bullyon = false;
    bool retaliatoron = false;
    // The payoffs follow from these by the rules of sim/payoffrules.h.
    int value = 50;    // V, the prize of a contest
    int cost = 100;    // C, what a fight's loser loses
    int display = 10;  // T, what a display costs each side
    // A whole table of any other game; value, cost and display then do not apply.
    std::optional<PayoffMatrix> payoffs;
};

// An arithmetic list of whole numbers, first to last inclusive.
struct IntRange {
    int first;
    int last;
    int step;

    constexpr int size() const { return (last - first) / step + 1; }
    constexpr int at(int i) const { return first + i * step; }
    constexpr bool contains(int v) const {
        const long long offset = static_cast<long long>(v) - first;
        return offset % step == 0 && offset / step >= 0 && offset / step < size();
    }
};

// What a run allows; the window offers the smaller lists of ui/listtable.cpp.
inline constexpr IntRange countrange{0, 10000, 1};
inline constexpr IntRange turnsrange{50, 1000000, 50};
inline constexpr IntRange reproductionrange{10, 200, 10};
inline constexpr IntRange deathrange{0, -200, -10};
inline constexpr IntRange valuerange{0, 10000, 1};
inline constexpr IntRange costrange{0, 10000, 1};
inline constexpr IntRange displayrange{0, 5000, 1};
// Every payoff: a pool's 16-bit lane, held 0x4000 above its value, takes a
// threshold (at most 200 away from 0) passed by twice the largest payoff, as
// when one member of a population meets another of its own strategy.
inline constexpr int payoffbound = 8000;

// The mutation rates are k / 20 for k = 0..20 (0, 0.05, ..., 1).
inline constexpr int mutationsteps = 21;
constexpr double mutationrateat(int k) { return k / 20.0; }

// The most members a turn can add to a population: every birth test met,
// each birth with a mutant.
inline constexpr int mostbornaturn = 2 * strategycount;
// The most members a population can have under the allowed settings.
inline constexpr long long mostmembers = static_cast<long long>(strategycount) * countrange.last +
                                         static_cast<long long>(mostbornaturn) * turnsrange.last;

// Sum of a population's four initial counts; population is 1 or 2.
int initialtotal(const SimulationSettings& settings, int population);

// Throws std::invalid_argument naming the first field outside its allowed
// values, the value given and the values allowed.
void validatesettings(const SimulationSettings& settings);

}  // namespace tussle
