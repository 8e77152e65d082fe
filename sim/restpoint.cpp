#include "sim/restpoint.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "sim/breed.h"
#include "sim/inplay.h"
#include "sim/poolchain.h"

namespace tussle {

namespace {

using Mix = std::array<Shares, 2>;
using Vector = Eigen::VectorXd;

constexpr double infinity = std::numeric_limits<double>::infinity();

int populationsof(const SimulationSettings& s) { return s.mode == PopulationMode::OnePopulation ? 1 : 2; }

constexpr unsigned everystrategy = (1u << strategycount) - 1;

// growthpermember for population p, only for the strategies (slots) in the
// mask `wanted`; the others are left at 0. Mutants need every pool's births.
Shares growthin(const SimulationSettings& settings, const Mix& mix, std::size_t p, unsigned wanted) {
    const PopulationMode mode = settings.mode;
    const bool one = mode == PopulationMode::OnePopulation;
    const double mutation = mutationchance(settings);
    if (mutation > 0) wanted = everystrategy;
    const double k = seats(mode);
    const Shares& x = mix[p];
    const Shares& opponents = mix[one ? 0 : 1 - p];
    std::array<PoolRates, strategycount> rates;
    double births = 0;  // per turn, over the population's size
    for (Strategy s : codeorder) {
        const auto i = static_cast<std::size_t>(slot(s));
        if (!(wanted & (1u << i))) continue;
        rates[i] = stationaryrates(s, permembermoves(s, opponents, mode), settings);
        births += k * x[i] * rates[i].births;
    }
    Shares g{};
    for (Strategy s : codeorder) {
        const auto i = static_cast<std::size_t>(slot(s));
        if (!(wanted & (1u << i))) continue;
        // Terms that do not grow with the strategy's own members: its mutants,
        // and at death threshold 0 the death in every turn in which a pool of
        // 0 is not played.
        double apart = mutation * births / strategycount;
        if (mortal(s) && settings.deaththreshold == 0) {
            const double unplayed = one ? (1 - x[i]) * (1 - x[i]) : 1 - x[i];
            apart -= rates[i].atzero * unplayed;
        }
        const double own = k * (rates[i].births - rates[i].deaths);
        if (x[i] > 0) {
            g[i] = own + apart / x[i];
        } else {
            g[i] = apart > 0 ? infinity : apart < 0 ? -infinity : own;
        }
    }
    return g;
}

unsigned maskof(const std::vector<int>& face) {
    unsigned mask = 0;
    for (int i : face) mask |= 1u << i;
    return mask;
}

// The strategies (slots) present in each population.
using Face = std::array<std::vector<int>, 2>;

// Shares of the populations in `vary` on the face, as free numbers u (the
// face's last strategy has u = 0, each share is exp(u) over the sum), so no
// share reaches 0; the equations say that the strategies of the face earn the
// same growth per member in each population of `equate`.
struct System {
    const SimulationSettings& settings;
    Face face;
    std::array<bool, 2> vary{};
    std::array<bool, 2> equate{};
    Mix base{};  // the shares of a population that does not vary

    int unknowns() const { return count(vary); }
    int equations() const { return count(equate); }

    int count(const std::array<bool, 2>& which) const {
        int n = 0;
        for (std::size_t p = 0; p < 2; ++p) {
            if (which[p]) n += static_cast<int>(face[p].size()) - 1;
        }
        return n;
    }

    Mix mix(const Vector& u) const {
        Mix x = base;
        Eigen::Index next = 0;
        for (std::size_t p = 0; p < 2; ++p) {
            if (!vary[p]) continue;
            const std::size_t k = face[p].size();
            std::vector<double> e(k, 1.0);
            for (std::size_t i = 0; i + 1 < k; ++i) e[i] = std::exp(u[next++]);
            double sum = 0;
            for (double v : e) sum += v;
            x[p] = Shares{};
            for (std::size_t i = 0; i < k; ++i) x[p][static_cast<std::size_t>(face[p][i])] = e[i] / sum;
        }
        return x;
    }

