/*
 * Reduces a list of numbers to a mean, a sample deviation, a 95% confidence interval and three
 * percentiles. describe drives the work, taking the interval's half-width from tquantile975 and
 * the percentiles from percentile. Up to 400 degrees of freedom tquantile975 inverts tcdf by
 * bisection; above that it uses a series. No state is kept between calls.
 */
#include "batch/statistics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tussle::batch {

namespace {

// Student's t distribution function for whole degrees of freedom, by the
// finite series in the angle theta = atan(t / sqrt(df)).
double tcdf(double t, long long df) {
    const double theta = std::atan(t / std::sqrt(static_cast<double>(df)));
    const double c2 = std::cos(theta) * std::cos(theta);
    const double s = std::sin(theta);
    double sum = 0;
    if (df % 2 == 1) {
        // Each term follows from the one before: df = 5 sums cos + (2/3) cos^3, while df = 1 keeps
        // the sum at 0 and leaves theta alone.
        double term = std::cos(theta);
        if (df > 1) sum = term;
        for (long long k = 3; k < df; k += 2) {
            term *= c2 * static_cast<double>(k - 1) / static_cast<double>(k);
            sum += term;
        }
        return 0.5 + (theta + s * sum) / std::numbers::pi;
    }
    double term = 1;
    sum = 1;
    for (long long k = 2; k < df; k += 2) {
        term *= c2 * static_cast<double>(k - 1) / static_cast<double>(k);
        sum += term;
    }
    return 0.5 + 0.5 * s * sum;
}

}  // namespace

double percentile(const std::vector<double>& sorted, double p) {
    // The vector must not be empty, as size() - 1 is unsigned. With four values and p = 0.95 the
    // rank is 2.85, which is 85% of the way from index 2 to index 3.
    const double rank = p * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double fraction = rank - static_cast<double>(below);
    return sorted[below] + fraction * (sorted[above] - sorted[below]);
}

double tquantile975(long long df) {
    if (df > 400) {
        // Cornish-Fisher expansion about the normal quantile; its error is far
        // below the last printed digit at these degrees of freedom.
        const double z = 1.959963984540054;
        const double v = static_cast<double>(df);
        const double z3 = z * z * z, z5 = z3 * z * z, z7 = z5 * z * z, z9 = z7 * z * z;
        return z + (z3 + z) / (4 * v) + (5 * z5 + 16 * z3 + 3 * z) / (96 * v * v) +
               (3 * z7 + 19 * z5 + 17 * z3 - 15 * z) / (384 * v * v * v) +
               (79 * z9 + 776 * z7 + 1482 * z5 - 1920 * z3 - 945 * z) / (92160 * v * v * v * v);
    }
    // For df of at least 1 the quantile is at most about 12.71, so 20 already lies above it.
    double low = 0, high = 20;
    while (tcdf(high, df) < 0.975) high *= 2;
    for (int i = 0; i < 200 && high - low > 1e-15 * high; ++i) {
        const double mid = 0.5 * (low + high);
        (tcdf(mid, df) < 0.975 ? low : high) = mid;
    }
    return 0.5 * (low + high);
}

Statistics describe(std::vector<double> values) {
    Statistics s;
    s.n = values.size();
    if (s.n == 0) return s;
    double sum = 0;
    for (double v : values) sum += v;
    const double mean = sum / static_cast<double>(s.n);
    s.mean = mean;
    // A single value has no spread to divide by n - 1, so deviation and interval stay empty while
    // the three percentiles equal that value.
    if (s.n > 1) {
        double squares = 0;
        for (double v : values) squares += (v - mean) * (v - mean);
        const double deviation = std::sqrt(squares / static_cast<double>(s.n - 1));
        s.deviation = deviation;
        const double half =
            tquantile975(static_cast<long long>(s.n) - 1) * deviation / std::sqrt(static_cast<double>(s.n));
        s.ciLow = mean - half;
        s.ciHigh = mean + half;
    }
    // Sorted only now: percentile needs the order, but the rounding of the sums above depends on
    // the original one.
    std::sort(values.begin(), values.end());
    s.p5 = percentile(values, 0.05);
    s.p50 = percentile(values, 0.5);
    s.p95 = percentile(values, 0.95);
    return s;
}

}  // namespace tussle::batch
