// Roots of the equal-growth equations on a face of the mix: the strategies
// present in each population, the others at share 0.
#pragma once

#include <Eigen/Dense>

#include <array>
#include <cmath>
#include <vector>

#include "sim/growth.h"
#include "sim/settings.h"

namespace tussle {

using Vector = Eigen::VectorXd;

// The slots of a face as bits.
inline unsigned maskof(const std::vector<int>& face) {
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

// Every isolated root found from the given starting mixes, or from a lattice
// over the face when there are none; one unknown is scanned instead. A root
// on a line or surface of roots is left out and sets *continuum.
std::vector<Mix> solve(const System& system, bool* continuum, const std::vector<Mix>& from = {});

}  // namespace tussle
