// Which strategies of a run die out, and when: for each population and
// strategy the first turn after which a strategy that had members has none,
// and the turn after which the population has no members at all.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "experiment/valuecounts.h"
#include "sim/population.h"
#include "sim/settings.h"

namespace tussle::experiment {

// Population 1's four strategies in code order, population 2's, then each
// population as a whole.
inline constexpr std::size_t extinctioncount = 2 * strategycount + 2;
inline constexpr std::array<const char*, extinctioncount> extinctionnames{
    "hawkextinct1", "doveextinct1",  "bullyextinct1",      "retaliatorextinct1", "hawkextinct2",
    "doveextinct2", "bullyextinct2", "retaliatorextinct2", "extinct1",           "extinct2"};

// The turns, 0 where it never happened or the population is not in the run.
struct Extinction {
    std::array<int, extinctioncount> turn{};
    bool two = false;  // whether population 2 is in the run
};

// The observer a run's turn loop calls after each turn: a few operations on
// the counts as one word, and more only at a turn that empties something.
class ExtinctionWatch {
public:
    explicit ExtinctionWatch(const SimulationSettings& settings);

    void operator()(int turn, const Counts& pop1, const Counts& pop2) {
        const std::uint64_t empty = (emptylanes(pop1) | (emptylanes(pop2) << 4)) & lanes_;
        seen_ |= ~empty & lanes_;
        if ((empty & seen_ & ~done_) != 0) [[unlikely]]
            record(turn, empty);
    }
    const Extinction& result() const { return result_; }

private:
    // Bit s set where strategy slot s has no members.
    static std::uint64_t emptylanes(const Counts& counts) {
        std::uint64_t word;
        static_assert(sizeof word == sizeof counts);
        std::memcpy(&word, counts.data(), sizeof word);
        constexpr std::uint64_t low = 0x7fff7fff7fff7fffULL;
        // Per 16-bit lane: its top bit set where the lane is 0 (counts are never negative).
        const std::uint64_t zero = ~(((word & low) + low) | word) & ~low;
        return ((zero >> 15) & 1) | ((zero >> 30) & 2) | ((zero >> 45) & 4) | ((zero >> 60) & 8);
    }
    void record(int turn, std::uint64_t empty);

    std::uint64_t lanes_ = 0;  // the strategies of the populations in the run
    std::uint64_t seen_ = 0;   // those that have had members
    std::uint64_t done_ = 0;   // those whose turn is recorded
    std::array<bool, 2> alive_{};
    Extinction result_;
};

// The cells of the per-run CSV, each led by a comma: empty where it never
// happened or the population is not in the run.
std::string extinctionheader();
void appendextinction(std::string& out, const Extinction& e);

// The counts --stats describes for each of extinctionnames: whether it
// happened (0 or 1) in each run that has the population, and at which turn in
// those where it did. Statistics of population 2 come from two-population runs.
inline constexpr std::size_t extinctionstats = 2 * extinctioncount;
void addextinction(ValueCounts* counts, const Extinction& e);

// Two lines for each of extinctionnames: the share of runs in which it
// happened, with its 95% Wilson interval and no percentiles; then, named with
// "turn" after it, the statistics of the turn in the runs where it did.
void appendextinctionstats(std::string& out, const ValueCounts* counts, std::string_view columns);

}  // namespace tussle::experiment
