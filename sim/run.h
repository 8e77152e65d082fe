// A whole run: settings in, numbers out, through the one turn loop. The texts
// of the results table and the summary are formed from these numbers in
// sim/resultstext.h.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "sim/breed.h"
#include "sim/lanepass.h"
#include "sim/lanes.h"
#include "sim/payoff.h"
#include "sim/payoffrules.h"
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
// population 2). An observer that declares `static constexpr bool
// changesonly = true` is called only after the turns whose breeding pass met
// a test, the only turns at which counts change, and not after the three in
// four that change none. Source is a RandomSource or a class with the same
// two members; with a concrete class the loop calls it directly.
template <class Source, class Observer>
RunOutcome runturns(const SimulationSettings& settings, Source& random, Observer&& observe);

// Whether every count of a run with these settings stays within NarrowCounts'
// 16-bit lanes at every turn: a population's members, at most its start plus
// the most a turn can add (mostbornaturn) at each turn, stay below 2^15.
// Otherwise the run holds its counts in WideCounts.
constexpr bool narrowcountsfit(const SimulationSettings& settings) {
    const long long added = static_cast<long long>(mostbornaturn) * settings.turns;
    for (const auto& population : settings.initialcount) {
        long long start = 0;
        for (const int c : population) start += c;
        if (start + added > 0x7FFF) return false;
    }
    return true;
}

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

// What a run's turns read and never change.
struct TurnRules {
    explicit TurnRules(const SimulationSettings& settings)
        : two(settings.mode == PopulationMode::TwoPopulations),
          payoffs(payofflanes(settings.mode, rowpayoffs(settings))),
          pass1(settings, 1),
          pass2(settings, 2),
          mutantbelow(detail::gridabove(mutationchance(settings))) {}
    bool two;
    PayoffLaneTable payoffs;
    LanePass pass1;
    LanePass pass2;
    std::uint32_t mutantbelow;  // a mutation draw's k below this brings a mutant; 0: none can
};

// A source whose numbers can be read, as their k (a number is k / 2^24),
// before they are taken.
template <class Source>
concept Lookahead = requires(Source& random, const Source& seen, int n) {
    { seen.aheadgrid(n) } -> std::same_as<std::uint32_t>;
    random.skip(n);
};

// The shares a source's draws compare with: on the grid where it hands out k.
template <class Source>
using SharesFor = std::conditional_t<Lookahead<Source>, GridShares, DrawShares>;

// An observer that needs only the turns at which counts may have changed.
template <class Observer>
concept ChangesOnly = requires {
    requires std::remove_cvref_t<Observer>::changesonly;
};

// What a turn hands to the next: both populations, and the shares their draws
// compare with, which only the breeding pass changes. CountLanes holds the
// counts: NarrowCounts or WideCounts (sim/lanes.h). The populations are only
// taken at fixed places, so the compiler keeps them in registers; the shares
// live in memory the caller holds, since a pass forms those of the population
// it changed at a place chosen without a branch.
template <class Shares, class CountLanes>
struct TurnState {
    TurnState(const PopulationState& pop1, const PopulationState& pop2, const TurnRules& rules,
              std::array<Shares, 2>& sharesplace)
        : pop{tolanes<CountLanes>(pop1), tolanes<CountLanes>(pop2)}, shares(sharesplace) {
        follow(rules);
    }
    // After a breeding pass that may have changed population 1, 2 or both.
    // Always inlined: about one turn in four has a birth or a death, and a
    // call there costs as much as the shares it forms.
    [[gnu::always_inline]] void follow(const TurnRules& rules, bool changed1 = true, bool changed2 = true) {
        // Mostly one population changed, either as likely: its shares are
        // formed without a branch on which. The two are summed, since a branch
        // on either alone would be a guess.
        if (static_cast<int>(changed1) + static_cast<int>(changed2) == 2) [[unlikely]] {
            shares[0] = sharesof(pop[0].count);
            shares[1] = sharesof(pop[1].count);
        } else {
            const CountLanes changed = changed1 ? pop[0].count : pop[1].count;
            shares[changed1 ? 0 : 1] = sharesof(changed);
        }
        drawable = pop[0].count.any() && (!rules.two || pop[1].count.any());
    }

