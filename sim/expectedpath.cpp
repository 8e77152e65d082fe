/*
 * Computes the expected counts and shares after each turn without drawing random numbers, and
 * answers questions about them. firstorderpath follows the chances of each pool's values and lets
 * strategies meet at the shares of the expected counts; expectedpath steps a MomentRecursion and
 * can keep only some of the turns. Both fill an ExpectedPath, whose recorded, turnat and position
 * translate between turns and stored entries for the readers at the end. A mean that doesn't exist
 * is stored as NaN and handed out as an empty optional.
 */
#include "sim/expectedpath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "sim/breed.h"
#include "sim/momentpath.h"
#include "sim/payoffrules.h"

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

    // Columns are found by the change alone, so a distribution must be used with the same settings
    // throughout. The returned reference holds only until a new change is met, since push_back may
    // move the columns.
    const std::vector<Landing>& landingsof(int change, const SimulationSettings& settings) {
        for (std::size_t k = 0; k < changes.size(); ++k) {
            if (changes[k] == change) return landings[k];
        }
        std::vector<Landing> column;
        for (int i = 0; i < range.size(); ++i) {
            // The sum may lie outside the range; it is the settled value that is looked up in it.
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

// Moves the pool's chances on by one turn and returns the expected births and deaths of that turn.
// The strategy's count plays no part here.
Outcome advance(PoolDistribution& pool, const PoolMoves& moves, const SimulationSettings& settings) {
    Outcome out;
    // After the swap of the turn before, next still holds older chances, and spread only adds to
    // it.
    std::fill(pool.next.begin(), pool.next.end(), 0.0);
    const auto spread = [&](const std::vector<Landing>& column, double chance) {
        if (chance <= 0) return;
        for (std::size_t i = 0; i < column.size(); ++i) {
            // A value held with chance 0.5 and a move of chance 0.2 put 0.1 on the landing, and
            // the same 0.1 on the births or deaths if the landing is one. Several values can land
            // on one index, hence the sum.
            const double c = pool.chance[i] * chance;
            if (c == 0) continue;
            const Landing& l = column[i];
            if (l.birth) out.births += c;
            if (l.death) out.deaths += c;
            pool.next[static_cast<std::size_t>(l.index)] += c;
        }
    };
    // The chance left over by the moves is that of no change. Such a pool still goes through the
    // settling step, as in a turn without encounters.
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

// Divides by the total without a check, so the caller must make sure that it is above 0.
Shares sharesof(const std::array<double, strategycount>& count) {
    const double all = sum(count);
    Shares x{};
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = count[i] / all;
    return x;
}

// Written as a negation so that a NaN denominator is refused along with zero and negative ones.
std::optional<double> quotient(double num, double den) {
    if (!(den > 0)) return std::nullopt;
    return num / den;
}

constexpr double none = std::numeric_limits<double>::quiet_NaN();

std::optional<double> defined(double x) {
    if (std::isnan(x)) return std::nullopt;
    return x;
}

// The shares of the first-order counts: their quotients.
std::array<Shares, 3> quotients(const ExpectedCounts& n, PopulationMode mode) {
    // Elements 0 and 1 are the populations and 2 is both together, formed from summed counts and
    // not as the mean of the two shares. With one population, element 1 is NaN and element 2
    // equals element 0.
    std::array<Shares, 3> out{};
    const bool both = mode == PopulationMode::TwoPopulations;
    for (std::size_t i = 0; i < strategycount; ++i) {
        out[0][i] = quotient(n[0][i], sum(n[0])).value_or(none);
        out[1][i] = both ? quotient(n[1][i], sum(n[1])).value_or(none) : none;
        out[2][i] =
            quotient(n[0][i] + (both ? n[1][i] : 0.0), sum(n[0]) + (both ? sum(n[1]) : 0.0)).value_or(none);
    }
    return out;
}

}  // namespace

ExpectedPath firstorderpath(const SimulationSettings& settings) {
    validatesettings(settings);
    const PopulationMode mode = settings.mode;
    const int populations = mode == PopulationMode::OnePopulation ? 1 : 2;
    const double mutation = mutationchance(settings);
    const PayoffMatrix payoffs = rowpayoffs(settings);

    ExpectedPath path;
    path.mode = mode;
    path.last = settings.turns;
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
            // next gets the same length as chance, which the swap in advance relies on. All of the
            // chance then starts at a pool of 0.
            pool.next = pool.chance;
            pool.chance[static_cast<std::size_t>(pool.range.index(0))] = 1.0;
        }
    }
    path.counts.push_back(n);

    for (int turn = 1; turn <= settings.turns; ++turn) {
        // Shares are taken for both populations before either is changed, so the second meets the
        // first as it stood at the start of the turn. One empty population is enough to stop the
        // encounters of both.
        bool encounter = true;
        std::array<Shares, 2> x{};
        for (int p = 0; p < populations; ++p) {
            const auto& count = n[static_cast<std::size_t>(p)];
            encounter = encounter && sum(count) > 0;
            if (sum(count) > 0) x[static_cast<std::size_t>(p)] = sharesof(count);
        }
        for (int p = 0; p < populations; ++p) {
            const auto pi = static_cast<std::size_t>(p);
            // With one population the strategies meet their own kind, x[0]; with two, population 0
            // meets x[1] and population 1 meets x[0].
            const Shares& opponents = x[mode == PopulationMode::OnePopulation ? 0 : 1 - pi];
            std::array<Outcome, strategycount> outcome{};
            double births = 0;
            for (Strategy s : codeorder) {
                const auto i = static_cast<std::size_t>(slot(s));
                const PoolMoves moves =
                    encounter ? turnmoves(s, x[pi][i], opponents, mode, payoffs) : PoolMoves{};
                outcome[i] = advance(pools[pi][i], moves, settings);
                births += outcome[i].births;
            }
            // Mutants fall on the strategies in equal parts: a mutation chance of 0.02 and 4
            // expected births add 0.08 / 4 = 0.02 to each of the four.
            const double mutants = mutation * births / strategycount;
            for (std::size_t i = 0; i < strategycount; ++i) {
                // advance counts deaths without knowing the count, so they can exceed the members
                // left; the count then stops at 0.
                n[pi][i] = std::max(0.0, n[pi][i] + outcome[i].births - outcome[i].deaths + mutants);
            }
        }
        path.counts.push_back(n);
    }
    for (const ExpectedCounts& c : path.counts) path.shares.push_back(quotients(c, mode));
    // This is one over the expected total, whereas expectedpath stores the mean of the inverse
    // itself. An unused second population sums to 0 and gives NaN.
    for (std::size_t p = 0; p < 2; ++p) path.lastinverse[p] = quotient(1, sum(n[p])).value_or(none);
    return path;
}

