// The recursion of the moments against the exact distribution of the counts
// and pools, found by playing every way a turn can go.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sim/expectedpath.h"
#include "sim/momentpath.h"
#include "turnoutcomes.h"

namespace tussle {
namespace {

using outcomes::Distribution;
using outcomes::State;
using Four = std::array<int, 4>;

// The moments CountMoments holds, of an exact distribution.
CountMoments momentsof(const SimulationSettings& settings, const Distribution& d) {
    CountMoments m = knownstate(settings, {}, {});
    for (PoolMoments& pool : m.pools) std::fill(pool.chance.begin(), pool.chance.end(), 0.0);
    for (const auto& [state, chance] : d) {
        for (std::size_t k = 0; k < countindices; ++k) m.mean[k] += chance * state[k];
    }
    for (const auto& [state, chance] : d) {
        for (std::size_t k = 0; k < countindices; ++k) {
            const double dk = state[k] - m.mean[k];
            for (std::size_t l = 0; l < countindices; ++l)
                m.covariance[k][l] += chance * dk * (state[l] - m.mean[l]);
            PoolMoments& pool = m.pools[k];
            const auto v = static_cast<std::size_t>(pool.range.index(state[8 + k]));
            pool.chance[v] += chance;
            for (std::size_t l = 0; l < countindices; ++l) pool.lean[v][l] += chance * (state[l] - m.mean[l]);
        }
    }
    return m;
}

void expectnear(const CountMoments& got, const CountMoments& exact, double tolerance,
                const std::string& when) {
    for (std::size_t k = 0; k < countindices; ++k) {
        EXPECT_NEAR(got.mean[k], exact.mean[k], tolerance) << when << ": mean of count " << k;
        for (std::size_t l = 0; l < countindices; ++l) {
            EXPECT_NEAR(got.covariance[k][l], exact.covariance[k][l], tolerance)
                << when << ": covariance of counts " << k << " and " << l;
        }
        if (static_cast<int>(k) >= strategycount * got.populations) continue;
        for (std::size_t v = 0; v < got.pools[k].chance.size(); ++v) {
            const int value = got.pools[k].range.value(static_cast<int>(v));
            EXPECT_NEAR(got.pools[k].chance[v], exact.pools[k].chance[v], tolerance)
                << when << ": chance of pool " << k << " at " << value;
            for (std::size_t l = 0; l < countindices; ++l) {
                EXPECT_NEAR(got.pools[k].lean[v][l], exact.pools[k].lean[v][l], tolerance)
                    << when << ": count " << l << " with pool " << k << " at " << value;
            }
        }
    }
}

struct Known {
    std::string name;
    SimulationSettings settings;
    std::array<Four, 2> counts;
    std::array<Four, 2> pools;
};

void PrintTo(const Known& c, std::ostream* os) { *os << c.name; }

State stateof(const Known& c) {
    State s{};
    for (std::size_t p = 0; p < 2; ++p) {
        for (std::size_t i = 0; i < 4; ++i) {
            s[4 * p + i] = static_cast<std::int16_t>(c.counts[p][i]);
            s[8 + 4 * p + i] = static_cast<std::int16_t>(c.pools[p][i]);
        }
    }
    return s;
}

std::vector<Known> knownstates() {
    std::vector<Known> out;
    SimulationSettings s;
    // Hawk meets Dove: a Hawk birth; Dove meets Dove: a Dove birth.
    out.push_back({"BirthsOfHawksAndDoves", s, {{{6, 4, 0, 0}, {}}}, {{{50, 90, 0, 0}, {}}}});
    s.mutationrate = 1;
    // Hawk meets Hawk: a death; and mutants of every strategy at a birth.
    out.push_back({"DeathsAndMutants", s, {{{5, 5, 0, 0}, {}}}, {{{-50, 90, 0, 0}, {}}}});
    SimulationSettings four = s;
    four.bullyon = four.retaliatoron = true;
    four.reproductionthreshold = 20;
    // Dove meets Retaliator: 15 each, two births in one encounter.
    out.push_back({"TwoBirthsInOneEncounter", four, {{{2, 3, 1, 2}, {}}}, {{{0, 5, 5, 5}, {}}}});
    SimulationSettings zero;
    zero.deaththreshold = 0;
    zero.retaliatoron = true;
    // An unplayed Hawk pool at 0 costs a member; Retaliators have none to lose.
    out.push_back({"DeathThresholdZero", zero, {{{3, 2, 0, 0}, {}}}, {{{0, 0, 0, 0}, {}}}});
    SimulationSettings two = s;
    two.mode = PopulationMode::TwoPopulations;
    out.push_back(
        {"TwoPopulations", two, {{{4, 3, 0, 0}, {2, 5, 0, 0}}}, {{{50, 90, 0, 0}, {-50, 60, 0, 0}}}});
    two.deaththreshold = 0;
    // No encounter, but the pass still takes the Hawks.
    out.push_back({"NoEncounterWithAnEmptyPopulation", two, {{{3, 3, 0, 0}, {}}}, {{{0, 30, 0, 0}, {}}}});
    return out;
}

class MomentsFromAKnownState : public ::testing::TestWithParam<Known> {};

// From one state the turn has no spread to approximate: every moment is exact.
TEST_P(MomentsFromAKnownState, OneTurnIsExact) {
    const Known& c = GetParam();
    CountMoments state = knownstate(c.settings, c.counts, c.pools);
    MomentRecursion(c.settings).advance(state);
    const Distribution exact = outcomes::oneturn(c.settings, stateof(c));
    expectnear(state, momentsof(c.settings, exact), 1e-6, "turn 1");
}

INSTANTIATE_TEST_SUITE_P(, MomentsFromAKnownState, ::testing::ValuesIn(knownstates()),
                         [](const auto& info) { return info.param.name; });

struct Spreading {
    std::string name;
    SimulationSettings settings;
    int turns;
};

void PrintTo(const Spreading& c, std::ostream* os) { *os << c.name; }

std::vector<Spreading> spreading() {
    SimulationSettings fast;
    fast.initialcount[0] = {12, 8, 0, 0};
    fast.reproductionthreshold = 60;
    fast.deaththreshold = -60;
    SimulationSettings two = fast;
    two.mode = PopulationMode::TwoPopulations;
    two.initialcount[1] = {8, 12, 0, 0};
    SimulationSettings bullies = fast;
    bullies.bullyon = true;
    bullies.initialcount[0] = {4, 4, 4, 0};
    return {{"OnePopulation", fast, 60}, {"TwoPopulations", two, 20}, {"WithBullies", bullies, 20}};
}

// The mean share of a strategy in one population (0, 1) or both (-1).
double exactshare(const Distribution& d, int population, Strategy s) {
    double sum = 0;
    double counted = 0;
    for (const auto& [state, chance] : d) {
        double own = 0;
        double all = 0;
        for (int k = 0; k < countindices; ++k) {
            if (population >= 0 && k / strategycount != population) continue;
            all += state[static_cast<std::size_t>(k)];
            if (k % strategycount == slot(s)) own += state[static_cast<std::size_t>(k)];
        }
        if (all == 0) continue;
        sum += chance * own / all;
        counted += chance;
    }
    return sum / counted;
}

class MomentsAsRunsSpread : public ::testing::TestWithParam<Spreading> {};

// Once the runs spread, the recursion is no longer exact, but its mean
// shares lie ten times nearer the exact ones than those of the first-order
// path, and its spread of the counts within 5% of the exact spread.
TEST_P(MomentsAsRunsSpread, StayNearTheExactDistribution) {
    const Spreading& c = GetParam();
    SimulationSettings settings = c.settings;
    settings.turns = 100;
    State start{};
    for (std::size_t k = 0; k < countindices; ++k) {
        if (static_cast<int>(k) < strategycount * (settings.mode == PopulationMode::OnePopulation ? 1 : 2))
            start[k] = static_cast<std::int16_t>(settings.initialcount[k / 4][k % 4]);
    }
    const Distribution exact = outcomes::turns(settings, start, c.turns);
    const CountMoments e = momentsof(settings, exact);
    CountMoments m = startmoments(settings);
    MomentRecursion recursion(settings);
    for (int t = 0; t < c.turns; ++t) recursion.advance(m);
    const ExpectedPath first = firstorderpath(settings);

    for (std::size_t k = 0; k < countindices; ++k) {
        EXPECT_NEAR(m.mean[k], e.mean[k], 0.01) << "count " << k;
        EXPECT_NEAR(m.covariance[k][k], e.covariance[k][k], 0.05 * e.covariance[k][k]) << "count " << k;
    }
    const std::vector<int> populations =
        m.populations == 1 ? std::vector<int>{0} : std::vector<int>{0, 1, -1};
    for (const int p : populations) {
        for (const Strategy s : {Strategy::Hawk, Strategy::Bully}) {
            const double want = exactshare(exact, p, s);
            const auto firstshare =
                p < 0 ? expectedshare(first, c.turns, s) : expectedshare(first, c.turns, p + 1, s);
            EXPECT_LE(std::abs((*meanshares(m, p))[static_cast<std::size_t>(slot(s))] - want),
                      0.1 * std::abs(*firstshare - want))
                << strategyname(s) << " in population " << p;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, MomentsAsRunsSpread, ::testing::ValuesIn(spreading()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tussle
