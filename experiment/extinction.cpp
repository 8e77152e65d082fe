/*
 * Notes the turn at which each strategy and each whole population first dies out in a run, and
 * sums these up over many runs. ExtinctionWatch takes the starting counts, then change() compares
 * each new set of empty lanes with what has been alive so far, so calls must come in turn order.
 * addextinction() adds a run's result to two blocks of counts, and extinctionstatistics() reads
 * the same two blocks back as pairs of lines.
 */
#include "experiment/extinction.h"

#include <algorithm>
#include <cmath>

#include "experiment/csv.h"
#include "experiment/statistics.h"

namespace tussle::experiment {

namespace {

// Indices 0 to 3 are population 1's strategies, 4 to 7 population 2's, and 8 and 9 the populations
// themselves.
constexpr std::size_t populationat = 2 * strategycount;

// The population a value of extinctionnames belongs to: 1 or 2.
int populationof(std::size_t i) {
    if (i >= populationat) return static_cast<int>(i - populationat) + 1;
    return i < strategycount ? 1 : 2;
}

// The 95% Wilson score interval of a share of `hits` in n trials: unlike the
// normal one it stays inside [0, 1] and is not empty at 0 or n hits.
std::pair<double, double> wilson(double hits, double n) {
    // For 0 hits in 10 trials this gives 0 to about 0.28. n must be above 0.
    constexpr double z = 1.959963984540054;
    const double share = hits / n, z2 = z * z;
    const double centre = (share + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z / (1 + z2 / n) * std::sqrt(share * (1 - share) / n + z2 / (4 * n * n));
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

// Bit s set where lane s of `empty` is.
std::uint64_t lanebits(std::uint64_t empty) {
    // Each lane is 16 bits wide with its flag on top: bits 15, 31, 47 and 63 move to 0, 1, 2 and
    // 3.
    return ((empty >> 15) & 1) | ((empty >> 30) & 2) | ((empty >> 45) & 4) | ((empty >> 60) & 8);
}

}  // namespace

ExtinctionWatch::ExtinctionWatch(const SimulationSettings& settings) {
    result_.two = settings.mode == PopulationMode::TwoPopulations;
    for (std::size_t p = 0; p < 2; ++p) {
        Counts start{};
        for (std::size_t s = 0; s < strategycount; ++s)
            start[s] = static_cast<Counts::value_type>(settings.initialcount[p][s]);
        if (p == 1 && !result_.two) continue;
        last_[p] = emptylanes(start);
        seen_ |= (~lanebits(last_[p]) & 0xf) << (4 * p);
        alive_[p] = lanebits(last_[p]) != 0xf;
    }
}

void ExtinctionWatch::change(int turn, std::uint64_t empty1, std::uint64_t empty2) {
    last_ = {empty1, empty2};
    // In one population the second half is marked empty, so that none of it is added to seen_
    // below.
    const std::uint64_t empty = lanebits(empty1) | (result_.two ? lanebits(empty2) << 4 : 0xf0);
    seen_ |= ~empty & 0xff;
    // A strategy counts only once it has had members, and done_ keeps the turn of its first
    // extinction if it comes back and dies out again.
    const std::uint64_t now = empty & seen_ & ~done_;
    for (std::size_t i = 0; i < populationat; ++i) {
        if ((now >> i) & 1) result_.turn[i] = turn;
    }
    done_ |= now;
    for (std::size_t p = 0; p < 2; ++p) {
        if (alive_[p] && ((empty >> (4 * p)) & 0xf) == 0xf) {
            result_.turn[populationat + p] = turn;
            alive_[p] = false;
        }
    }
}

std::string extinctionheader() {
    std::string out;
    for (const char* name : extinctionnames) out += std::string(",") + name;
    return out;
}

void addextinction(ValueCounts* counts, const Extinction& e) {
    for (std::size_t i = 0; i < extinctioncount; ++i) {
        if (populationof(i) == 2 && !e.two) continue;
        counts[i].add({e.turn[i] > 0 ? 1 : 0, 1});
        // Turns are added only for runs with an extinction, so this block's total is the number of
        // hits that the Wilson interval needs.
        if (e.turn[i] > 0) counts[extinctioncount + i].add({e.turn[i], 1});
    }
}

std::array<Statistics, extinctionstats> extinctionstatistics(const ValueCounts* counts) {
    std::array<Statistics, extinctionstats> out;
    for (std::size_t i = 0; i < extinctioncount; ++i) {
        const ValueCounts& turns = counts[extinctioncount + i];
        Statistics share = describe(counts[i]);
        if (share.n > 0) {
            const auto [low, high] =
                wilson(static_cast<double>(turns.total()), static_cast<double>(counts[i].total()));
            share.ciLow = low;
            share.ciHigh = high;
        }
        share.p5 = share.p50 = share.p95 = std::nullopt;
        out[2 * i] = share;
        out[2 * i + 1] = describe(turns);
    }
    return out;
}

void appendextinctionstats(std::string& out, const ValueCounts* counts, std::string_view columns) {
    const auto lines = extinctionstatistics(counts);
    for (std::size_t i = 0; i < extinctionstats; ++i)
        appendstatsline(out, extinctionstatnames[i], lines[i], std::nullopt, columns);
}

}  // namespace tussle::experiment
