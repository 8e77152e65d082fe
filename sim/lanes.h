// A population as the run's turns hold it: its four pools as one word of four
// 16-bit lanes, in slot order, and its four counts in lanes of their own. A
// payoff is then one addition and each test of the breeding pass a few
// operations on a word.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sim/payoff.h"
#include "sim/population.h"
#include "sim/settings.h"
#include "sim/strategy.h"

namespace tussle {

// The top bit of each lane: a test's result.
inline constexpr std::uint64_t lanetops = 0x8000800080008000ULL;

// `value` in each of the four lanes.
constexpr std::uint64_t everylane(int value) {
    return 0x0001000100010001ULL * (static_cast<std::uint64_t>(value) & 0xFFFFU);
}

// Pools are held 0x4000 above their value. A pool stays within 2 payoffbound
// + 200 of 0, so every lane stays inside [0, 0x8000): sums and differences of whole words
// never carry from one lane into the next, and a lane's top bit is free to
// carry a test's result.
inline constexpr int poolbias = 0x4000;

// A population's four counts in four 16-bit lanes of one word, for runs
// whose counts stay below 2^15 (narrowturns in sim/run.h): a birth or death is
// one addition on the word.
struct NarrowCounts {
    std::uint64_t word = 0;

    static NarrowCounts of(const Counts& count) {
        NarrowCounts lanes;
        for (int s = 0; s < strategycount; ++s)
            lanes.word |= static_cast<std::uint64_t>(count[static_cast<std::size_t>(s)] & 0xFFFF) << (16 * s);
        return lanes;
    }
    Counts counts() const {
        // Through 16-bit numbers, which the compiler widens all at once.
        std::array<std::uint16_t, strategycount> narrow;
        static_assert(sizeof narrow == sizeof word);
        std::memcpy(narrow.data(), &word, sizeof word);
        Counts count;
        for (std::size_t s = 0; s < narrow.size(); ++s) count[s] = narrow[s];
        return count;
    }
    // The top bit of each lane that has members once `added` (one in the
    // lowest bit of a lane) has joined it.
    std::uint64_t withmembers(std::uint64_t added) const {
        return (word + added + everylane(0x7FFF)) & lanetops;
    }
    void change(std::uint64_t added, std::uint64_t removed) { word += added - removed; }
    bool any() const { return word != 0; }
};

// The same four counts as 32-bit numbers, for runs whose counts may pass
// 2^15: long runs and large populations.
struct WideCounts {
    Counts count{};

    static WideCounts of(const Counts& count) { return {count}; }
    Counts counts() const { return count; }
    bool any() const { return total(count) > 0; }
    std::uint64_t withmembers(std::uint64_t added) const {
        std::uint64_t tops = 0;
        for (int s = 0; s < strategycount; ++s) {
            const auto one = static_cast<std::int32_t>((added >> (16 * s)) & 1U);
            if (count[static_cast<std::size_t>(s)] + one > 0) tops |= std::uint64_t{0x8000} << (16 * s);
        }
        return tops;
    }
    void change(std::uint64_t added, std::uint64_t removed) {
        for (int s = 0; s < strategycount; ++s) {
            count[static_cast<std::size_t>(s)] += static_cast<std::int32_t>((added >> (16 * s)) & 1U) -
                                                  static_cast<std::int32_t>((removed >> (16 * s)) & 1U);
        }
    }
};

// A population as the run's turns hold it: its counts, and its four pools as
// one word of four 16-bit lanes in slot order, whatever the counts' width.
template <class CountLanes>
struct PopulationLanes {
    CountLanes count{};
    std::uint64_t pool = everylane(poolbias);
};

// Always inlined, as the next two: a call given the address of a run's lanes
// would keep them out of registers for the whole run.
template <class CountLanes>
[[gnu::always_inline]] inline PopulationLanes<CountLanes> tolanes(const PopulationState& pop) {
    PopulationLanes<CountLanes> lanes;
    lanes.count = CountLanes::of(pop.count);
    lanes.pool = 0;
    for (int s = 0; s < strategycount; ++s)
        lanes.pool |= static_cast<std::uint64_t>(pop.pool[static_cast<std::size_t>(s)] + poolbias)
                      << (16 * s);
    return lanes;
}

template <class CountLanes>
[[gnu::always_inline]] inline Counts countsof(const PopulationLanes<CountLanes>& lanes) {
    return lanes.count.counts();
}

template <class CountLanes>
[[gnu::always_inline]] inline PopulationState tostate(const PopulationLanes<CountLanes>& lanes) {
    PopulationState pop;
    pop.count = countsof(lanes);
    for (int s = 0; s < strategycount; ++s) {
        const auto lane = static_cast<int>((lanes.pool >> (16 * s)) & 0xFFFFU);
        pop.pool[static_cast<std::size_t>(s)] = static_cast<std::int16_t>(lane - poolbias);
    }
    return pop;
}

// The number of lanes whose top bit is set in two words of top bits (as a
// pass's tests give them) together: their lanes are summed first, each then
// at most 2, and all four at once.
constexpr int lanecount(std::uint64_t tops, std::uint64_t moretops = 0) {
    return static_cast<int>((((tops >> 15) + (moretops >> 15)) * everylane(1)) >> 48);
}

// What an encounter adds to the pool words of population 1 and population 2,
// by encounter: the strategies in slots (row, column) at encounter(row,
// column). In one population both payoffs go to population 1. Two tables of
// words, so that a turn adds its payoff straight from the encounter's place.
struct PayoffLaneTable {
    std::array<std::uint64_t, strategycount * strategycount> pop1{};
    std::array<std::uint64_t, strategycount * strategycount> pop2{};
};

constexpr std::size_t encounter(std::size_t row, std::size_t column) { return strategycount * row + column; }

namespace detail {

// A payoff in the lane of `slot`, as a 64-bit number to add: negative payoffs
// too, since no lane leaves [0, 0x8000).
constexpr std::uint64_t inlane(int slot, int payoff) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(payoff) * (std::int64_t{1} << (16 * slot)));
}

}  // namespace detail

// The lane table of a run's payoffs. Each payoff lies within payoffbound, so
// no lane leaves [0, 0x8000).
constexpr PayoffLaneTable payofflanes(PopulationMode mode, const PayoffMatrix& payoffs) {
    PayoffLaneTable table{};
    for (std::size_t a = 0; a < strategycount; ++a) {
        for (std::size_t b = 0; b < strategycount; ++b) {
            const int row = payoffs[a][b];
            const int column = payoffs[b][a];
            const auto ia = static_cast<int>(a);
            const auto ib = static_cast<int>(b);
            if (mode == PopulationMode::OnePopulation) {
                table.pop1[encounter(a, b)] = detail::inlane(ia, row) + detail::inlane(ib, column);
            } else {
                table.pop1[encounter(a, b)] = detail::inlane(ia, row);
                table.pop2[encounter(a, b)] = detail::inlane(ib, column);
            }
        }
    }
    return table;
}

}  // namespace tussle
