#include "sim/momentpath.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>

#include "sim/breed.h"
#include "sim/payoff.h"
#include "sim/payoffrules.h"

namespace tussle {

namespace {

constexpr auto at(int i) { return static_cast<std::size_t>(i); }

// The count indices a turn works on, in order: those runs may have. The
// others are 0 in every run, and a turn reads its vectors and matrices at
// these alone, so what stands at the others does not count.
using Active = std::span<const int>;

// Every count index, as with mutants in two populations: a loop of fixed
// length, which the compiler unrolls and widens, over the same sums.
[[gnu::always_inline]] inline bool allcounts(Active on) { return on.size() == countindices; }

[[gnu::always_inline]] inline void addscaled(CountVector& to, const CountVector& v, double f, Active on) {
    if (allcounts(on)) {
        for (std::size_t k = 0; k < countindices; ++k) to[k] += f * v[k];
        return;
    }
    for (const int k : on) to[at(k)] += f * v[at(k)];
}

bool zero(const CountVector& v, Active on) {
    for (const int k : on) {
        if (v[at(k)] != 0) return false;
    }
    return true;
}

// to += a x + b y
[[gnu::always_inline]] inline void addsum(CountVector& to, double a, const CountVector& x, double b,
                                          const CountVector& y, Active on) {
    if (allcounts(on)) {
        for (std::size_t k = 0; k < countindices; ++k) to[k] += a * x[k] + b * y[k];
        return;
    }
    for (const int k : on) to[at(k)] += a * x[at(k)] + b * y[at(k)];
}

[[gnu::always_inline]] inline double dot(const CountVector& a, const CountVector& b, Active on) {
    double s = 0;
    if (allcounts(on)) {
        for (std::size_t k = 0; k < countindices; ++k) s += a[k] * b[k];
        return s;
    }
    for (const int k : on) s += a[at(k)] * b[at(k)];
    return s;
}

// A function of the counts at the mean counts with what its mean over runs
// takes from their spread: its gradient, the covariance times the gradient,
// and half the trace of its Hessian times the covariance.
struct Expansion {
    double value = 0;
    double curvature = 0;
    CountVector gradient{};
    CountVector spread{};
};

void accumulate(Expansion& to, const Expansion& e, Active on) {
    to.value += e.value;
    to.curvature += e.curvature;
    addscaled(to.gradient, e.gradient, 1, on);
    addscaled(to.spread, e.spread, 1, on);
}

// An expansion of 0 where a turn reads it: the entries outside the active
// counts are never read, so they need not be cleared.
void clear(Expansion& e, Active on) {
    e.value = e.curvature = 0;
    for (const int k : on) e.gradient[at(k)] = e.spread[at(k)] = 0;
}

// The product of two shares, such as the chance of one encounter, into out.
void product(Expansion& out, const Expansion& a, const Expansion& b, Active on) {
    out.value = a.value * b.value;
    out.curvature = b.value * a.curvature + a.value * b.curvature + dot(a.gradient, b.spread, on);
    for (const int k : on) {
        out.gradient[at(k)] = b.value * a.gradient[at(k)] + a.value * b.gradient[at(k)];
        out.spread[at(k)] = b.value * a.spread[at(k)] + a.value * b.spread[at(k)];
    }
}

double total(const CountMoments& state, int population) {
    double sum = 0;
    for (int s = 0; s < strategycount; ++s) sum += state.mean[at(strategycount * population + s)];
    return sum;
}

// Share k of its population, n_k / N: its Hessian has the entries
// (2 x_k - [i = k] - [j = k]) / N^2 within the population.
void share(Expansion& out, const CountMoments& state, int k, Active on) {
    const int p = k / strategycount;
    const double all = total(state, p);
    clear(out, on);
    if (!(all > 0)) return;
    out.value = state.mean[at(k)] / all;
    for (int s = 0; s < strategycount; ++s) {
        const int i = strategycount * p + s;
        out.gradient[at(i)] = ((i == k ? 1.0 : 0.0) - out.value) / all;
    }
    double spreadall = 0;
    double withall = 0;
    for (int s = 0; s < strategycount; ++s) {
        const int i = strategycount * p + s;
        withall += state.covariance[at(k)][at(i)];
        for (int t = 0; t < strategycount; ++t)
            spreadall += state.covariance[at(i)][at(strategycount * p + t)];
    }
    out.curvature = (out.value * spreadall - withall) / (all * all);
    for (const int i : on) out.spread[at(i)] = dot(state.covariance[at(i)], out.gradient, on);
}

// Where a pool of each value lands after one change and the breeding pass.
struct Landing {
    int index = 0;
    double birth = 0;  // 1 for a birth
    double net = 0;    // births less deaths
};

std::vector<Landing> landings(Strategy s, const PoolRange& range, int change,
                              const SimulationSettings& settings) {
    std::vector<Landing> column;
    for (int i = 0; i < range.size(); ++i) {
        const Settled settled = settle(s, range.value(i) + change, settings);
        column.push_back({range.index(settled.value), settled.birth ? 1.0 : 0.0,
                          (settled.birth ? 1.0 : 0.0) - (settled.death ? 1.0 : 0.0)});
    }
    return column;
}

// Two contestants by count index and what each earns; the last entry of a
// list stands for no encounter.
struct Encounter {
    int row = 0;
    int column = 0;
    int rowpay = 0;
    int columnpay = 0;
};

int changeof(const Encounter& e, int pool) {
    return (pool == e.row ? e.rowpay : 0) + (pool == e.column ? e.columnpay : 0);
}

std::vector<Encounter> encounters(PopulationMode mode, const PayoffMatrix& payoffs) {
    const int second = mode == PopulationMode::OnePopulation ? 0 : strategycount;
    std::vector<Encounter> out;
    for (Strategy r : codeorder) {
        for (Strategy c : codeorder) {
            const Payoff p = payoff(payoffs, r, c);
            out.push_back({slot(r), second + slot(c), p.row, p.column});
        }
    }
    out.push_back({-1, -1, 0, 0});
    return out;
}

}  // namespace

struct MomentRecursion::Rules {
    // The encounters that change one pool alike, with their summed chance.
    struct Group {
        int change = 0;
        std::vector<Landing> landing;
        Expansion chance;
        bool used = false;  // some encounter of the group may happen this turn
        // Over the pool's chances, without the spread: births less deaths and births.
        double net = 0;
        double births = 0;
    };
    struct Pool {
        int population = 0;
        std::vector<Group> groups;
        std::vector<int> groupof;  // per encounter
        std::vector<double> chance;
        std::vector<CountVector> lean;
        std::vector<char> reached;        // per value: the pool may hold it after the turn
        std::vector<std::size_t> landed;  // the values reached
        std::vector<CountVector> others;  // per group: the change other pools bring
    };

