#include "sim/expectedpath.h"

#include <algorithm>

#include "sim/breed.h"

namespace tussle {

namespace {

// Where a pool of each value lands after one change and the breeding pass.
struct Landing {
    int index = 0;
    bool birth = false;
    bool death = false;
};

// One strategy's pool as chances over PoolRange's values, with the landings
// of each change it has met, worked out once: column 0 for no change.
struct PoolDistribution {
    Strategy strategy = Strategy::Hawk;
    PoolRange range;
    std::vector<double> chance;
    std::vector<double> next;
    std::vector<int> changes;
    std::vector<std::vector<Landing>> landings;

    const std::vector<Landing>& landingsof(int change, const SimulationSettings& settings) {
        for (std::size_t k = 0; k < changes.size(); ++k) {
            if (changes[k] == change) return landings[k];
        }
        std::vector<Landing> column;
        for (int i = 0; i < range.size(); ++i) {
            const Settled settled = settle(strategy, range.value(i) + change, settings);
            column.push_back({range.index(settled.value), settled.birth, settled.death});
        }
        changes.push_back(change);
        landings.push_back(std::move(column));
        return landings.back();
    }
};

struct Outcome {
    double births = 0;
    double deaths = 0;
};

Outcome advance(PoolDistribution& pool, const PoolMoves& moves, const SimulationSettings& settings) {
    Outcome out;
    std::fill(pool.next.begin(), pool.next.end(), 0.0);
    const auto spread = [&](const std::vector<Landing>& column, double chance) {
        if (chance <= 0) return;
        for (std::size_t i = 0; i < column.size(); ++i) {
            const double c = pool.chance[i] * chance;
            if (c == 0) continue;
            const Landing& l = column[i];
            if (l.birth) out.births += c;
            if (l.death) out.deaths += c;
            pool.next[static_cast<std::size_t>(l.index)] += c;
        }
    };
    spread(pool.landingsof(0, settings), 1.0 - moves.total());
    for (int m = 0; m < moves.size; ++m) {
        const PoolMove& move = moves.move[static_cast<std::size_t>(m)];
        spread(pool.landingsof(move.change, settings), move.chance);
    }
    std::swap(pool.chance, pool.next);
    return out;
}

double sum(const std::array<double, strategycount>& a) {
    double s = 0;
    for (double v : a) s += v;
    return s;
}

Shares sharesof(const std::array<double, strategycount>& count) {
    const double all = sum(count);
    Shares x{};
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = count[i] / all;
    return x;
}

std::optional<double> quotient(double num, double den) {
    if (!(den > 0)) return std::nullopt;
    return num / den;
}

}  // namespace

ExpectedPath expectedpath(const SimulationSettings& settings) {
    validatesettings(settings);
    const PopulationMode mode = settings.mode;
    const int populations = mode == PopulationMode::OnePopulation ? 1 : 2;
    const double mutation = mutationchance(settings);

    ExpectedPath path;
    path.mode = mode;
    path.counts.reserve(static_cast<std::size_t>(settings.turns) + 1);
    ExpectedCounts n{};
    std::array<std::array<PoolDistribution, strategycount>, 2> pools;
    for (int p = 0; p < populations; ++p) {
        for (Strategy s : codeorder) {
            const auto i = static_cast<std::size_t>(slot(s));
            n[static_cast<std::size_t>(p)][i] = settings.initialcount[static_cast<std::size_t>(p)][i];
            PoolDistribution& pool = pools[static_cast<std::size_t>(p)][i];
            pool.strategy = s;
            pool.range = poolrange(s, settings);
            pool.chance.assign(static_cast<std::size_t>(pool.range.size()), 0.0);
            pool.next = pool.chance;
            pool.chance[static_cast<std::size_t>(pool.range.index(0))] = 1.0;
        }
    }
    path.counts.push_back(n);

    for (int turn = 1; turn <= settings.turns; ++turn) {
        bool encounter = true;
        std::array<Shares, 2> x{};
        for (int p = 0; p < populations; ++p) {
            const auto& count = n[static_cast<std::size_t>(p)];
            encounter = encounter && sum(count) > 0;
            if (sum(count) > 0) x[static_cast<std::size_t>(p)] = sharesof(count);
        }
        for (int p = 0; p < populations; ++p) {
            const auto pi = static_cast<std::size_t>(p);
            const Shares& opponents = x[mode == PopulationMode::OnePopulation ? 0 : 1 - pi];
            std::array<Outcome, strategycount> outcome{};
            double births = 0;
            for (Strategy s : codeorder) {
                const auto i = static_cast<std::size_t>(slot(s));
                const PoolMoves moves = encounter ? turnmoves(s, x[pi][i], opponents, mode) : PoolMoves{};
                outcome[i] = advance(pools[pi][i], moves, settings);
                births += outcome[i].births;
            }
            const double mutants = mutation * births / strategycount;
            for (std::size_t i = 0; i < strategycount; ++i) {
                n[pi][i] = std::max(0.0, n[pi][i] + outcome[i].births - outcome[i].deaths + mutants);
            }
        }
        path.counts.push_back(n);
    }
    return path;
}

std::optional<double> expectedshare(const ExpectedPath& path, int turn, Strategy s) {
    const ExpectedCounts& n = path.counts.at(static_cast<std::size_t>(turn));
    const auto i = static_cast<std::size_t>(slot(s));
    const bool both = path.mode == PopulationMode::TwoPopulations;
    return quotient(n[0][i] + (both ? n[1][i] : 0.0), sum(n[0]) + (both ? sum(n[1]) : 0.0));
}

std::optional<double> expectedshare(const ExpectedPath& path, int turn, int population, Strategy s) {
    const auto& n =
        path.counts.at(static_cast<std::size_t>(turn)).at(static_cast<std::size_t>(population - 1));
    return quotient(n[static_cast<std::size_t>(slot(s))], sum(n));
}

double expectedtotal(const ExpectedPath& path, int turn, int population) {
    return sum(path.counts.at(static_cast<std::size_t>(turn)).at(static_cast<std::size_t>(population - 1)));
}

std::array<std::optional<double>, 8> expectedsummary(const ExpectedPath& path,
                                                     const SimulationSettings& settings) {
    std::array<std::optional<double>, 8> out{};
    const int last = path.turns();
    for (Strategy s : codeorder) out[static_cast<std::size_t>(slot(s))] = expectedshare(path, last, s);
    const ExpectedCounts& n = path.counts.back();
    const auto growth = [&](int population) {
        const double final = sum(n[static_cast<std::size_t>(population - 1)]);
        return quotient(final - initialtotal(settings, population), final);
    };
    out[4] = growth(1);
    out[6] = sum(n[0]);
    if (path.mode == PopulationMode::TwoPopulations) {
        out[5] = growth(2);
        out[7] = sum(n[1]);
    }
    return out;
}

}  // namespace tussle
