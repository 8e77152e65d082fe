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

// The number of lanes whose top bit is set.
constexpr int lanecount(std::uint64_t tops) {
    return static_cast<int>((((tops >> 15) & everylane(1)) * everylane(1)) >> 48);
}

// What an encounter of the strategies in slots (row, column) adds to the pool
// words of population 1 and population 2. In one population both payoffs go
// to population 1.
struct PayoffLanes {
    std::uint64_t pop1 = 0;
    std::uint64_t pop2 = 0;
};
using PayoffLaneTable = std::array<std::array<PayoffLanes, strategycount>, strategycount>;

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
    for (int a = 0; a < strategycount; ++a) {
        for (int b = 0; b < strategycount; ++b) {
            const int row = payoffs[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
            const int column = payoffs[static_cast<std::size_t>(b)][static_cast<std::size_t>(a)];
            PayoffLanes& paid = table[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
            if (mode == PopulationMode::OnePopulation) {
                paid.pop1 = detail::inlane(a, row) + detail::inlane(b, column);
            } else {
                paid = {detail::inlane(a, row), detail::inlane(b, column)};
            }
        }
    }
    return table;
}

}  // namespace tussle
