// A whole run: settings in, numbers out, through the one turn loop. The texts
// of the results table and the summary are formed from these numbers in
// sim/resultstext.h.
#pragma once

#include <array>
#include <type_traits>
#include <utility>

#include "sim/breed.h"
#include "sim/payoff.h"
#include "sim/population.h"
#include "sim/random.h"
#include "sim/results.h"
#include "sim/settings.h"

namespace tussle {

struct RunResult {
    ResultsTable table;
    RunSummary summary;
};

// The numbers a run ends with: enough to form its summary.
struct RunOutcome {
    PopulationMode mode = PopulationMode::OnePopulation;
    std::array<int, 2> initialtotal{};  // per population, from the settings
    std::array<Counts, 2> final{};      // counts after the last turn; population 2 keeps its
                                        // initial counts in a one-population run
};

// The one turn loop. Validates the settings, re-seeds `random`, starts both
// populations and plays every turn; after turn t it calls
// observe(t, counts of population 1, counts of population 2), or, for an
// observer that takes them, observe(t, state of population 1, state of
// population 2). Source is a RandomSource or a class with the same two
// members; with a concrete class the loop calls it directly.
template <class Source, class Observer>
RunOutcome runturns(const SimulationSettings& settings, Source& random, Observer&& observe);

// The same without a per-turn record.
template <class Source>
RunOutcome runturns(const SimulationSettings& settings, Source& random) {
    return runturns(settings, random, [](int, const Counts&, const Counts&) {});
}

// The run with its table and summary texts, on the caller's thread, with a
// random source re-seeded from the clock. Throws std::invalid_argument, before
// the first turn, for settings outside their allowed values.
RunResult runsimulation(const SimulationSettings& settings);
RunResult runsimulation(const SimulationSettings& settings, RandomSource& random);

namespace detail {

// The draw shares of both populations, kept to their counts: only the
// breeding pass changes counts, so they are looked at again only after one.
struct DrawState {
    DrawShares shares1;
    DrawShares shares2;
    explicit DrawState(const PopulationState& pop1, const PopulationState& pop2)
        : shares1(drawshares(pop1.count)), shares2(drawshares(pop2.count)) {}
    static void follow(DrawShares& shares, const Counts& before, const Counts& after) {
        if (!samecounts(before, after)) shares = drawshares(after);
    }
};

// One turn: re-seed, the encounter (none while a contestant's population is
// empty), the breeding pass.
template <class Source>
[[gnu::always_inline]] inline void turn(PopulationState& pop1, PopulationState& pop2,
                                        const SimulationSettings& settings, const PassFilter& pass,
                                        Source& random, DrawState& draws) {
    random.reseed();
    const Counts before1 = pop1.count;
    if (settings.mode == PopulationMode::TwoPopulations) {
        bool met = false;
        if (draws.shares1.members && draws.shares2.members) [[likely]] {
            const int row = drawslot(draws.shares1, random.next());
            const int column = drawslot(draws.shares2, random.next());
            play2slots(row, column, pop1.pool, pop2.pool);
            met = pass.met(pop1.pool, row) | pass.met(pop2.pool, column);
        } else {
            met = pass.anymet(pop1.pool) || pass.anymet(pop2.pool);
        }
        if (met) {
            const Counts before2 = pop2.count;
            breed2pop(pop1, pop2, settings, random);
            DrawState::follow(draws.shares1, before1, pop1.count);
            DrawState::follow(draws.shares2, before2, pop2.count);
        }
    } else {
        bool met = false;
        if (draws.shares1.members) [[likely]] {
            const int first = drawslot(draws.shares1, random.next());
            const int second = drawslot(draws.shares1, random.next());
            play1slots(first, second, pop1.pool);
            met = pass.met(pop1.pool, first) | pass.met(pop1.pool, second);
        } else {
            met = pass.anymet(pop1.pool);
        }
        if (met) {
            breed1pop(pop1, settings, random);
            DrawState::follow(draws.shares1, before1, pop1.count);
        }
    }
}

}  // namespace detail

// One turn on its own. Population 2 takes part only in two-population mode.
template <class Source>
void playturn(PopulationState& pop1, PopulationState& pop2, const SimulationSettings& settings,
              Source& random) {
    detail::DrawState draws(pop1, pop2);
    detail::turn(pop1, pop2, settings, PassFilter(settings), random, draws);
}

namespace detail {

template <class Source, class Observer>
[[gnu::always_inline]] inline RunOutcome turnloop(const SimulationSettings& settings, Source& random,
                                                  Observer& observe) {
    // A copy of its own, so the loop need not read the settings again after
    // each call it cannot see into.
    const SimulationSettings s = settings;
    random.reseed();
    PopulationState pop1 = startpopulation(s, 1);
    PopulationState pop2 = startpopulation(s, 2);
    const PassFilter pass(s);
    DrawState draws(pop1, pop2);
    for (int turn = 1; turn <= s.turns; ++turn) {
        detail::turn(pop1, pop2, s, pass, random, draws);
        if constexpr (std::is_invocable_v<Observer&, int, const PopulationState&, const PopulationState&>) {
            observe(turn, std::as_const(pop1), std::as_const(pop2));
        } else {
            observe(turn, std::as_const(pop1.count), std::as_const(pop2.count));
        }
    }
    return {s.mode, {initialtotal(s, 1), initialtotal(s, 2)}, {pop1.count, pop2.count}};
}

}  // namespace detail

template <class Source, class Observer>
RunOutcome runturns(const SimulationSettings& settings, Source& random, Observer&& observe) {
    validatesettings(settings);
    if constexpr (std::is_final_v<Source> && std::is_copy_assignable_v<Source>) {
        // The generator's state lives in registers for the run: a local copy
        // whose address no call the loop cannot see into could know.
        Source local = random;
        const RunOutcome outcome = detail::turnloop(settings, local, observe);
        random = std::move(local);
        return outcome;
    } else {
        return detail::turnloop(settings, random, observe);
    }
}

}  // namespace tussle
