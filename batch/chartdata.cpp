/*
 * Condenses the shares of many runs into a sum, a count and a histogram for each turn and
 * strategy, and then into means and percentiles. Calls to add() fill the arrays, and bands() reads
 * them once all have finished. Memory grows with turns and strategies, not with runs.
 */
#include "batch/chartdata.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tussle::batch {

// The array sizes come from valuesperrun(), which reads strategies_ and turns_, so those two
// members must stay declared first.
ShareAggregate::ShareAggregate(std::vector<Strategy> strategies, int turns)
    : strategies_(std::move(strategies)),
      turns_(turns),
      sum_(valuesperrun()),
      count_(valuesperrun()),
      histogram_(valuesperrun() * bins) {}

void ShareAggregate::add(const float* shares, std::size_t runs, int fromturn, int toturn) {
    const std::size_t width = strategies_.size();
    const std::size_t first = static_cast<std::size_t>(fromturn - 1) * width;
    const std::size_t last = static_cast<std::size_t>(toturn - 1) * width;
    for (std::size_t r = 0; r < runs; ++r) {
        const float* run = shares + r * valuesperrun();
        for (std::size_t i = first; i < last; ++i) {
            const float v = run[i];
            if (std::isnan(v)) continue;
            sum_[i] += v;
            ++count_[i];
            // A share of 0.25 falls in bin 125; exactly 1 would give 500 and is put in the last
            // bin, 499.
            const int bin = std::clamp(static_cast<int>(v * bins), 0, bins - 1);
            ++histogram_[i * bins + static_cast<std::size_t>(bin)];
        }
    }
}

namespace {

// The k-th smallest value (from 0), placed evenly within its bin.
double orderstatistic(const std::uint32_t* histogram, double k) {
    // With 4 values in bin 100, none below and k = 1, the result is (100 + 1.5 / 4) / 500 =
    // 0.20075.
    double below = 0;
    for (int b = 0; b < ShareAggregate::bins; ++b) {
        const double here = histogram[b];
        if (below + here > k) return (b + (k - below + 0.5) / here) / ShareAggregate::bins;
        below += here;
    }
    return 1.0;
}

// Linear between the two nearest ranks, as for the statistics; off by at most
// one bin's width.
double histogrampercentile(const std::uint32_t* histogram, std::uint32_t n, double p) {
    // Needs n of at least 1, since n - 1 is unsigned. For n = 11 and p = 0.05 the rank is 0.5,
    // halfway between the two smallest values.
    const double rank = p * (n - 1);
    const double k = std::floor(rank);
    const double lower = orderstatistic(histogram, k);
    const double upper = k + 1 < n ? orderstatistic(histogram, k + 1) : lower;
    return lower + (rank - k) * (upper - lower);
}

}  // namespace

ShareBands ShareAggregate::bands() const {
    ShareBands out;
    out.strategies = strategies_;
    out.turns = turns_;
    const std::size_t n = valuesperrun();
    const double none = std::numeric_limits<double>::quiet_NaN();
    out.mean.assign(n, none);
    out.low.assign(n, none);
    out.high.assign(n, none);
    for (std::size_t i = 0; i < n; ++i) {
        // Leaves NaN in place and keeps n = 0 from the percentiles.
        if (count_[i] == 0) continue;
        out.mean[i] = sum_[i] / count_[i];
        out.low[i] = histogrampercentile(&histogram_[i * bins], count_[i], 0.05);
        out.high[i] = histogrampercentile(&histogram_[i * bins], count_[i], 0.95);
    }
    return out;
}

}  // namespace tussle::batch
