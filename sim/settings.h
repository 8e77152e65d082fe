// The settings record a run reads, with its allowed values and defaults.
#pragma once

#include <array>
#include <cstdint>

#include "sim/strategy.h"

namespace tussle {

// Per population (index 0 = population 1) and strategy slot.
using InitialCounts = std::array<std::array<int, strategycount>, 2>;

struct SimulationSettings {
    InitialCounts initialcount{{{50, 50, 0, 0}, {50, 50, 0, 0}}};
    int turns = 200;
    int reproductionthreshold = 100;
    int deaththreshold = -100;
    double mutationrate = 0.0;  // percent: the chance per birth is mutationrate / 100
    PopulationMode mode = PopulationMode::OnePopulation;
    bool bullyon = false;
    bool retaliatoron = false;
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
