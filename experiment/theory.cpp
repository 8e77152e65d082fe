#include "experiment/theory.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "experiment/difference.h"
#include "sim/expectedpath.h"
#include "sim/modeltext.h"
#include "sim/payoff.h"
#include "sim/population.h"

namespace tussle::experiment {

namespace {

using Matrix = std::vector<std::vector<Rational>>;

// Solves the augmented system rows x (n + 1); empty unless the solution is unique.
std::optional<std::vector<Rational>> solveunique(Matrix m, std::size_t n) {
    std::size_t rank = 0;
    for (std::size_t col = 0; col < n && rank < m.size(); ++col) {
        std::size_t pivot = rank;
        while (pivot < m.size() && m[pivot][col] == Rational(0)) ++pivot;
        if (pivot == m.size()) return std::nullopt;  // a free unknown
        std::swap(m[rank], m[pivot]);
        for (std::size_t r = 0; r < m.size(); ++r) {
            if (r == rank || m[r][col] == Rational(0)) continue;
            const Rational factor = m[r][col] / m[rank][col];
            for (std::size_t c = col; c <= n; ++c) m[r][c] -= factor * m[rank][c];
        }
        ++rank;
    }
    if (rank < n) return std::nullopt;
    for (std::size_t r = rank; r < m.size(); ++r) {
        if (m[r][n] != Rational(0)) return std::nullopt;  // inconsistent
    }
    std::vector<Rational> x(n);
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

Matrix payoffmatrix(const std::vector<Strategy>& strategies) {
    Matrix a(strategies.size(), std::vector<Rational>(strategies.size()));
    for (std::size_t i = 0; i < strategies.size(); ++i) {
        for (std::size_t j = 0; j < strategies.size(); ++j) {
            a[i][j] = Rational(payoff(strategies[i], strategies[j]).row);
        }
    }
    return a;
}

std::vector<Rational> against(const Matrix& a, const std::vector<Rational>& x) {
    std::vector<Rational> out(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < a.size(); ++j) out[i] += a[i][j] * x[j];
    }
    return out;
}

unsigned supportmask(const std::vector<Rational>& x) {
    unsigned mask = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i] != Rational(0)) mask |= 1u << i;
    }
    return mask;
}

unsigned bestreplymask(const std::vector<Rational>& payoffs) {
    const Rational best = *std::max_element(payoffs.begin(), payoffs.end());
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
Stability stability(const Matrix& a, const std::vector<Rational>& p) {
    const std::size_t k = a.size();
    Matrix m(k, std::vector<Rational>(k));
    for (std::size_t i = 0; i < k; ++i) {
        for (std::size_t j = 0; j < k; ++j) m[i][j] = a[i][j] + a[j][i];
    }
    const unsigned support = supportmask(p);
    const unsigned best = bestreplymask(against(a, p));
    const std::vector<Rational> mp = against(m, p);

    std::optional<Rational> lowest;
    for (unsigned face = 1; face < (1u << k); ++face) {
        if ((face & ~best) != 0 || (face & support) == support) continue;
        const auto idx = members(face, k);
        const std::size_t n = idx.size();
        Matrix sys(n + 1, std::vector<Rational>(n + 2));
        for (std::size_t r = 0; r < n; ++r) {
            for (std::size_t c = 0; c < n; ++c) sys[r][c] = m[idx[r]][idx[c]];
            sys[r][n] = Rational(1);
            sys[r][n + 1] = mp[idx[r]];
        }
        for (std::size_t c = 0; c < n; ++c) sys[n][c] = Rational(1);
        sys[n][n + 1] = Rational(1);
        const auto solution = solveunique(sys, n + 1);
        if (!solution) continue;
        std::vector<Rational> d(p.size());
        bool inside = true;
        for (std::size_t i = 0; i < k; ++i) d[i] = -p[i];
        for (std::size_t r = 0; r < n; ++r) {
            inside = inside && (*solution)[r] >= Rational(0);
            d[idx[r]] += (*solution)[r];
        }
        if (!inside) continue;
        Rational g;
        const auto md = against(m, d);
        for (std::size_t i = 0; i < k; ++i) g -= d[i] * md[i];
        if (!lowest || g < *lowest) lowest = g;
    }
    if (!lowest || *lowest > Rational(0)) return Stability::EvolutionarilyStable;
    if (*lowest == Rational(0)) return Stability::NeutrallyStable;
    return Stability::Unstable;
}

std::string decimaltext(Rational r) {
    if (r.den() == 1) return std::to_string(r.num());
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, r.value(), std::chars_format::fixed, 4).ptr;
    std::string text(buffer, end);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string numbertext(Rational r) {
    if (r.den() == 1) return std::to_string(r.num());
    return fractiontext(r) + " (" + decimaltext(r) + ")";
}

std::string namelist(const std::vector<Strategy>& strategies, std::string_view joiner) {
    std::string out;
    for (std::size_t i = 0; i < strategies.size(); ++i) {
        if (i > 0) out += joiner;
        out += strategyname(strategies[i]);
    }
    return out;
}

std::string mixtext(const GameAnswer& answer, const Equilibrium& e) {
    std::vector<std::size_t> used;
    for (std::size_t i = 0; i < e.mix.size(); ++i) {
        if (e.mix[i] != Rational(0)) used.push_back(i);
    }
    if (used.size() == 1) return std::string(strategyname(answer.strategies[used[0]])) + " alone";
    std::string out;
    for (std::size_t i : used) {
        if (!out.empty()) out += ", ";
        out += std::string(strategyname(answer.strategies[i])) + " " + numbertext(e.mix[i]);
    }
    return out;
}

}  // namespace