    Vector residual(const Mix& x) const {
        Vector r(equations());
        Eigen::Index next = 0;
        for (std::size_t p = 0; p < 2; ++p) {
            if (!equate[p]) continue;
            const auto& f = face[p];
            const Shares g = growthin(settings, x, p, maskof(f));
            const double last = g[static_cast<std::size_t>(f.back())];
            for (std::size_t i = 0; i + 1 < f.size(); ++i)
                r[next++] = g[static_cast<std::size_t>(f[i])] - last;
        }
        return r;
    }
    Vector residual(const Vector& u) const { return residual(mix(u)); }
};

double norm(const Vector& r) { return r.size() == 0 ? 0.0 : r.lpNorm<Eigen::Infinity>(); }

// A residual this small relative to the growth figures is a solution.
constexpr double solved = 1e-12;
// Farther out than this, a share is below 1e-20: the root lies on an edge,
// where a smaller face finds it.
constexpr double farthest = 46;

Eigen::MatrixXd jacobianof(const System& system, const Vector& u, const Vector& r) {
    const Eigen::Index n = u.size();
    Eigen::MatrixXd jacobian(r.size(), n);
    for (Eigen::Index j = 0; j < n; ++j) {
        Vector v = u;
        const double h = 1e-7 * std::max(1.0, std::abs(u[j]));
        v[j] += h;
        jacobian.col(j) = (system.residual(v) - r) / h;
    }
    return jacobian;
}

// A root whose equations do not pin it down in every direction lies on a
// line or surface of roots, where strategies fare alike against every mix of
// the face: two that meet only opponents against whom their payoffs agree.
bool isolated(const System& system, const Vector& u) {
    if (u.size() == 0) return true;
    const Eigen::JacobiSVD<Eigen::MatrixXd> svd(jacobianof(system, u, system.residual(u)));
    const auto& sigma = svd.singularValues();
    return sigma.minCoeff() > 1e-7 * std::max(1.0, sigma.maxCoeff());
}

std::optional<Vector> newton(const System& system, Vector u) {
    Vector r = system.residual(u);
    int stalled = 0;  // steps in a row that shrank the residual by less than a tenth
    for (int iteration = 0; iteration < 40; ++iteration) {
        if (!r.allFinite()) return std::nullopt;
        if (norm(r) < solved) return u;
        const Vector step = jacobianof(system, u, r).colPivHouseholderQr().solve(-r);
        if (!step.allFinite()) return std::nullopt;
        // Backtrack until the sum of squares falls.
        const double size = r.squaredNorm();
        double t = 1;
        Vector tried = u + step;
        Vector rt = system.residual(tried);
        while (!(rt.squaredNorm() < size) && t > 1e-3) {
            t /= 2;
            tried = u + t * step;
            rt = system.residual(tried);
        }
        if (!(rt.squaredNorm() < size)) return std::nullopt;
        // Near a root the steps shrink it fast; a crawl is a minimum that is
        // not a root.
        stalled = rt.squaredNorm() > 0.81 * size ? stalled + 1 : 0;
        if (stalled == 4) return std::nullopt;
        u = tried;
        r = rt;
        if (u.lpNorm<Eigen::Infinity>() > farthest) return std::nullopt;
    }
    return norm(r) < solved * 1e3 ? std::optional<Vector>(u) : std::nullopt;
}

// Points with whole-number coordinates k_i >= 1 summing to m, over m, for a
// face of k strategies.
void lattice(std::size_t k, int m, std::vector<double>& point, std::vector<std::vector<double>>& out) {
    if (point.size() + 1 == k) {
        int used = 0;
        for (double v : point) used += static_cast<int>(std::lround(v * m));
        if (m - used < 1) return;
        auto full = point;
        full.push_back(static_cast<double>(m - used) / m);
        out.push_back(full);
        return;
    }
    int used = 0;
    for (double v : point) used += static_cast<int>(std::lround(v * m));
    for (int c = 1; used + c + static_cast<int>(k - point.size() - 1) <= m; ++c) {
        point.push_back(static_cast<double>(c) / m);
        lattice(k, m, point, out);
        point.pop_back();
    }
}

// A lattice `fineness` steps finer than the coarsest with an inside point.
std::vector<std::vector<double>> startsof(std::size_t k, int fineness) {
    std::vector<std::vector<double>> out;
    if (k <= 1) return {{1.0}};
    std::vector<double> point;
    lattice(k, static_cast<int>(k) + fineness, point, out);
    out.push_back(std::vector<double>(k, 1.0 / static_cast<double>(k)));
    return out;
}

std::vector<double> logratios(const std::vector<double>& shares) {
    std::vector<double> u;
    for (std::size_t i = 0; i + 1 < shares.size(); ++i) u.push_back(std::log(shares[i] / shares.back()));
    return u;
}

// One unknown and one equation: the sign changes along a fine scan, each
// narrowed by bisection, find every root that crosses.
std::vector<Vector> scan(const System& system) {
    const auto f = [&](double x) {
        Vector u(1);
        u[0] = std::log(x / (1 - x));
        return system.residual(u)[0];
    };
    std::vector<double> xs;
    for (double e : {1e-8, 1e-6, 1e-4, 1e-3}) xs.push_back(e);
    for (int i = 1; i < 256; ++i) xs.push_back(i / 256.0);
    for (double e : {1e-3, 1e-4, 1e-6, 1e-8}) xs.push_back(1 - e);

    std::vector<Vector> roots;
    const auto found = [&](double x) {
        Vector u(1);
        u[0] = std::log(x / (1 - x));
        roots.push_back(u);
    };
    double xprev = xs[0];
    double fprev = f(xprev);
    if (fprev == 0) found(xprev);
    for (std::size_t i = 1; i < xs.size(); ++i) {
        const double x = xs[i];
        const double fx = f(x);
        if (fx == 0) {
            found(x);
        } else if (std::isfinite(fx) && std::isfinite(fprev) && fprev != 0 && (fx < 0) != (fprev < 0)) {
            double lo = xprev;
            double hi = x;
            double flo = fprev;
            for (int k = 0; k < 200 && lo < hi; ++k) {
                const double mid = lo + (hi - lo) / 2;
                if (mid <= lo || mid >= hi) break;
                const double fm = f(mid);
                if (fm == 0) {
                    lo = hi = mid;
                    break;
                }
                if ((fm < 0) == (flo < 0)) {
                    lo = mid;
                    flo = fm;
                } else {
                    hi = mid;
                }
            }
            found(lo + (hi - lo) / 2);
        }
        xprev = x;
        fprev = fx;
    }
    return roots;
}

std::vector<double> onface(const Shares& x, const std::vector<int>& face) {
    std::vector<double> out;
    for (int i : face) out.push_back(x[static_cast<std::size_t>(i)]);
    return out;
}

// Every root found from the given starting mixes, or from a lattice over the
// face when there are none; one unknown is scanned instead.
std::vector<Mix> solve(const System& system, bool* continuum, const std::vector<Mix>& from = {}) {
    const int n = system.unknowns();
    if (n != system.equations()) return {};
    if (n == 0) return {system.mix(Vector(0))};

    std::vector<Vector> roots;
    const auto start = [&](const std::array<std::vector<double>, 2>& shares) {
        std::vector<double> u;
        for (std::size_t p = 0; p < 2; ++p) {
            if (!system.vary[p]) continue;
            const auto up = logratios(shares[p]);
            u.insert(u.end(), up.begin(), up.end());
        }
        const Vector guess = Eigen::Map<const Vector>(u.data(), n);
        // A start next to a root found already would only find it again.
        for (const Vector& root : roots) {
            if ((root - guess).lpNorm<Eigen::Infinity>() < 0.05) return;
        }
        if (auto root = newton(system, guess)) roots.push_back(*root);
    };
    if (!from.empty()) {
        for (const Mix& x : from) start({onface(x[0], system.face[0]), onface(x[1], system.face[1])});
    } else if (n == 1) {
        roots = scan(system);
    } else {
        std::array<std::vector<std::vector<double>>, 2> starts;
        // Both populations at once take the product of two lattices: coarser ones.
        const int fineness = system.vary[0] && system.vary[1] ? 1 : 3;
        for (std::size_t p = 0; p < 2; ++p) {
            starts[p] = system.vary[p] ? startsof(system.face[p].size(), fineness)
                                       : std::vector<std::vector<double>>{{}};
        }
        for (const auto& a : starts[0]) {
            for (const auto& b : starts[1]) start({a, b});
        }
    }
    std::vector<Mix> out;
    for (const Vector& u : roots) {
        if (!isolated(system, u)) {
            if (continuum) *continuum = true;
            continue;
        }
        const Mix x = system.mix(u);
        bool positive = true;
        for (std::size_t p = 0; p < 2; ++p) {
            if (!system.vary[p]) continue;
            for (int i : system.face[p]) positive = positive && x[p][static_cast<std::size_t>(i)] > 1e-9;
        }
        if (positive && std::isfinite(norm(system.residual(x)))) out.push_back(x);
    }
    return out;
}

double distance(const Mix& a, const Mix& b) {
    double d = 0;
    for (std::size_t p = 0; p < 2; ++p) {
        for (std::size_t i = 0; i < strategycount; ++i) d = std::max(d, std::abs(a[p][i] - b[p][i]));
    }
    return d;
}

// The shares' rate of change per turn, times the population's size, for the
// face's strategies but the last: share times (own growth minus the mean).
Vector drift(const SimulationSettings& settings, const Face& face, int populations, const Mix& x) {
    const auto g = growthpermember(settings, x);
    std::vector<double> out;
    for (std::size_t p = 0; p < static_cast<std::size_t>(populations); ++p) {
        double mean = 0;
        for (int i : face[p]) mean += x[p][static_cast<std::size_t>(i)] * g[p][static_cast<std::size_t>(i)];
        for (std::size_t k = 0; k + 1 < face[p].size(); ++k) {
            const auto i = static_cast<std::size_t>(face[p][k]);
            out.push_back(x[p][i] * (g[p][i] - mean));
        }
    }
    return Eigen::Map<const Vector>(out.data(), static_cast<Eigen::Index>(out.size()));
}

constexpr double decaying = -1e-8;

bool attracting(const SimulationSettings& settings, const std::array<std::vector<Strategy>, 2>& inplay,
                const Face& face, int populations, const Mix& x) {
    // Strategies in play without members there must not grow faster.
    const auto g = growthpermember(settings, x);
    for (std::size_t p = 0; p < static_cast<std::size_t>(populations); ++p) {
        const double present = g[p][static_cast<std::size_t>(face[p].back())];
        for (Strategy s : inplay[p]) {
            const int i = slot(s);
            if (std::find(face[p].begin(), face[p].end(), i) != face[p].end()) continue;
            if (!(g[p][static_cast<std::size_t>(i)] - present < decaying)) return false;
        }
    }
    // Within the face, the linearised drift must pull back in every direction.
    std::vector<std::pair<std::size_t, std::size_t>> coordinates;  // population, slot
    double smallest = 1;
    for (std::size_t p = 0; p < static_cast<std::size_t>(populations); ++p) {
        for (int i : face[p]) smallest = std::min(smallest, x[p][static_cast<std::size_t>(i)]);
        for (std::size_t k = 0; k + 1 < face[p].size(); ++k)
            coordinates.emplace_back(p, static_cast<std::size_t>(face[p][k]));
    }
    const auto n = static_cast<Eigen::Index>(coordinates.size());
    if (n == 0) return true;
    const double h = 1e-5 * smallest;
    Eigen::MatrixXd jacobian(n, n);
    for (Eigen::Index j = 0; j < n; ++j) {
        const auto [p, i] = coordinates[static_cast<std::size_t>(j)];
        const auto last = static_cast<std::size_t>(face[p].back());
        Mix up = x;
        Mix down = x;
        up[p][i] += h;
        up[p][last] -= h;
        down[p][i] -= h;
        down[p][last] += h;
        jacobian.col(j) =
            (drift(settings, face, populations, up) - drift(settings, face, populations, down)) / (2 * h);
    }
    if (!jacobian.allFinite()) return false;
    const Eigen::EigenSolver<Eigen::MatrixXd> solver(jacobian, false);
    return solver.eigenvalues().real().maxCoeff() < decaying;
}

std::vector<std::vector<int>> subsets(const std::vector<Strategy>& inplay) {
    std::vector<std::vector<int>> out;
    const std::size_t k = inplay.size();
    for (unsigned mask = 1; mask < (1u << k); ++mask) {
        std::vector<int> face;
        for (std::size_t i = 0; i < k; ++i) {
            if (mask & (1u << i)) face.push_back(slot(inplay[i]));
        }
        out.push_back(face);
    }
    // The whole mix first, then smaller faces.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return out;
}

Shares centre(const std::vector<int>& face) {
    Shares x{};
    for (int i : face) x[static_cast<std::size_t>(i)] = 1.0 / static_cast<double>(face.size());
    return x;
}

}  // namespace

std::array<Shares, 2> growthpermember(const SimulationSettings& settings, const std::array<Shares, 2>& mix) {
    std::array<Shares, 2> g{};
    for (std::size_t p = 0; p < static_cast<std::size_t>(populationsof(settings)); ++p) {
        g[p] = growthin(settings, mix, p, everystrategy);
    }
    return g;
}

std::optional<Quotient> smallfraction(double x, long long maxden, double tolerance) {
    // The continued fraction's convergents are the best approximations.
    long long p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    double rest = x;
    for (int i = 0; i < 64; ++i) {
        const double a = std::floor(rest);
        if (std::abs(a) > 1e12) break;
        const auto ai = static_cast<long long>(a);
        const long long p2 = ai * p1 + p0;
        const long long q2 = ai * q1 + q0;
        if (q2 > maxden) break;
        p0 = p1;
        q0 = q1;
        p1 = p2;
        q1 = q2;
        if (std::abs(x - static_cast<double>(p1) / static_cast<double>(q1)) <= tolerance)
            return Quotient{p1, q1};
        const double fraction = rest - a;
        if (fraction <= 0) break;
        rest = 1 / fraction;
    }
    return std::nullopt;
}

namespace {

using Found = std::vector<std::pair<Face, Mix>>;

void keep(Found& found, const Face& face, const Mix& x) {
    for (const auto& [f, y] : found) {
        if (distance(x, y) < 1e-7) return;
    }
    found.emplace_back(face, x);
}

// Shares on the face of 0 raised a little, the rest scaled down to match;
// shares off the face set to 0.
Mix nudged(Mix x, const Face& face, int populations) {
    for (std::size_t p = 0; p < static_cast<std::size_t>(populations); ++p) {
        for (std::size_t i = 0; i < strategycount; ++i) {
            if (std::find(face[p].begin(), face[p].end(), static_cast<int>(i)) == face[p].end()) x[p][i] = 0;
        }
        double sum = 0;
        for (int i : face[p])
            sum += x[p][static_cast<std::size_t>(i)] = std::max(x[p][static_cast<std::size_t>(i)], 1e-3);
        for (int i : face[p]) x[p][static_cast<std::size_t>(i)] /= sum;
    }
    return x;
}

// Strategies in play off the face must lose their mutants at once.
bool pinnedaway(const SimulationSettings& settings, const Face& face,
                const std::array<std::vector<Strategy>, 2>& inplay, int populations, const Mix& x) {
    const auto g = growthpermember(settings, x);
    for (std::size_t p = 0; p < static_cast<std::size_t>(populations); ++p) {
        for (Strategy s : inplay[p]) {
            const int i = slot(s);
            const bool in = std::find(face[p].begin(), face[p].end(), i) != face[p].end();
            if (!in && g[p][static_cast<std::size_t>(i)] != -infinity) return false;
        }
    }
    return true;
}

Found search(const SimulationSettings& settings, const std::array<std::vector<Strategy>, 2>& inplay,
             bool* continuum) {
    const int populations = populationsof(settings);
    const bool two = populations == 2;
    Found found;

    if (mutationchance(settings) > 0) {
        // Mutants keep every strategy present, so the rest points lie inside
        // the mix, near those of the same rules without mutants: start there.
        // Only at death threshold 0 can Hawks or Retaliators stay away, where
        // an unplayed pool kills their mutants faster than they arrive.
        SimulationSettings still = settings;
        still.mutationrate = 0;
        const auto without = search(still, inplay, nullptr);
        const auto facesof = [&](const std::vector<Strategy>& strategies) {
            std::vector<std::vector<int>> out;
            for (const auto& f : subsets(strategies)) {
                bool kept = true;
                for (Strategy s : strategies) {
                    const bool in = std::find(f.begin(), f.end(), slot(s)) != f.end();
                    kept = kept && (in || (mortal(s) && settings.deaththreshold == 0));
                }
                if (kept) out.push_back(f);
            }
            return out;
        };
        const auto faces1 = facesof(inplay[0]);
        const auto faces2 = two ? facesof(inplay[1]) : std::vector<std::vector<int>>{{}};
        for (const auto& f1 : faces1) {
            for (const auto& f2 : faces2) {
                const Face face{f1, f2};
                std::vector<Mix> starts{{centre(f1), centre(f2)}};
                for (const auto& [f, x] : without) starts.push_back(nudged(x, face, populations));
                const System system{settings, face, {true, two}, {true, two}, {}};
                for (const Mix& x : solve(system, continuum, starts)) {
                    if (pinnedaway(settings, face, inplay, populations, x)) keep(found, face, x);
                }
            }
        }
        return found;
    }

    const auto faces1 = subsets(inplay[0]);
    if (!two) {
        for (const auto& f : faces1) {
            const System system{settings, {f, {}}, {true, false}, {true, false}, {}};
            for (const Mix& x : solve(system, continuum)) keep(found, system.face, x);
        }
        return found;
    }

    const auto faces2 = subsets(inplay[1]);
    if (settings.deaththreshold == 0) {
        // A pool of 0 that is not played costs a member, so a population's
        // growth depends on its own mix too: solve for both at once.
        for (const auto& f1 : faces1) {
            for (const auto& f2 : faces2) {
                if (f1.size() != f2.size()) continue;
                const System system{settings, {f1, f2}, {true, true}, {true, true}, {}};
                for (const Mix& x : solve(system, continuum)) keep(found, system.face, x);
            }
        }
        return found;
    }

    // Otherwise a population's growth depends on the other's mix alone: the
    // equations of the strategies `equal` fix the mix on the face `mix` of the
    // population they meet, whichever population that is, since the payoffs
    // are symmetric.
    std::map<std::pair<unsigned, unsigned>, std::vector<Shares>> memo;
    const auto opponents = [&](const std::vector<int>& equal, const std::vector<int>& mix) {
        auto [it, fresh] = memo.try_emplace({maskof(equal), maskof(mix)});
        if (fresh) {
            const System system{settings, {equal, mix}, {false, true}, {true, false}, {centre(equal), {}}};
            for (const Mix& x : solve(system, continuum)) it->second.push_back(x[1]);
        }
        return it->second;
    };
    for (const auto& f1 : faces1) {
        for (const auto& f2 : faces2) {
            if (f1.size() != f2.size()) continue;
            for (const Shares& x1 : opponents(f2, f1)) {
                for (const Shares& x2 : opponents(f1, f2)) keep(found, {f1, f2}, {x1, x2});
            }
        }
    }
    return found;
}

}  // namespace

RestPoints restpoints(const SimulationSettings& settings) {
    validatesettings(settings);
    const int populations = populationsof(settings);
    RestPoints out;
    for (int p = 0; p < populations; ++p) {
        out.inplay[static_cast<std::size_t>(p)] = strategiesinplay(settings, p + 1);
        if (initialtotal(settings, p + 1) == 0) out.noencounter = true;
    }
    if (out.noencounter) return out;

    for (const auto& [face, x] : search(settings, out.inplay, &out.continua)) {
        RestPoint point;
        point.share = x;
        point.inside = true;
        for (std::size_t p = 0; p < static_cast<std::size_t>(populations); ++p) {
            point.inside = point.inside && face[p].size() == out.inplay[p].size();
            for (std::size_t i = 0; i < strategycount; ++i) point.exact[p][i] = smallfraction(x[p][i]);
        }
        point.attracting = attracting(settings, out.inplay, face, populations, x);
        out.points.push_back(point);
    }
    std::stable_sort(out.points.begin(), out.points.end(),
                     [](const RestPoint& a, const RestPoint& b) { return a.inside && !b.inside; });
    return out;
}

}  // namespace tussle
