#include "sim/poolchain.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>

namespace tussle {

namespace {

// Pools lie between -195 and 195 in steps of 5 and move by at most 50.
constexpr int maxvalues = 79;
constexpr int maxband = 21;

}  // namespace

PoolRates stationaryrates(Strategy s, const PoolMoves& moves, const SimulationSettings& settings) {
    PoolRates rates;
    if (moves.size == 0) return rates;  // the pool never moves: no birth, no death

    const PoolRange range = poolrange(s, settings);
    const int n = range.size();
    int width = 0;
    for (int m = 0; m < moves.size; ++m) {
        width = std::max(width, std::abs(moves.move[static_cast<std::size_t>(m)].change) / 5);
    }
    const int band = 2 * width + 1;
    if (n > maxvalues || band > maxband) throw std::logic_error("pool range beyond the allowed thresholds");
    // a(i, j) for |i - j| <= width of the transpose of (I - Q), Q the steps
    // that do not end the cycle; the system a h = e0 gives the expected steps
    // h at each value of a cycle that starts at 0. On the stack: this runs
    // thousands of times for one set of rest points.
    std::array<double, maxvalues * maxband> a{};
    const auto at = [&](int i, int j) -> double& {
        return a[static_cast<std::size_t>(i * band + (j - i + width))];
    };
    std::array<double, maxvalues> birth{};
    std::array<double, maxvalues> death{};
    const double stay = 1.0 - moves.total();
    for (int from = 0; from < n; ++from) {
        at(from, from) += 1.0 - stay;
        for (int m = 0; m < moves.size; ++m) {
            const PoolMove& move = moves.move[static_cast<std::size_t>(m)];
            const Settled settled = settle(s, range.value(from) + move.change, settings);
            if (settled.birth) birth[static_cast<std::size_t>(from)] += move.chance;
            if (settled.death) death[static_cast<std::size_t>(from)] += move.chance;
            if (!settled.birth && !settled.death) at(range.index(settled.value), from) -= move.chance;
        }
    }

    // Every column is diagonally dominant, so elimination needs no pivoting
    // and stays inside the band.
    std::array<double, maxvalues> h{};
    h[static_cast<std::size_t>(range.index(0))] = 1.0;
    for (int k = 0; k < n; ++k) {
        const double pivot = at(k, k);
        for (int i = k + 1; i <= std::min(n - 1, k + width); ++i) {
            const double f = at(i, k) / pivot;
            if (f == 0) continue;
            for (int j = k; j <= std::min(n - 1, k + width); ++j) at(i, j) -= f * at(k, j);
            h[static_cast<std::size_t>(i)] -= f * h[static_cast<std::size_t>(k)];
        }
    }
    for (int k = n - 1; k >= 0; --k) {
        double v = h[static_cast<std::size_t>(k)];
        for (int j = k + 1; j <= std::min(n - 1, k + width); ++j)
            v -= at(k, j) * h[static_cast<std::size_t>(j)];
        h[static_cast<std::size_t>(k)] = v / at(k, k);
    }

    double steps = 0;
    double births = 0;
    double deaths = 0;
    for (int i = 0; i < n; ++i) {
        const double visits = h[static_cast<std::size_t>(i)];
        steps += visits;
        births += visits * birth[static_cast<std::size_t>(i)];
        deaths += visits * death[static_cast<std::size_t>(i)];
    }
    rates.births = births / steps;
    rates.deaths = deaths / steps;
    rates.atzero = h[static_cast<std::size_t>(range.index(0))] / steps;
    return rates;
}

}  // namespace tussle
