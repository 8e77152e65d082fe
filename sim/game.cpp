#include "sim/game.h"

#include <algorithm>
#include <optional>

#include "sim/payoff.h"
#include "sim/population.h"

namespace tussle {

namespace {

using Matrix = std::vector<std::vector<Fraction>>;

// Solves the augmented system rows x (n + 1); empty unless the solution is unique.
std::optional<std::vector<Fraction>> solveunique(Matrix m, std::size_t n) {
    std::size_t rank = 0;
    for (std::size_t col = 0; col < n && rank < m.size(); ++col) {
        std::size_t pivot = rank;
        while (pivot < m.size() && m[pivot][col] == Fraction(0)) ++pivot;
        if (pivot == m.size()) return std::nullopt;  // a free unknown
        std::swap(m[rank], m[pivot]);
        for (std::size_t r = 0; r < m.size(); ++r) {
            if (r == rank || m[r][col] == Fraction(0)) continue;
            const Fraction factor = m[r][col] / m[rank][col];
            for (std::size_t c = col; c <= n; ++c) m[r][c] -= factor * m[rank][c];
        }
        ++rank;
    }
    if (rank < n) return std::nullopt;
    for (std::size_t r = rank; r < m.size(); ++r) {
        if (m[r][n] != Fraction(0)) return std::nullopt;  // inconsistent
    }
    std::vector<Fraction> x(n);
    for (std::size_t r = 0; r < n; ++r) x[r] = m[r][n] / m[r][r];
    return x;
}

std::vector<std::size_t> members(unsigned mask, std::size_t k) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < k; ++i) {
        if (mask & (1u << i)) out.push_back(i);
    }
    return out;
}

Matrix payoffmatrix(const std::vector<Strategy>& strategies, const PayoffMatrix& payoffs) {
    Matrix a(strategies.size(), std::vector<Fraction>(strategies.size()));
    for (std::size_t i = 0; i < strategies.size(); ++i) {
        for (std::size_t j = 0; j < strategies.size(); ++j) {
            a[i][j] = Fraction(payoffs[static_cast<std::size_t>(slot(strategies[i]))]
                                      [static_cast<std::size_t>(slot(strategies[j]))]);
        }
    }
    return a;
}

std::vector<Fraction> against(const Matrix& a, const std::vector<Fraction>& x) {
    std::vector<Fraction> out(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < a.size(); ++j) out[i] += a[i][j] * x[j];
    }
    return out;
}

unsigned supportmask(const std::vector<Fraction>& x) {
    unsigned mask = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i] != Fraction(0)) mask |= 1u << i;
    }
    return mask;
}

unsigned bestreplymask(const std::vector<Fraction>& payoffs) {
    const Fraction best = *std::max_element(payoffs.begin(), payoffs.end());
    unsigned mask = 0;
    for (std::size_t i = 0; i < payoffs.size(); ++i) {
        if (payoffs[i] == best) mask |= 1u << i;
    }
    return mask;
}

// An equilibrium p with support T and best replies B is evolutionarily stable
// when every mix q of B other than p does worse against itself than p does,
// that is g(q) = -(q - p)'(A + A')(q - p) > 0, and neutrally stable when
// g(q) >= 0. Along a ray from p, g grows with the square of the distance, so it
// suffices to look at the faces of B's simplex that leave out part of T. The
// minimum of the quadratic g over such a face lies at a vertex or at a unique
// stationary point of some sub-face, which the loop visits.
Stability stability(const Matrix& a, const std::vector<Fraction>& p) {
    const std::size_t k = a.size();
    Matrix m(k, std::vector<Fraction>(k));
    for (std::size_t i = 0; i < k; ++i) {
        for (std::size_t j = 0; j < k; ++j) m[i][j] = a[i][j] + a[j][i];
    }
    const unsigned support = supportmask(p);
    const unsigned best = bestreplymask(against(a, p));
    const std::vector<Fraction> mp = against(m, p);

    std::optional<Fraction> lowest;
    for (unsigned face = 1; face < (1u << k); ++face) {
        if ((face & ~best) != 0 || (face & support) == support) continue;
        const auto idx = members(face, k);
        const std::size_t n = idx.size();
        Matrix sys(n + 1, std::vector<Fraction>(n + 2));
        for (std::size_t r = 0; r < n; ++r) {
            for (std::size_t c = 0; c < n; ++c) sys[r][c] = m[idx[r]][idx[c]];
            sys[r][n] = Fraction(1);
            sys[r][n + 1] = mp[idx[r]];
        }
        for (std::size_t c = 0; c < n; ++c) sys[n][c] = Fraction(1);
        sys[n][n + 1] = Fraction(1);
        const auto solution = solveunique(sys, n + 1);
        if (!solution) continue;
        std::vector<Fraction> d(p.size());
        bool inside = true;
        for (std::size_t i = 0; i < k; ++i) d[i] = -p[i];
        for (std::size_t r = 0; r < n; ++r) {
            inside = inside && (*solution)[r] >= Fraction(0);
            d[idx[r]] += (*solution)[r];
        }
        if (!inside) continue;
        Fraction g;
        const auto md = against(m, d);
        for (std::size_t i = 0; i < k; ++i) g -= d[i] * md[i];
        if (!lowest || g < *lowest) lowest = g;
    }
    if (!lowest || *lowest > Fraction(0)) return Stability::EvolutionarilyStable;
    if (*lowest == Fraction(0)) return Stability::NeutrallyStable;
    return Stability::Unstable;
}

}  // namespace

