// Which strategies of a run die out, and when: for each population and
// strategy the first turn after which a strategy that had members has none,
// and the turn after which the population has no members at all.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "experiment/statistics.h"
#include "experiment/valuecounts.h"
#include "sim/population.h"
#include "sim/settings.h"
#include "sim/textform.h"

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
// each population's counts as one word, and more only at a turn at which a
// strategy comes or goes.
class ExtinctionWatch {
public:
    // A strategy comes or goes only at a turn whose breeding pass met a test:
    // the turn loop calls it after those alone.
    static constexpr bool changesonly = true;

    explicit ExtinctionWatch(const SimulationSettings& settings);

    void operator()(int turn, const Counts& pop1, const Counts& pop2) {
        const std::uint64_t empty1 = emptylanes(pop1);
        const std::uint64_t empty2 = result_.two ? emptylanes(pop2) : 0;
        if (((empty1 ^ last_[0]) | (empty2 ^ last_[1])) != 0) [[unlikely]]
            change(turn, empty1, empty2);
    }
    const Extinction& result() const { return result_; }

private:
    // The top bit of each 16-bit lane set where that strategy has no members.
    static std::uint64_t emptylanes(const Counts& counts) {
        std::uint64_t lanes = 0;
        for (std::size_t s = 0; s < strategycount; ++s)
            lanes |= static_cast<std::uint64_t>(counts[s] == 0) << (16 * s + 15);
        return lanes;
    }
    void change(int turn, std::uint64_t empty1, std::uint64_t empty2);

    std::array<std::uint64_t, 2> last_{};  // each population's empty lanes after the turn before
    std::uint64_t seen_ = 0;               // the strategies that have had members: bit 4 p + s
    std::uint64_t done_ = 0;               // those whose turn is recorded
    std::array<bool, 2> alive_{};
    Extinction result_;
};

// The cells of the per-run CSV, each led by a comma: empty where it never
// happened or the population is not in the run.
std::string extinctionheader();
inline constexpr std::size_t extinctionroom = extinctioncount * (1 + digitsroom);
inline char* writeextinction(char* at, const Extinction& e) {  // room for extinctionroom characters
    for (const int turn : e.turn) {
        *at++ = ',';
        if (turn > 0) at = wholedigits(at, static_cast<std::uint64_t>(turn));
    }
    return at;
}

// The counts --stats describes for each of extinctionnames: whether it
// happened (0 or 1) in each run that has the population, and at which turn in
// those where it did. Statistics of population 2 come from two-population runs.
inline constexpr std::size_t extinctionstats = 2 * extinctioncount;
void addextinction(ValueCounts* counts, const Extinction& e);

// Two lines for each of extinctionnames: the share of runs in which it
// happened, with its 95% Wilson interval and no percentiles; then, named with
// "turn" after it, the statistics of the turn in the runs where it did.
inline constexpr std::array<const char*, extinctionstats> extinctionstatnames{
    "hawkextinct1",  "hawkextinct1turn",  "doveextinct1",       "doveextinct1turn",
    "bullyextinct1", "bullyextinct1turn", "retaliatorextinct1", "retaliatorextinct1turn",
    "hawkextinct2",  "hawkextinct2turn",  "doveextinct2",       "doveextinct2turn",
    "bullyextinct2", "bullyextinct2turn", "retaliatorextinct2", "retaliatorextinct2turn",
    "extinct1",      "extinct1turn",      "extinct2",           "extinct2turn"};
std::array<Statistics, extinctionstats> extinctionstatistics(const ValueCounts* counts);
void appendextinctionstats(std::string& out, const ValueCounts* counts, std::string_view columns);

}  // namespace tussle::experiment