ExpectedPath expectedpath(const SimulationSettings& settings, int every) {
    if (every < 0) throw std::invalid_argument("an expected path keeps every K-th turn for K >= 0");
    MomentRecursion recursion(settings);
    const auto turnof = [](const CountMoments& m) {
        ExpectedCounts n{};
        std::array<Shares, 3> x{};
        for (std::size_t p = 0; p < 2; ++p) {
            // The means lie in one flat row, population after population: slot 2 of the second
            // population is at 4 + 2 = 6.
            for (std::size_t i = 0; i < strategycount; ++i) n[p][i] = m.mean[strategycount * p + i];
        }
        const Shares nothing{none, none, none, none};
        x[0] = meanshares(m, 0).value_or(nothing);
        x[1] = m.populations == 2 ? meanshares(m, 1).value_or(nothing) : nothing;
        // One population is all there is of both.
        x[2] = m.populations == 2 ? meanshares(m, -1).value_or(nothing) : x[0];
        return std::pair{n, x};
    };
    ExpectedPath path;
    path.mode = settings.mode;
    path.every = every;
    path.last = settings.turns;
    // Room for turn 0, the multiples of every and a last turn that isn't one: 10 turns with every
    // at 4 keep 0, 4, 8 and 10, and 10 / 4 + 2 = 4. The test keeps lastturnonly out of the
    // division.
    const std::size_t kept = every == lastturnonly ? 1 : static_cast<std::size_t>(settings.turns / every) + 2;
    path.counts.reserve(kept);
    path.shares.reserve(kept);
    CountMoments state = startmoments(settings);
    for (int turn = 0; turn <= settings.turns; ++turn) {
        // The recursion goes through every turn, kept or not, because each state is made from the
        // one before. Turn 0 is the start state itself.
        if (turn > 0) recursion.advance(state);
        if (!path.recorded(turn)) continue;
        auto [n, x] = turnof(state);
        path.counts.push_back(n);
        path.shares.push_back(x);
    }
    for (int p = 0; p < state.populations; ++p)
        path.lastinverse[static_cast<std::size_t>(p)] = meaninverse(state, p).value_or(none);
    if (state.populations == 1) path.lastinverse[1] = none;
    return path;
}

