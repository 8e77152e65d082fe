/*
 * Plays one run and writes its counts as CSV lines while it goes. appendlongrun writes the start
 * as turn 0, then hands the turn loop an observer that feeds each turn to both the extinction
 * watch and the line writer. The text is appended to the caller's string, and the outcome and
 * extinctions come back in a RunRecord.
 */
#include "experiment/longform.h"

#include <charconv>

#include "sim/random.h"
#include "sim/run.h"

namespace tussle::experiment {

namespace {

// The longest line: a 20-digit point, run and seed, a turn, the population
// and four counts, with their commas.
constexpr std::size_t longestline = 3 * 21 + 8 + 2 + 4 * 7 + 1;

// Point, run and seed are the same on each line of a run, so they are turned into text once and
// copied in front of each line.
class LongLines {
public:
    // No conversion is checked for overflow: a 64-bit number takes at most 20 characters, sign
    // included, and with its comma 21, so three of them fill lead_ at most.
    LongLines(std::string& out, long long point, long long run, std::uint64_t seed, bool two)
        : out_(out), two_(two) {
        char* at = lead_;
        at = std::to_chars(at, lead_ + sizeof lead_, point).ptr;
        *at++ = ',';
        at = std::to_chars(at, lead_ + sizeof lead_, run).ptr;
        *at++ = ',';
        at = std::to_chars(at, lead_ + sizeof lead_, seed).ptr;
        *at++ = ',';
        leadsize_ = static_cast<std::size_t>(at - lead_);
    }

    void operator()(int turn, const Counts& pop1, const Counts& pop2) {
        line(turn, 1, pop1);
        if (two_) line(turn, 2, pop2);
    }

private:
    // For turn 12 of population 1 with counts 5, 0, 3 and 2 this adds "12,1,5,0,3,2" after the
    // lead. The columns must stay in the order of longheader.
    void line(int turn, int population, const Counts& counts) {
        char buffer[longestline];
        char* const end = buffer + sizeof buffer;
        char* at = std::to_chars(buffer, end, turn).ptr;
        *at++ = ',';
        *at++ = static_cast<char>('0' + population);
        for (const Strategy s : codeorder) {
            *at++ = ',';
            at = std::to_chars(at, end, countof(counts, s)).ptr;
        }
        *at++ = '\n';
        out_.append(lead_, leadsize_);
        out_.append(buffer, static_cast<std::size_t>(at - buffer));
    }

    std::string& out_;
    bool two_;
    char lead_[3 * 21];
    std::size_t leadsize_ = 0;
};

// population is 1 or 2. In a one-population run the result for 2 is made too, but LongLines leaves
// it out.
Counts startcounts(const SimulationSettings& settings, int population) {
    Counts counts{};
    for (const Strategy s : codeorder) {
        counts[static_cast<std::size_t>(slot(s))] = static_cast<Counts::value_type>(
            settings
                .initialcount[static_cast<std::size_t>(population - 1)][static_cast<std::size_t>(slot(s))]);
    }
    return counts;
}

}  // namespace

std::string longheader() { return "point,run,seed,turn,population,hawks,doves,bullies,retaliators"; }

RunRecord appendlongrun(std::string& out, const SimulationSettings& settings, long long point, long long run,
                        std::uint64_t seed) {
    validatesettings(settings);  // before the start's counts are written
    const bool two = settings.mode == PopulationMode::TwoPopulations;
    out.reserve(out.size() + longrunbytes(settings.turns, two ? 2 : 1));
    LongLines lines(out, point, run, seed, two);
    lines(0, startcounts(settings, 1), startcounts(settings, 2));
    RunRecord record;
    record.point = point;
    record.run = run;
    record.seed = seed;
    SeededRandom random(seed);
    ExtinctionWatch watch(settings);
    // The lambda has no changesonly member, unlike the watch it calls: the lines need a call after
    // each turn, not only after those where a strategy may come or go.
    record.outcome = runturns(settings, random, [&](int turn, const Counts& pop1, const Counts& pop2) {
        watch(turn, pop1, pop2);
        lines(turn, pop1, pop2);
    });
    record.extinct = watch.result();
    return record;
}

// Turn 0 adds one line per population. With 165 bytes allowed per line, 100 turns in two
// populations give 101 * 2 * 165 = 33330.
std::size_t longrunbytes(int turns, int populations) {
    return static_cast<std::size_t>(turns + 1) * static_cast<std::size_t>(populations) *
           (longestline + 21 * 3);
}

}  // namespace tussle::experiment
