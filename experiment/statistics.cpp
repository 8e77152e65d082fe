#include "experiment/statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace tussle::experiment {

namespace {

// Student's t distribution function for whole degrees of freedom, by the
// finite series in the angle theta = atan(t / sqrt(df)).
double tcdf(double t, long long df) {
    const double theta = std::atan(t / std::sqrt(static_cast<double>(df)));
    const double c2 = std::cos(theta) * std::cos(theta);
    const double s = std::sin(theta);
    double sum = 0;
    if (df % 2 == 1) {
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

__extension__ typedef __int128 wide;

wide gcdof(wide a, wide b) {
    if (a < 0) a = -a;
    while (b != 0) {
        const wide r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// The double nearest num / den (den > 0): exact operands below 2^53 make the
// division the correctly rounded one.
double nearest(wide num, wide den) {
    const wide g = gcdof(num, den);
    if (g > 1) {
        num /= g;
        den /= g;
    }
    constexpr wide exact = wide(1) << 53;
    if (num < exact && -num < exact && den < exact)
        return static_cast<double>(num) / static_cast<double>(den);
    return static_cast<double>(static_cast<long double>(num) / static_cast<long double>(den));
}

// A double-double: hi + lo with |lo| at most half an ulp of hi, about 106 bits.
struct Twofold {
    double hi = 0;
    double lo = 0;
};

Twofold quicksum(double a, double b) {  // |a| >= |b|
    const double s = a + b;
    return {s, b - (s - a)};
}

Twofold add(Twofold x, Twofold y) {
    const double s = x.hi + y.hi;
    const double v = s - x.hi;
    const double e = (x.hi - (s - v)) + (y.hi - v);
    return quicksum(s, e + x.lo + y.lo);
}

Twofold negate(Twofold x) { return {-x.hi, -x.lo}; }

Twofold divide(Twofold x, double d) {
    const double q = x.hi / d;
    const double p = q * d;
    const double error = std::fma(q, d, -p);  // q * d == p + error exactly
    return quicksum(q, (((x.hi - p) - error) + x.lo) / d);
}

Twofold multiply(Twofold x, Twofold y) {
    const double p = x.hi * y.hi;
    return quicksum(p, std::fma(x.hi, y.hi, -p) + (x.hi * y.lo + x.lo * y.hi));
}

Twofold widevalue(wide v) {
    const auto hi = static_cast<double>(v);
    return {hi, static_cast<double>(v - static_cast<wide>(hi))};
}

// num / den to about 106 bits.
Twofold twofold(wide num, long long den) { return divide(widevalue(num), static_cast<double>(den)); }

}  // namespace

double percentile(const std::vector<ValueCounts::Entry>& sorted, long long n, long long pnum,
                  long long pden) {
    // rank = below + fraction / pden, exactly.
    const wide rank = static_cast<wide>(pnum) * (n - 1);
    const auto below = static_cast<long long>(rank / pden);
    const auto fraction = static_cast<long long>(rank % pden);
    // The values at ranks below and below + 1.
    std::size_t i = 0;
    long long seen = sorted[0].count;
    while (seen <= below) seen += sorted[++i].count;
    const Fraction x = sorted[i].value;
    if (fraction == 0) return nearest(x.num, x.den);
    const Fraction y = seen > below + 1 ? x : sorted[i + 1].value;
    // x + fraction / pden (y - x) over one denominator.
    const wide cross = static_cast<wide>(y.num) * x.den - static_cast<wide>(x.num) * y.den;
    return nearest(static_cast<wide>(x.num) * y.den * pden + cross * fraction,
                   static_cast<wide>(x.den) * y.den * pden);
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
    double low = 0, high = 20;
    while (tcdf(high, df) < 0.975) high *= 2;
    for (int i = 0; i < 200 && high - low > 1e-15 * high; ++i) {
        const double mid = 0.5 * (low + high);
        (tcdf(mid, df) < 0.975 ? low : high) = mid;
    }
    return 0.5 * (low + high);
}

Statistics describe(const ValueCounts& counts) {
    const std::vector<ValueCounts::Entry> values = counts.sorted();
    Statistics s;
    const long long n = counts.total();
    s.n = static_cast<std::size_t>(n);
    if (n == 0) return s;
    Twofold sum, magnitude;
    for (const auto& [v, count] : values) {
        const Twofold term = twofold(static_cast<wide>(v.num) * count, v.den);
        sum = add(sum, term);
        magnitude = add(magnitude, term.hi < 0 ? negate(term) : term);
    }
    const Twofold mean = divide(sum, static_cast<double>(n));
    // Terms that cancel, such as 1/3 + 1/6 - 1/2, leave a rounding trace far
    // below anything a double shows; it reads 0, not 1e-33.
    const double scale = (magnitude.hi / static_cast<double>(n)) * static_cast<double>(values.size());
    s.mean = std::abs(mean.hi) <= 0x1p-96 * scale ? 0.0 : mean.hi + mean.lo;
    if (n > 1) {
        Twofold squares;
        if (values.size() > 1) {
            for (const auto& [v, count] : values) {
                const Twofold d = add(twofold(v.num, v.den), negate(mean));
                squares = add(squares, multiply(multiply(d, d), {static_cast<double>(count), 0}));
            }
        }
        const double deviation = std::sqrt((squares.hi + squares.lo) / static_cast<double>(n - 1));
        s.deviation = deviation;
        const double half = tquantile975(n - 1) * deviation / std::sqrt(static_cast<double>(n));
        s.ciLow = *s.mean - half;
        s.ciHigh = *s.mean + half;
    }
    s.p5 = percentile(values, n, 1, 20);
    s.p50 = percentile(values, n, 1, 2);
    s.p95 = percentile(values, n, 19, 20);
    return s;
}

}  // namespace tussle::experiment