    std::array<PopulationLanes<CountLanes>, 2> pop;
    std::array<Shares, 2>& shares;
    bool drawable = false;  // both contestants' populations have members

private:
    [[gnu::always_inline]] static Shares sharesof(const CountLanes& count) {
        if constexpr (std::is_same_v<Shares, GridShares>) {
            return gridshares(count.counts());
        } else {
            return drawshares(count.counts());
        }
    }
};

// Whether no birth of the pass brings a mutant, read ahead: each birth's
// mutation draw takes one number, and two only when it brings one. At
// mutation chance 0 no draw can bring one, and none is read.
template <class Source>
[[gnu::always_inline]] inline bool withoutmutants(const Source& random, int births,
                                                  std::uint32_t mutantbelow) {
    if constexpr (Lookahead<Source>) {
        if (mutantbelow == 0) return true;
        // Most passes have one birth or two: both numbers are read without a
        // branch on their count, which no predictor guesses well.
        const bool mutant = (random.aheadgrid(0) < mutantbelow && births > 0) |
                            (random.aheadgrid(1) < mutantbelow && births > 1);
        if (mutant || births <= 2) return !mutant;
        for (int i = 2; i < births; ++i) {
            if (random.aheadgrid(i) < mutantbelow) return false;
        }
        return true;
    } else {
        return false;
    }
}

// The encounter of the two draws, row then column (encounter() in
// sim/lanes.h), taking two numbers. A source read ahead reads both from the
// state the turn's re-seed left and then steps past them at once, so the next
// re-seed waits on one step, not on two in a row.
template <class Source>
[[gnu::always_inline]] inline std::size_t drawnencounter(const SharesFor<Source>& row,
                                                         const SharesFor<Source>& column, Source& random) {
    // Through unsigned, which widens to an index without an instruction.
    const auto slot = [](int drawn) { return static_cast<std::size_t>(static_cast<unsigned>(drawn)); };
    if constexpr (Lookahead<Source>) {
        const std::size_t drawn =
            encounter(slot(drawslot(row, random.aheadgrid(0))), slot(drawslot(column, random.aheadgrid(1))));
        random.skip(2);
        return drawn;
    } else {
        const std::size_t first = slot(drawslot(row, random.next()));
        return encounter(first, slot(drawslot(column, random.next())));
    }
}

// The pass as the rules state it, for a pass with a mutant, or whenever the
// source cannot be read ahead.
template <class CountLanes, class Source>
[[gnu::always_inline]] inline void exactpass(TurnState<SharesFor<Source>, CountLanes>& state,
                                             const TurnRules& rules, const SimulationSettings& settings,
                                             Source& random) {
    PopulationState pop1 = tostate(state.pop[0]);
    PopulationState pop2 = tostate(state.pop[1]);
    if (rules.two) {
        breed2pop(pop1, pop2, settings, random);
    } else {
        breed1pop(pop1, settings, random);
    }
    state.pop = {tolanes<CountLanes>(pop1), tolanes<CountLanes>(pop2)};
}

// One turn: re-seed, the encounter (none while a contestant's population is
// empty), the breeding pass. Whether the pass met a test: the counts are
// those of the turn before otherwise.
template <class CountLanes, class Source>
[[gnu::always_inline]] inline bool turn(TurnState<SharesFor<Source>, CountLanes>& state,
                                        const TurnRules& rules, const SimulationSettings& settings,
                                        Source& random) {
    random.reseed();
    PopulationLanes<CountLanes>& pop1 = state.pop[0];
    PopulationLanes<CountLanes>& pop2 = state.pop[1];
    if (state.drawable) [[likely]] {
        const std::size_t met = drawnencounter(state.shares[0], state.shares[rules.two ? 1 : 0], random);
        pop1.pool += rules.payoffs.pop1[met];
        pop2.pool += rules.payoffs.pop2[met];
    }
    const std::uint64_t born1 = rules.pass1.births(pop1.pool);
    const std::uint64_t born2 = rules.pass2.births(pop2.pool);
    const std::uint64_t low1 = rules.pass1.lows(pop1.pool);
    const std::uint64_t low2 = rules.pass2.lows(pop2.pool);
    // Most turns meet no test: the pass changes nothing and takes no number.
    if ((born1 | born2 | low1 | low2) == 0) [[likely]]
        return false;
    const int births = lanecount(born1, born2);
    if (births == 0 || withoutmutants(random, births, rules.mutantbelow)) {
        rules.pass1.apply(pop1, born1, low1);
        rules.pass2.apply(pop2, born2, low2);
        if constexpr (Lookahead<Source>) random.skip(births);  // the mutation draws' numbers
        state.follow(rules, (born1 | low1) != 0, (born2 | low2) != 0);
    } else {
        exactpass(state, rules, settings, random);
        state.follow(rules);
    }
    return true;
}

}  // namespace detail