    SimulationSettings settings;
    int populations = 1;
    int counts = strategycount;
    double quarter = 0;  // the chance per birth of a mutant of each strategy
    std::vector<Encounter> encounters;
    std::array<Pool, countindices> pools;
    std::vector<Expansion> chance;     // per encounter, this turn
    std::vector<CountVector> brought;  // per encounter, this turn: the counts' change it brings
    // The counts runs may have this turn: those with members in some run, and
    // every count where mutants appear. The others stay 0, their pools as they are.
    std::array<int, countindices> active{};
    int actives = 0;
    Active on() const { return {active.data(), at(actives)}; }
    // The counts that pool j's births, deaths and mutants change: its own, and
    // with mutants every count of its population, all of them active then.
    // Terms of 0 are left out: added to a sum that began at 0 they change nothing.
    std::array<std::array<int, strategycount>, countindices> touch{};
    std::array<int, countindices> touches{};
    Active touched(int j) const { return {touch[at(j)].data(), at(touches[at(j)])}; }
    // The counts that gain pool j's population's mutants: none without mutants.
    Active mutated(int j) const { return touched(j).first(quarter > 0 ? at(strategycount) : 0); }
    // The encounters that may happen this turn, in order: both contestants may
    // have members, or the one for no encounter.
    std::vector<std::size_t> lives;
    std::array<Expansion, countindices> shares;  // this turn's, of the active counts
    // This turn's E[D], E[(n - mean) D^T] and E[D D^T] for the change D of the counts.
    CountVector drift{};
    std::array<CountVector, countindices> spreadterm{};
    std::array<CountVector, countindices> jumps{};

