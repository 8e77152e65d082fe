/*
 * Finds the mixes at which the expected shares stand still by solving for equal growth on one face
 * after another, a face being a set of strategies taken to be the only ones present. restpoints
 * checks the settings, lists the strategies in play and hands them to search, which picks one of
 * four ways by mutation, number of populations and death threshold. Each way gathers its mixes
 * through keep, which drops those already found. restpoints then classes each mix with attracting.
 * A face lists slots, and its last one is the reference the others are measured against, so a
 * population that takes part needs a face that is not empty.
 */
#include "sim/restpoint.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "sim/breed.h"
#include "sim/facesolve.h"
#include "sim/growth.h"
#include "sim/inplay.h"

namespace tussle {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

int populationsof(const SimulationSettings& s) { return s.mode == PopulationMode::OnePopulation ? 1 : 2; }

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
        // Only the face's slots are summed: a strategy off it can have growth -infinity, and its
        // share of 0 times that would be NaN.
        for (int i : face[p]) mean += x[p][static_cast<std::size_t>(i)] * g[p][static_cast<std::size_t>(i)];
        // The last strategy is left out because the shares sum to 1: its drift is minus the sum of
        // the others.
        for (std::size_t k = 0; k + 1 < face[p].size(); ++k) {
            const auto i = static_cast<std::size_t>(face[p][k]);
            out.push_back(x[p][i] * (g[p][i] - mean));
        }
    }
    // The map only views `out`; returning a Vector copies the numbers before `out` is destroyed.
    return Eigen::Map<const Vector>(out.data(), static_cast<Eigen::Index>(out.size()));
}

// A rate counts as falling only when it is clearly below 0, so a rate of 0 blurred by rounding,
// such as -1e-12, does not pass.
constexpr double decaying = -1e-8;