bool ExpectedPath::recorded(int turn) const {
    if (turn == last) return true;
    // The test for lastturnonly must come first, as it ends the expression before the remainder is
    // taken.
    return every != lastturnonly && turn >= 0 && turn < last && turn % every == 0;
}

int ExpectedPath::turnat(std::size_t i) const {
    if (every == lastturnonly) return last;
    // The product is formed in long long so that a large position can't overflow int. Position 3
    // with every at 4 and 10 turns gives min(12, 10) = 10.
    return static_cast<int>(std::min(static_cast<long long>(i) * every, static_cast<long long>(last)));
}

std::size_t ExpectedPath::position(int turn) const {
    if (!recorded(turn)) {
        const std::string lastturn = std::to_string(last);
        const std::string k = std::to_string(every);
        throw std::out_of_range(
            "turn " + std::to_string(turn) + " is not kept in this expected path, which keeps " +
            (every == lastturnonly ? "turn " + lastturn + " alone"
                                   : "turns 0, " + k + ", 2 x " + k + ", ... and " + lastturn));
    }
    // The last turn is looked up from the end because it need not be a multiple: with 10 turns and
    // every at 4, 10 / 4 = 2 would find turn 8.
    return turn == last ? counts.size() - 1 : static_cast<std::size_t>(turn / every);
}

std::optional<double> expectedshare(const ExpectedPath& path, int turn, Strategy s) {
    return defined(path.shares.at(path.position(turn))[2][static_cast<std::size_t>(slot(s))]);
}

std::optional<double> expectedshare(const ExpectedPath& path, int turn, int population, Strategy s) {
    const auto& x = path.shares.at(path.position(turn)).at(static_cast<std::size_t>(population - 1));
    return defined(x[static_cast<std::size_t>(slot(s))]);
}

// Populations count from 1. A population of 0 wraps to the largest size_t, which at() refuses with
// std::out_of_range.
double expectedtotal(const ExpectedPath& path, int turn, int population) {
    return sum(path.counts.at(path.position(turn)).at(static_cast<std::size_t>(population - 1)));
}

std::array<std::optional<double>, 8> expectedsummary(const ExpectedPath& path,
                                                     const SimulationSettings& settings) {
    // Slots 0 to 3 are the final shares over both populations, 4 and 5 the growth and 6 and 7 the
    // final totals of populations 1 and 2. With one population, 5 and 7 stay empty.
    std::array<std::optional<double>, 8> out{};
    const int last = path.turns();
    for (Strategy s : codeorder) out[static_cast<std::size_t>(slot(s))] = expectedshare(path, last, s);
    const ExpectedCounts& n = path.counts.back();
    // (final - initial) / final, with the mean of 1 / final.
    const auto growth = [&](int population) -> std::optional<double> {
        const auto inverse = defined(path.lastinverse[static_cast<std::size_t>(population - 1)]);
        if (!inverse) return std::nullopt;
        // The mean of (final - initial) / final is 1 - initial * mean(1 / final). From 100 members
        // and a mean inverse of 0.005 this gives 1 - 0.5 = 0.5.
        return 1 - initialtotal(settings, population) * *inverse;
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