GameAnswer analysegame(const std::vector<Strategy>& strategies, const PayoffMatrix& payoffs) {
    GameAnswer answer;
    answer.strategies = strategies;
    const std::size_t k = strategies.size();
    if (k == 0) return answer;
    const Matrix a = payoffmatrix(strategies, payoffs);

    // A vertex of the equilibrium set is fixed by its support T and by the
    // strategies E outside T that earn as much: (A x)_i = v on T and E, the
    // shares summing to 1. Unknowns: the shares on T, then v.
    for (unsigned support = 1; support < (1u << k); ++support) {
        const auto used = members(support, k);
        const std::size_t n = used.size();
        const unsigned rest = ((1u << k) - 1) & ~support;
        for (unsigned extra = rest;; extra = (extra - 1) & rest) {
            Matrix sys;
            for (std::size_t i : members(support | extra, k)) {
                std::vector<Fraction> row(n + 2);
                for (std::size_t c = 0; c < n; ++c) row[c] = a[i][used[c]];
                row[n] = Fraction(-1);
                sys.push_back(row);
            }
            std::vector<Fraction> sum(n + 2);
            for (std::size_t c = 0; c < n; ++c) sum[c] = Fraction(1);
            sum[n + 1] = Fraction(1);
            sys.push_back(sum);

            if (const auto solution = solveunique(sys, n + 1)) {
                std::vector<Fraction> mix(k);
                bool positive = true;
                for (std::size_t c = 0; c < n; ++c) {
                    mix[used[c]] = (*solution)[c];
                    positive = positive && (*solution)[c] > Fraction(0);
                }
                const auto payoffs = against(a, mix);
                const Fraction v = (*solution)[n];
                const bool nash = positive && std::all_of(payoffs.begin(), payoffs.end(),
                                                          [&](Fraction p) { return p <= v; });
                const bool known = std::any_of(answer.equilibria.begin(), answer.equilibria.end(),
                                               [&](const Equilibrium& e) { return e.mix == mix; });
                if (nash && !known) {
                    Equilibrium e{mix, payoffs, stability(a, mix), {}};
                    for (std::size_t i = 0; i < k; ++i) {
                        if (payoffs[i] == v && mix[i] == Fraction(0)) e.alternatives.push_back(strategies[i]);
                    }
                    answer.equilibria.push_back(e);
                }
            }
            if (extra == 0) break;
        }
    }

    // The segment between two equilibria consists of equilibria when each
    // uses only best replies to the other.
    for (std::size_t i = 0; i < answer.equilibria.size(); ++i) {
        for (std::size_t j = i + 1; j < answer.equilibria.size(); ++j) {
            const auto& p = answer.equilibria[i];
            const auto& q = answer.equilibria[j];
            if ((supportmask(q.mix) & ~bestreplymask(p.payoff)) == 0 &&
                (supportmask(p.mix) & ~bestreplymask(q.payoff)) == 0) {
                answer.continua.emplace_back(i, j);
            }
        }
    }
    return answer;
}

}  // namespace tussle