std::string fractiontext(Rational r) {
    if (r.den() == 1) return std::to_string(r.num());
    return std::to_string(r.num()) + "/" + std::to_string(r.den());
}

GameAnswer analysegame(const std::vector<Strategy>& strategies) {
    GameAnswer answer;
    answer.strategies = strategies;
    const std::size_t k = strategies.size();
    if (k == 0) return answer;
    const Matrix a = payoffmatrix(strategies);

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
                std::vector<Rational> row(n + 2);
                for (std::size_t c = 0; c < n; ++c) row[c] = a[i][used[c]];
                row[n] = Rational(-1);
                sys.push_back(row);
            }
            std::vector<Rational> sum(n + 2);
            for (std::size_t c = 0; c < n; ++c) sum[c] = Rational(1);
            sum[n + 1] = Rational(1);
            sys.push_back(sum);

            if (const auto solution = solveunique(sys, n + 1)) {
                std::vector<Rational> mix(k);
                bool positive = true;
                for (std::size_t c = 0; c < n; ++c) {
                    mix[used[c]] = (*solution)[c];
                    positive = positive && (*solution)[c] > Rational(0);
                }
                const auto payoffs = against(a, mix);
                const Rational v = (*solution)[n];
                const bool nash = positive && std::all_of(payoffs.begin(), payoffs.end(),
                                                          [&](Rational p) { return p <= v; });
                const bool known = std::any_of(answer.equilibria.begin(), answer.equilibria.end(),
                                               [&](const Equilibrium& e) { return e.mix == mix; });
                if (nash && !known) {
                    Equilibrium e{mix, payoffs, stability(a, mix), {}};
                    for (std::size_t i = 0; i < k; ++i) {
                        if (payoffs[i] == v && mix[i] == Rational(0)) e.alternatives.push_back(strategies[i]);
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

std::vector<std::string> answerlines(const GameAnswer& answer) {
    if (answer.strategies.empty()) return {"Game equilibria: no strategy has members, so there is no game."};
    std::vector<std::string> lines{"Game equilibria of the payoff table for " +
                                   namelist(answer.strategies, ", ") +
                                   " (the game played for its payoffs; each mix gives the strategies' shares "
                                   "of the population):"};
    for (const auto& e : answer.equilibria) {
        std::string line = mixtext(answer, e) + ": ";
        switch (e.stability) {
            case Stability::EvolutionarilyStable: line += "evolutionarily stable"; break;
            case Stability::NeutrallyStable:
                line += "neutrally stable, not strictly";
                if (!e.alternatives.empty()) {
                    line += " (" + namelist(e.alternatives, " and ") +
                            (e.alternatives.size() == 1 ? " earns" : " earn") + " as much against it)";
                }
                break;
            case Stability::Unstable: line += "unstable"; break;
        }
        line += "; payoffs:";
        for (std::size_t i = 0; i < e.payoff.size(); ++i) {
            line += (i == 0 ? " " : ", ") + std::string(strategyname(answer.strategies[i])) + " " +
                    numbertext(e.payoff[i]);
        }
        lines.push_back(line);
    }
    for (const auto& [i, j] : answer.continua) {
        lines.push_back("Every mix between " + mixtext(answer, answer.equilibria[i]) + " and " +
                        mixtext(answer, answer.equilibria[j]) +
                        " is an equilibrium too, so none of them is evolutionarily stable.");
    }
    return lines;
}

TheoryParts theoryparts(const SimulationSettings& settings) {
    TheoryParts parts;
    const GameAnswer game = analysegame(strategiesinplay(settings));
    parts.game = answerlines(game);
    if (settings.mode == PopulationMode::TwoPopulations && !game.strategies.empty()) {
        // Between two populations a mixed equilibrium is never stable: a drift
        // of one population away from it is not pushed back by the other.
        parts.game.push_back(
            "With two populations these are the mixes at which both populations stand alike; the stability "
            "marks hold for one population meeting itself, while between two populations no mix of two or "
            "more strategies is evolutionarily stable.");
    }
    const RestPoints rest = restpoints(settings);
    parts.model = restpointlines(settings, rest);
    parts.difference = differencelines(settings, game, rest);
    parts.expected = expectedsharesline(settings, expectedpath(settings));
    return parts;
}

std::string answertext(const GameAnswer& answer) {
    std::string out;
    for (const std::string& line : answerlines(answer)) out += "# " + line + "\n";
    return out;
}

std::string theorytext(const SimulationSettings& settings) {
    const TheoryParts parts = theoryparts(settings);
    std::string out;
    for (const auto* lines : {&parts.game, &parts.model, &parts.difference}) {
        for (const std::string& line : *lines) out += "# " + line + "\n";
    }
    return out + "# " + parts.expected + "\n";
}

}  // namespace tussle::experiment