// One turn on its own. Population 2 takes part only in two-population mode.
template <class Source>
void playturn(PopulationState& pop1, PopulationState& pop2, const SimulationSettings& settings,
              Source& random) {
    const detail::TurnRules rules(settings);
    std::array<detail::SharesFor<Source>, 2> shares;
    detail::TurnState<detail::SharesFor<Source>, WideCounts> state(pop1, pop2, rules, shares);
    detail::turn(state, rules, settings, random);
    pop1 = tostate(state.pop[0]);
    pop2 = tostate(state.pop[1]);
}

namespace detail {

template <class CountLanes, class Source, class Observer>
[[gnu::always_inline]] inline RunOutcome turnloop(const SimulationSettings& settings, Source& random,
                                                  Observer& observe) {
    // A copy of its own, so the loop need not read the settings again after
    // each call it cannot see into.
    const SimulationSettings s = settings;
    random.reseed();
    const TurnRules rules(s);
    std::array<SharesFor<Source>, 2> shares;
    TurnState<SharesFor<Source>, CountLanes> state(startpopulation(s, 1), startpopulation(s, 2), rules,
                                                   shares);
    for (int turn = 1; turn <= s.turns; ++turn) {
        const bool met = detail::turn(state, rules, s, random);
        if constexpr (ChangesOnly<Observer>) {
            if (!met) continue;
        }
        if constexpr (std::is_invocable_v<Observer&, int, const PopulationState&, const PopulationState&>) {
            observe(turn, tostate(state.pop[0]), tostate(state.pop[1]));
        } else {
            observe(turn, countsof(state.pop[0]), countsof(state.pop[1]));
        }
    }
    return {
        s.mode, {initialtotal(s, 1), initialtotal(s, 2)}, {countsof(state.pop[0]), countsof(state.pop[1])}};
}

}  // namespace detail

namespace detail {

// The turns with the counts held in CountLanes, for settings already checked.
template <class CountLanes, class Source, class Observer>
[[gnu::always_inline]] inline RunOutcome runturnsin(const SimulationSettings& settings, Source& random,
                                                    Observer& observe) {
    if constexpr (std::is_final_v<Source> && std::is_copy_assignable_v<Source>) {
        // The generator's state lives in registers for the run: a local copy
        // whose address no call the loop cannot see into could know.
        Source local = random;
        const RunOutcome outcome = turnloop<CountLanes>(settings, local, observe);
        random = std::move(local);
        return outcome;
    } else {
        return turnloop<CountLanes>(settings, random, observe);
    }
}

// Each loop in a function of its own, so that the code of the narrow one,
// which nearly every run takes, stays as it would be alone.
template <class CountLanes, class Source, class Observer>
[[gnu::noinline]] RunOutcome turnsin(const SimulationSettings& settings, Source& random, Observer& observe) {
    return runturnsin<CountLanes>(settings, random, observe);
}

}  // namespace detail

template <class Source, class Observer>
RunOutcome runturns(const SimulationSettings& settings, Source& random, Observer&& observe) {
    validatesettings(settings);
    // Both hold every count exactly; the narrow lanes are the faster.
    if (narrowcountsfit(settings)) return detail::turnsin<NarrowCounts>(settings, random, observe);
    return detail::turnsin<WideCounts>(settings, random, observe);
}

}  // namespace tussle
