#include "sim/facesolve.h"

#include <algorithm>
#include <optional>

namespace tussle {

namespace {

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
}  // namespace

std::vector<Mix> solve(const System& system, bool* continuum, const std::vector<Mix>& from) {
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

}  // namespace tussle
