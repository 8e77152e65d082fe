#include "sim/poolchain.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace tussle {

namespace {

// Buffers of their own per thread, reused: this runs thousands of times for
// one set of rest points, and a pool's range and steps vary with the payoffs.
struct Buffers {
    std::vector<double> a;
    std::vector<double> birth;
    std::vector<double> death;
    std::vector<double> h;
};

Buffers& buffers(int n, int band) {
    thread_local Buffers b;
    b.a.assign(static_cast<std::size_t>(n * band), 0.0);
    for (auto* v : {&b.birth, &b.death, &b.h}) v->assign(static_cast<std::size_t>(n), 0.0);
    return b;
}

}  // namespace

PoolRates stationaryrates(Strategy s, const PoolMoves& moves, const SimulationSettings& settings) {
    PoolRates rates;
    if (moves.size == 0) return rates;  // the pool never moves: no birth, no death

    const PoolRange range = poolrange(s, settings);
    const int n = range.size();
    int width = 0;
    for (int m = 0; m < moves.size; ++m) {
        width = std::max(width, std::abs(moves.move[static_cast<std::size_t>(m)].change) / range.step);
    }
    // A step past the whole range lands outside it: a birth or a death.
    width = std::min(width, n - 1);
    const int band = 2 * width + 1;
    // a(i, j) for |i - j| <= width of the transpose of (I - Q), Q the steps
    // that do not end the cycle; the system a h = e0 gives the expected steps
    // h at each value of a cycle that starts at 0.
    Buffers& buffer = buffers(n, band);
    std::vector<double>& a = buffer.a;
    const auto at = [&](int i, int j) -> double& {
        return a[static_cast<std::size_t>(i * band + (j - i + width))];
    };
    std::vector<double>& birth = buffer.birth;
    std::vector<double>& death = buffer.death;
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
    std::vector<double>& h = buffer.h;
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