bool attracting(const SimulationSettings& settings, const std::array<std::vector<Strategy>, 2>& inplay,
                const Face& face, int populations, const Mix& x) {
    // Strategies in play without members there must not grow faster.
    const auto g = growthpermember(settings, x);
    for (std::size_t p = 0; p < static_cast<std::size_t>(populations); ++p) {
        // At a rest point all strategies on the face grow alike, so the last one's growth stands
        // for them all.
        const double present = g[p][static_cast<std::size_t>(face[p].back())];
        for (Strategy s : inplay[p]) {
            const int i = slot(s);
            if (std::find(face[p].begin(), face[p].end(), i) != face[p].end()) continue;
            // Written as a negation so that a NaN, as from -infinity minus -infinity, also answers
            // false. A strategy that only ties with those present fails too.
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
    // With one strategy on each face no share can move within it, so the test above has settled
    // the answer.
    if (n == 0) return true;
    // The step is tied to the smallest share so that no share on the face goes below 0: a smallest
    // share of 0.2 gives a step of 2e-6.
    const double h = 1e-5 * smallest;
    Eigen::MatrixXd jacobian(n, n);
    for (Eigen::Index j = 0; j < n; ++j) {
        const auto [p, i] = coordinates[static_cast<std::size_t>(j)];
        const auto last = static_cast<std::size_t>(face[p].back());
        Mix up = x;
        Mix down = x;
        // The last strategy takes the opposite change, which keeps the shares' sum at 1 in both
        // mixes.
        up[p][i] += h;
        up[p][last] -= h;
        down[p][i] -= h;
        down[p][last] += h;
        jacobian.col(j) =
            (drift(settings, face, populations, up) - drift(settings, face, populations, down)) / (2 * h);
    }
    // Growth need not be finite, and eigenvalues of such a matrix would mean nothing.
    if (!jacobian.allFinite()) return false;
    const Eigen::EigenSolver<Eigen::MatrixXd> solver(jacobian, false);
    // Small changes die away when every eigenvalue has a negative real part, so the largest one
    // decides. Imaginary parts only make the shares circle on their way and are ignored.
    return solver.eigenvalues().real().maxCoeff() < decaying;
}

// Bit i of the mask stands for the i-th strategy in play, and starting at 1 leaves out the empty
// face. Three strategies give 7 faces, of sizes 3, 2, 2, 2, 1, 1, 1; no strategies give none.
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

// The even mix on a face: 0.5 each for two strategies. An empty face gives all zeros, since the
// division is never reached.
Shares centre(const std::vector<int>& face) {
    Shares x{};
    for (int i : face) x[static_cast<std::size_t>(i)] = 1.0 / static_cast<double>(face.size());
    return x;
}

}  // namespace

// Walks the convergents of x until one is close enough. For 0.4 the whole parts are 0, 2, 2 and
// the convergents 0/1, 1/2, 2/5, the last of which is returned. For 1/101 the walk passes the
// default maxden of 100 and returns nothing.
std::optional<Fraction> smallfraction(double x, long long maxden, double tolerance) {
    // The continued fraction's convergents are the best approximations.
    long long p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    double rest = x;
    for (int i = 0; i < 64; ++i) {
        const double a = std::floor(rest);
        // Keeps the cast to long long in range, also when x is infinite.
        if (std::abs(a) > 1e12) break;
        const auto ai = static_cast<long long>(a);
        const long long p2 = ai * p1 + p0;
        const long long q2 = ai * q1 + q0;
        // Denominators never shrink from one step to the next, so no later convergent could fit
        // either.
        if (q2 > maxden) break;
        p0 = p1;
        q0 = q1;
        p1 = p2;
        q1 = q2;
        if (std::abs(x - static_cast<double>(p1) / static_cast<double>(q1)) <= tolerance)
            return Fraction{p1, q1};
        const double fraction = rest - a;
        // Nothing is left to expand, and the next step would divide by 0.
        if (fraction <= 0) break;
        rest = 1 / fraction;
    }
    return std::nullopt;
}

namespace {

using Found = std::vector<std::pair<Face, Mix>>;

void keep(Found& found, const Face& face, const Mix& x) {
    for (const auto& [f, y] : found) {
        // A mix found again stays under the face that brought it first, and that face later
        // decides whether the point counts as inside.
        if (distance(x, y) < 1e-7) return;
    }
    found.emplace_back(face, x);
}

// Shares on the face of 0 raised a little, the rest scaled down to match;
// shares off the face set to 0.
Mix nudged(Mix x, const Face& face, int populations) {
    for (std::size_t p = 0; p < static_cast<std::size_t>(populations); ++p) {
        for (std::size_t i = 0; i < strategycount; ++i) {
            // The mix may come from another face, so it can hold shares that this one does not
            // allow.
            if (std::find(face[p].begin(), face[p].end(), static_cast<int>(i)) == face[p].end()) x[p][i] = 0;
        }
        // Shares 1 and 0 become 1 and 0.001, then about 0.999 and 0.001 after division by the sum
        // of 1.001.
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
            // Any finite growth would let some mutants stay, and the strategy would then belong on
            // the face.
            if (!in && g[p][static_cast<std::size_t>(i)] != -infinity) return false;
        }
    }
    return true;
}

using InPlay = std::array<std::vector<Strategy>, 2>;

// Declared ahead because searchwithmutants and search call each other.
Found search(const SimulationSettings& settings, const InPlay& inplay, bool* continuum);

// The faces on which mutants leave every strategy in play present; only at
// death threshold 0 can Hawks or Retaliators stay away, where an unplayed
// pool kills their mutants faster than they arrive.
std::vector<std::vector<int>> mutantfaces(const SimulationSettings& settings,
                                          const std::vector<Strategy>& strategies) {
    std::vector<std::vector<int>> out;
    for (const auto& f : subsets(strategies)) {
        bool kept = true;
        for (Strategy s : strategies) {
            const bool in = std::find(f.begin(), f.end(), slot(s)) != f.end();
            // At any other threshold only the full face passes. At 0 each mortal strategy may be
            // in or out, so two of them among four in play leave four faces.
            kept = kept && (in || (mortal(s) && settings.deaththreshold == 0));
        }
        if (kept) out.push_back(f);
    }
    return out;
}

// Mutants keep every strategy present, so the rest points lie inside the mix,
// near those of the same rules without mutants: start there.
Found searchwithmutants(const SimulationSettings& settings, const InPlay& inplay, bool* continuum) {
    const int populations = populationsof(settings);
    const bool two = populations == 2;
    SimulationSettings still = settings;
    // mutationchance must come out as 0 for this rate, or search would call back here without end.
    still.mutationrate = 0;
    // No flag is passed, so a continuum under the rules without mutants is not reported for these
    // settings.
    const auto without = search(still, inplay, nullptr);
    const auto faces1 = mutantfaces(settings, inplay[0]);
    // One population gets a list holding one empty face, not an empty list, so that the inner loop
    // still runs once.
    const auto faces2 = two ? mutantfaces(settings, inplay[1]) : std::vector<std::vector<int>>{{}};
    Found found;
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

Found searchone(const SimulationSettings& settings, const InPlay& inplay, bool* continuum) {
    Found found;
    for (const auto& f : subsets(inplay[0])) {
        const System system{settings, {f, {}}, {true, false}, {true, false}, {}};
        for (const Mix& x : solve(system, continuum)) keep(found, system.face, x);
    }
    return found;
}

// At death threshold 0 a pool that is not played costs a member, so a
// population's growth depends on its own mix too: solve for both at once.
Found searchboth(const SimulationSettings& settings, const InPlay& inplay, bool* continuum) {
    Found found;
    const auto faces2 = subsets(inplay[1]);
    for (const auto& f1 : subsets(inplay[0])) {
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
// population they meet, whichever population that is, since the payoffs are
// symmetric.
Found searchapart(const SimulationSettings& settings, const InPlay& inplay, bool* continuum) {
    // When both populations have the same strategies in play, each ordered pair of faces comes up
    // twice, once for either population's mix; it is solved once.
    std::map<std::pair<unsigned, unsigned>, std::vector<Shares>> memo;
    const auto opponents = [&](const std::vector<int>& equal, const std::vector<int>& mix) {
        auto [it, fresh] = memo.try_emplace({maskof(equal), maskof(mix)});
        // A pair without a solution keeps its empty list and is not tried again.
        if (fresh) {
            // The growth of the strategies in `equal` does not depend on their own population's
            // mix here, so an even one serves.
            const System system{settings, {equal, mix}, {false, true}, {true, false}, {centre(equal), {}}};
            for (const Mix& x : solve(system, continuum)) it->second.push_back(x[1]);
        }
        return it->second;
    };
    Found found;
    const auto faces2 = subsets(inplay[1]);
    for (const auto& f1 : subsets(inplay[0])) {
        for (const auto& f2 : faces2) {
            // Faces of sizes 3 and 2 would set two equations on one free share, and one equation
            // on two.
            if (f1.size() != f2.size()) continue;
            // Population 2's strategies fix population 1's mix and the other way round. The two
            // are independent, so every pairing is a rest point.
            for (const Shares& x1 : opponents(f2, f1)) {
                for (const Shares& x2 : opponents(f1, f2)) keep(found, {f1, f2}, {x1, x2});
            }
        }
    }
    return found;
}

// The order of the tests matters: searchwithmutants handles one and two populations alike, and
// searchone takes every death threshold.
Found search(const SimulationSettings& settings, const InPlay& inplay, bool* continuum) {
    if (mutationchance(settings) > 0) return searchwithmutants(settings, inplay, continuum);
    if (populationsof(settings) == 1) return searchone(settings, inplay, continuum);
    if (settings.deaththreshold == 0) return searchboth(settings, inplay, continuum);
    return searchapart(settings, inplay, continuum);
}

}  // namespace

RestPoints restpoints(const SimulationSettings& settings) {
    validatesettings(settings);
    const int populations = populationsof(settings);
    RestPoints out;
    for (int p = 0; p < populations; ++p) {
        // These functions number the populations from 1, the arrays from 0.
        out.inplay[static_cast<std::size_t>(p)] = strategiesinplay(settings, p + 1);
        if (initialtotal(settings, p + 1) == 0) out.noencounter = true;
    }
    // The strategies in play are already filled in, but the list of points stays empty.
    if (out.noencounter) return out;

    for (const auto& [face, x] : search(settings, out.inplay, &out.continua)) {
        RestPoint point;
        point.share = x;
        point.inside = true;
        for (std::size_t p = 0; p < static_cast<std::size_t>(populations); ++p) {
            // A face is drawn from the strategies in play without repeats, so equal sizes mean
            // equal sets.
            point.inside = point.inside && face[p].size() == out.inplay[p].size();
            for (std::size_t i = 0; i < strategycount; ++i) point.exact[p][i] = smallfraction(x[p][i]);
        }
        point.attracting = attracting(settings, out.inplay, face, populations, x);
        out.points.push_back(point);
    }
    // Being stable, the sort keeps the order of the search within each group.
    std::stable_sort(out.points.begin(), out.points.end(),
                     [](const RestPoint& a, const RestPoint& b) { return a.inside && !b.inside; });
    return out;
}

}  // namespace tussle
