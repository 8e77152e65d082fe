/*
 * Keeps whole-number sums and a histogram for each turn and strategy, and turns them into means,
 * deviations and percentiles. Both tables run turn by turn with the strategies side by side, so
 * one cell index finds the Sums entry and, times `cells`, its first bin. at() summarises one cell,
 * and bands() calls it for each turn and strategy to fill a chart's vectors. The deviation stays
 * in exact 256-bit arithmetic until its final division and root.
 */
#include "experiment/turnstats.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "experiment/shareunits.h"

namespace tussle::experiment {

namespace {

// hi * 2^128 + lo: the exact sums of squares times a count need up to 152 bits.
struct Wide {
    widesum hi = 0;
    widesum lo = 0;
};

Wide add(Wide a, widesum b, int shift) {  // a + b * 2^shift, shift 0 or 64
    const widesum low = shift == 0 ? b : b << 64;
    const widesum high = shift == 0 ? 0 : b >> 64;
    Wide out{a.hi + high, a.lo + low};
    // The low half wraps modulo 2^128, so a sum smaller than one of its operands means a carry.
    if (out.lo < a.lo) ++out.hi;
    return out;
}

Wide times(widesum a, std::uint64_t b) {
    const auto low = static_cast<std::uint64_t>(a), high = static_cast<std::uint64_t>(a >> 64);
    // Split as a = high * 2^64 + low, each partial product fits in 128 bits, which a * b itself
    // may not.
    return add(Wide{0, static_cast<widesum>(low) * b}, static_cast<widesum>(high) * b, 64);
}

Wide square(widesum a) {
    const auto low = static_cast<std::uint64_t>(a), high = static_cast<std::uint64_t>(a >> 64);
    Wide out{static_cast<widesum>(high) * high, static_cast<widesum>(low) * low};
    const widesum cross = static_cast<widesum>(high) * low;
    // The cross term counts twice in (high * 2^64 + low)^2. It is added twice because doubling it
    // first could overflow 128 bits.
    out = add(out, cross, 64);
    return add(out, cross, 64);
}

Wide minus(Wide a, Wide b) {  // a >= b
    Wide out{a.hi - b.hi, a.lo - b.lo};
    if (a.lo < b.lo) --out.hi;
    return out;
}

long double value(Wide a) {
    return static_cast<long double>(a.hi) * 0x1p128L + static_cast<long double>(a.lo);
}

// The k-th smallest value (from 0), placed evenly within its bin.
double orderstatistic(const std::uint32_t* histogram, double k) {
    double below = 0;
    for (int b = 0; b < TurnStats::bins; ++b) {
        const double here = histogram[b];
        // With 6 values below bin 10, 4 in it and k = 7, this is (10 + 1.5 / 4) / 500 = 0.02075.
        if (below + here > k) return (b + (k - below + 0.5) / here) / TurnStats::bins;
        below += here;
    }
    return 1.0;
}

// Linear between the two nearest ranks, as for the statistics; off by at most
// one bin's width.
double histogrampercentile(const std::uint32_t* histogram, std::uint32_t n, double p) {
    // n must be at least 1, as n - 1 is unsigned and would wrap at 0; at() returns before this for
    // an empty cell. For n = 11 and p = 0.05 the rank is 0.5, midway between the two smallest
    // values.
    const double rank = p * (n - 1);
    const double k = std::floor(rank);
    const double lower = orderstatistic(histogram, k);
    const double upper = k + 1 < n ? orderstatistic(histogram, k + 1) : lower;
    return lower + (rank - k) * (upper - lower);
}

}  // namespace

TurnStats::TurnStats(std::vector<Strategy> strategies, int turns, bool spread)
    : strategies_(std::move(strategies)),
      turns_(turns),
      spread_(spread),
      sums_(static_cast<std::size_t>(turns) * strategies_.size()),
      histogram_(sums_.size() * cells) {}

std::size_t TurnStats::bytes(std::size_t strategies, int turns) {
    return static_cast<std::size_t>(turns) * strategies * (sizeof(Sums) + cells * sizeof(std::uint32_t));
}

TurnSummary TurnStats::at(int turn, std::size_t strategy) const {
    const std::size_t cell = static_cast<std::size_t>(turn - 1) * strategies_.size() + strategy;
    const Sums& sums = sums_[cell];
    TurnSummary out;
    out.n = sums.count;
    if (sums.count == 0) return out;
    const long double n = sums.count;
    out.mean = static_cast<double>(static_cast<long double>(sums.sum) / n / unit);
    if (sums.count > 1 && spread_) {
        // n * sum of squares - (sum)^2, exactly: never below 0.
        const Wide spread = minus(times(sums.squares, sums.count), square(sums.sum));
        // The spread is in units of 2^-104, hence two divisions by `unit`. Shares 0.2 and 0.6 give
        // 2 * 0.4 - 0.64 = 0.16, over 2 * 1 is 0.08, and the root is about 0.283.
        out.deviation = static_cast<double>(std::sqrt(value(spread) / (n * (n - 1)) / unit / unit));
    }
    const std::uint32_t* histogram = &histogram_[cell * cells];
    const double least = static_cast<double>(sums.least) / unit, most = static_cast<double>(sums.most) / unit;
    const auto percentile = [&](double p) {
        return std::clamp(histogrampercentile(histogram, sums.count, p), least, most);
    };
    out.p5 = percentile(0.05);
    out.p50 = percentile(0.5);
    out.p95 = percentile(0.95);
    return out;
}

ShareBands TurnStats::bands() const {
    ShareBands out;
    out.strategies = strategies_;
    out.turns = turns_;
    // A turn without runs is filled, not skipped, or later values would slip out of the index that
    // ShareBands::at() computes.
    const double none = std::numeric_limits<double>::quiet_NaN();
    for (int turn = 1; turn <= turns_; ++turn) {
        for (std::size_t s = 0; s < strategies_.size(); ++s) {
            const TurnSummary summary = at(turn, s);
            out.mean.push_back(summary.mean.value_or(none));
            out.low.push_back(summary.p5.value_or(none));
            out.high.push_back(summary.p95.value_or(none));
        }
    }
    return out;
}

}  // namespace tussle::experiment