    explicit Rules(const SimulationSettings& s);
    void chances(const CountMoments& state);
    void ownpool(const CountMoments& state, int j);
    void crossterms(const CountMoments& state);
    void spread(int j, const CountVector& bynet, const CountVector& bybirths);
    void settle(CountMoments& state);
    static void reach(Pool& pool, int index) {
        if (pool.reached[at(index)]) return;
        pool.reached[at(index)] = 1;
        pool.landed.push_back(at(index));
    }
};

MomentRecursion::Rules::Rules(const SimulationSettings& s)
    : settings(s),
      populations(s.mode == PopulationMode::OnePopulation ? 1 : 2),
      counts(strategycount * populations),
      quarter(static_cast<double>(mutationchance(s)) / strategycount),
      encounters(tussle::encounters(s.mode, rowpayoffs(s))),
      chance(encounters.size()),
      brought(encounters.size()) {
    lives.reserve(encounters.size());
    for (int j = 0; j < counts; ++j) {
        Pool& pool = pools[at(j)];
        const Strategy strategy = codeorder[at(j % strategycount)];
        const PoolRange range = poolrange(strategy, settings);
        pool.population = j / strategycount;
        if (quarter > 0) {
            for (int s = 0; s < strategycount; ++s) touch[at(j)][at(s)] = strategycount * pool.population + s;
            touches[at(j)] = strategycount;
        } else {
            touch[at(j)][0] = j;
            touches[at(j)] = 1;
        }
        for (const Encounter& e : encounters) {
            const int change = changeof(e, j);
            auto found = std::find_if(pool.groups.begin(), pool.groups.end(),
                                      [&](const Group& g) { return g.change == change; });
            if (found == pool.groups.end()) {
                pool.groups.push_back({change, landings(strategy, range, change, settings), {}, 0, 0});
                found = pool.groups.end() - 1;
            }
            pool.groupof.push_back(static_cast<int>(found - pool.groups.begin()));
        }
        pool.chance.resize(at(range.size()));
        pool.lean.resize(at(range.size()));
        pool.reached.resize(at(range.size()));
        pool.landed.reserve(at(range.size()));
        pool.others.resize(pool.groups.size());
    }
}

// Each encounter's chance and its terms, summed into each pool's groups.
void MomentRecursion::Rules::chances(const CountMoments& state) {
    bool drawable = true;
    for (int p = 0; p < populations; ++p) drawable = drawable && total(state, p) > 0;
    std::array<bool, countindices> has{};
    for (int i = 0; i < actives; ++i) {
        has[at(active[at(i)])] = true;
        if (drawable) share(shares[at(active[at(i)])], state, active[at(i)], on());
    }
    lives.clear();
    for (std::size_t e = 0; e + 1 < encounters.size(); ++e) {
        if (!(drawable && has[at(encounters[e].row)] && has[at(encounters[e].column)])) continue;
        product(chance[e], shares[at(encounters[e].row)], shares[at(encounters[e].column)], on());
        lives.push_back(e);
    }
    clear(chance.back(), on());
    chance.back().value = drawable ? 0.0 : 1.0;
    if (!drawable) lives.push_back(encounters.size() - 1);
    for (int i = 0; i < actives; ++i) {
        Pool& pool = pools[at(active[at(i)])];
        for (Group& g : pool.groups) {
            clear(g.chance, on());
            g.used = false;
        }
        for (const std::size_t e : lives) {
            Group& g = pool.groups[at(pool.groupof[e])];
            accumulate(g.chance, chance[e], on());
            g.used = true;
        }
    }
}

// spreadterm += e_j bynet^T + (mutants of pool j's population) bybirths^T.
void MomentRecursion::Rules::spread(int j, const CountVector& bynet, const CountVector& bybirths) {
    for (const int k : on()) spreadterm[at(k)][at(j)] += bynet[at(k)];
    for (const int k : on()) {
        for (const int m : mutated(j)) spreadterm[at(k)][at(m)] += quarter * bybirths[at(k)];
    }
}

// Pool j's own part of the turn: where its chances go, the counts' change it
// brings and how the counts lean at its new values.
void MomentRecursion::Rules::ownpool(const CountMoments& state, int j) {
    const PoolMoments& from = state.pools[at(j)];
    Pool& pool = pools[at(j)];
    CountVector bynet{};
    CountVector bybirths{};
    double net = 0;
    double net2 = 0;
    double netbirths = 0;
    double births = 0;
    for (Group& g : pool.groups) {
        g.net = g.births = 0;
        if (!g.used) continue;  // strategies no run has
        for (const std::size_t v : from.support) {
            const double pv = from.chance[v];
            const CountVector& lean = from.lean[v];
            // E[chance 1(value v)] and E[(n - mean) chance 1(value v)].
            const double joint =
                (g.chance.value + g.chance.curvature) * pv + dot(g.chance.gradient, lean, on());
            const Landing& l = g.landing[v];
            pool.chance[at(l.index)] += joint;
            reach(pool, l.index);
            CountVector& to = pool.lean[at(l.index)];
            const auto withcounts = [&](int k) {
                return g.chance.value * lean[at(k)] + pv * g.chance.spread[at(k)];
            };
            if (l.net == 0 && l.birth == 0) {  // most landings change no count
                addsum(to, g.chance.value, lean, pv, g.chance.spread, on());
                continue;
            }
            for (const int k : on()) {
                const double w = withcounts(k);
                to[at(k)] += w;
                bynet[at(k)] += l.net * w;
                if (quarter > 0) bybirths[at(k)] += l.birth * w;  // read only for mutants
            }
            g.net += pv * l.net;
            g.births += pv * l.birth;
            to[at(j)] += joint * l.net;
            for (const int m : mutated(j)) to[at(m)] += joint * l.birth * quarter;
            net += joint * l.net;
            net2 += joint * l.net * l.net;
            netbirths += joint * l.net * l.birth;
            births += joint * l.birth;
        }
    }
    drift[at(j)] += net;
    for (const int m : mutated(j)) drift[at(m)] += births * quarter;
    spread(j, bynet, bybirths);
    // E[D D^T] for D = net e_j + a mutant of each strategy with chance
    // quarter per birth: the mutant's square is itself.
    jumps[at(j)][at(j)] += net2;
    for (const int mutant : mutated(j)) {
        const auto m = at(mutant);
        jumps[at(j)][m] += netbirths * quarter;
        jumps[m][at(j)] += netbirths * quarter;
        jumps[m][m] += births * quarter;
    }
}

// Where one encounter brings changes from two pools, or the pass changes a
// pool no encounter moved: the pools taken as independent of each other.
void MomentRecursion::Rules::crossterms(const CountMoments& state) {
    const auto change = [&](int j, const Group& g) {
        CountVector d{};
        d[at(j)] = g.net;
        for (const int m : mutated(j)) d[at(m)] += g.births * quarter;
        return d;
    };
    for (const std::size_t e : lives) {
        brought[e] = CountVector{};
        const double g = chance[e].value;
        if (!(g > 0)) continue;
        CountVector all{};
        for (int i = 0; i < actives; ++i) {
            const int j = active[at(i)];
            const Group& group = pools[at(j)].groups[at(pools[at(j)].groupof[e])];
            if (group.net == 0 && group.births == 0) continue;
            const CountVector d = change(j, group);
            addscaled(all, d, 1, on());
            // d is 0 outside the counts the pool touches.
            for (const int k : touched(j)) addscaled(jumps[at(k)], d, -g * d[at(k)], touched(j));
        }
        for (const int k : on()) addscaled(jumps[at(k)], all, g * all[at(k)], on());
        for (const int k : on()) brought[e][at(k)] = g * all[at(k)];
    }
    for (int i = 0; i < actives; ++i) {
        const int j = active[at(i)];
        Pool& pool = pools[at(j)];
        const PoolMoments& from = state.pools[at(j)];
        for (CountVector& others : pool.others) {
            for (const int k : on()) others[at(k)] = 0;
        }
        for (const std::size_t e : lives) addscaled(pool.others[at(pool.groupof[e])], brought[e], 1, on());
        for (std::size_t gi = 0; gi < pool.groups.size(); ++gi) {
            const Group& group = pool.groups[gi];
            CountVector& others = pool.others[gi];
            addscaled(others, change(j, group), -group.chance.value, on());
            if (zero(others, on())) continue;
            for (const std::size_t v : from.support) {
                if (from.chance[v] == 0) continue;
                addscaled(pool.lean[at(group.landing[v].index)], others, from.chance[v], on());
                reach(pool, group.landing[v].index);
            }
        }
    }
}

// The new moments from this turn's terms.
void MomentRecursion::Rules::settle(CountMoments& state) {
    for (int i = 0; i < actives; ++i) {
        const int j = active[at(i)];
        Pool& pool = pools[at(j)];
        CountVector sum{};
        for (const std::size_t v : pool.landed) addscaled(sum, pool.lean[v], 1, on());
        // E[(n' - mean') 1(value)]: the leans of all values add up to 0.
        for (const std::size_t v : pool.landed) addscaled(pool.lean[v], sum, -pool.chance[v], on());
        PoolMoments& to = state.pools[at(j)];
        std::swap(to.chance, pool.chance);
        std::swap(to.lean, pool.lean);
        // The old values, now the next turn's to fill, back to 0.
        for (const std::size_t v : to.support) {
            pool.chance[v] = 0;
            pool.lean[v] = CountVector{};
        }
        for (const std::size_t v : pool.landed) pool.reached[v] = 0;
        std::swap(to.support, pool.landed);
        pool.landed.clear();
    }
    for (const int k : on()) {
        for (const int l : on()) {
            state.covariance[at(k)][at(l)] += spreadterm[at(k)][at(l)] + spreadterm[at(l)][at(k)] +
                                              jumps[at(k)][at(l)] - drift[at(k)] * drift[at(l)];
        }
    }
    for (int i = 0; i < actives; ++i) {
        const int k = active[at(i)];
        state.mean[at(k)] += drift[at(k)];
        if (state.mean[at(k)] > 0) continue;
        state.mean[at(k)] = 0;
        for (int l = 0; l < countindices; ++l)
            state.covariance[at(k)][at(l)] = state.covariance[at(l)][at(k)] = 0;
        for (PoolMoments& pool : state.pools) {
            for (CountVector& lean : pool.lean) lean[at(k)] = 0;
        }
    }
}

MomentRecursion::MomentRecursion(const SimulationSettings& settings) {
    validatesettings(settings);
    rules_ = std::make_unique<Rules>(settings);
}

MomentRecursion::~MomentRecursion() = default;

void MomentRecursion::advance(CountMoments& state) {
    Rules& r = *rules_;
    r.drift = {};
    r.actives = 0;
    for (int k = 0; k < r.counts; ++k) {
        if (r.quarter > 0 || state.mean[static_cast<std::size_t>(k)] > 0)
            r.active[static_cast<std::size_t>(r.actives++)] = k;
    }
    // The turn reads these only between active counts.
    for (const int k : r.on()) r.spreadterm[at(k)] = r.jumps[at(k)] = CountVector{};
    r.chances(state);
    for (int i = 0; i < r.actives; ++i) r.ownpool(state, r.active[static_cast<std::size_t>(i)]);
    r.crossterms(state);
    r.settle(state);
}

CountMoments knownstate(const SimulationSettings& settings, const std::array<std::array<int, 4>, 2>& counts,
                        const std::array<std::array<int, 4>, 2>& pools) {
    CountMoments state;
    state.populations = settings.mode == PopulationMode::OnePopulation ? 1 : 2;
    for (int p = 0; p < 2; ++p) {
        for (Strategy s : codeorder) {
            const int k = strategycount * p + slot(s);
            PoolMoments& pool = state.pools[at(k)];
            pool.range = poolrange(s, settings);
            pool.chance.assign(at(pool.range.size()), 0.0);
            pool.lean.assign(at(pool.range.size()), CountVector{});
            if (p >= state.populations) continue;
            const int value = pools[at(p)][at(slot(s))];
            const int index = pool.range.index(value);
            if (index < 0 || index >= pool.range.size() || pool.range.value(index) != value)
                throw std::invalid_argument("pool value " + std::to_string(value) + " outside its range");
            pool.chance[at(index)] = 1;
            pool.support = {at(index)};
            state.mean[at(k)] = counts[at(p)][at(slot(s))];
        }
    }
    return state;
}

CountMoments startmoments(const SimulationSettings& settings) {
    return knownstate(settings, settings.initialcount, {});
}

std::optional<Shares> meanshares(const CountMoments& state, int population) {
    // E[A / B] = a / b - cov(A, B) / b^2 + a var(B) / b^3 for each
    // strategy's count A and the total B of the populations asked for.
    const int firstpop = population < 0 ? 0 : population;
    const int lastpop = population < 0 ? state.populations - 1 : population;
    Shares a{};
    Shares withall{};
    double b = 0;
    double spreadall = 0;
    for (int k = strategycount * firstpop; k < strategycount * (lastpop + 1); ++k) {
        const auto s = static_cast<std::size_t>(k % strategycount);
        b += state.mean[at(k)];
        a[s] += state.mean[at(k)];
        for (int l = strategycount * firstpop; l < strategycount * (lastpop + 1); ++l) {
            spreadall += state.covariance[at(k)][at(l)];
            withall[s] += state.covariance[at(k)][at(l)];
        }
    }
    if (!(b > 0)) return std::nullopt;
    Shares out{};
    for (std::size_t s = 0; s < out.size(); ++s)
        out[s] = a[s] / b - withall[s] / (b * b) + a[s] * spreadall / (b * b * b);
    return out;
}

std::optional<double> meaninverse(const CountMoments& state, int population) {
    const double b = total(state, population);
    if (!(b > 0)) return std::nullopt;
    double spreadall = 0;
    for (int s = 0; s < strategycount; ++s) {
        for (int t = 0; t < strategycount; ++t)
            spreadall +=
                state.covariance[at(strategycount * population + s)][at(strategycount * population + t)];
    }
    return 1 / b + spreadall / (b * b * b);
}

}  // namespace tussle
