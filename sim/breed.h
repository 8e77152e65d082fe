// The breeding pass: births, deaths and the mutation draw of every birth.
// Templates over the random source, so a run's source is called directly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sim/payoff.h"
#include "sim/population.h"
#include "sim/random.h"
#include "sim/settings.h"

namespace tussle {

// The mutation chance per birth, mutationrate / 100 formed in double and
// rounded to single precision.
inline float mutationchance(const SimulationSettings& settings) {
    return static_cast<float>(settings.mutationrate / 100.0);
}

namespace detail {

template <class Value>
Value& at(std::array<Value, strategycount>& a, Strategy s) {
    return a[static_cast<std::size_t>(slot(s))];
}

template <class Source>
[[gnu::always_inline]] inline void mutate(Counts& count, const SimulationSettings& settings, Source& random) {
    const float x = random.next();
    if (!(x < mutationchance(settings))) [[likely]]
        return;
    const float y = random.next();
    const Strategy mutant = y < 0.25f   ? Strategy::Dove
                            : y < 0.5f  ? Strategy::Hawk
                            : y < 0.75f ? Strategy::Bully
                                        : Strategy::Retaliator;
    ++at(count, mutant);
}

template <class Source>
[[gnu::always_inline]] inline void birthtest(PopulationState& pop, Strategy s,
                                             const SimulationSettings& settings, Source& random) {
    if (at(pop.pool, s) < settings.reproductionthreshold) return;
    ++at(pop.count, s);
    mutate(pop.count, settings, random);
    at(pop.pool, s) = 0;
}

[[gnu::always_inline]] inline void deathtest(PopulationState& pop, Strategy s,
                                             const SimulationSettings& settings) {
    if (at(pop.pool, s) > settings.deaththreshold) return;
    // A strategy without members has nobody to lose: its count stays 0.
    if (at(pop.count, s) > 0) --at(pop.count, s);
    at(pop.pool, s) = 0;
}

}  // namespace detail

// One mutation draw: with the mutation chance, one member of a strategy picked
// by quarters (Dove, Hawk, Bully, Retaliator) joins the population.
template <class Source>
void mutatepop1(Counts& count1, const SimulationSettings& settings, Source& random) {
    detail::mutate(count1, settings, random);
}
template <class Source>
void mutatepop2(Counts& count2, const SimulationSettings& settings, Source& random) {
    detail::mutate(count2, settings, random);
}

// One population: Dove, Bully, Hawk birth, Hawk death, Retaliator birth, Retaliator death.
template <class Source>
[[gnu::always_inline]] inline void breed1pop(PopulationState& pop1, const SimulationSettings& settings,
                                             Source& random) {
    using detail::birthtest, detail::deathtest;
    birthtest(pop1, Strategy::Dove, settings, random);
    birthtest(pop1, Strategy::Bully, settings, random);
    birthtest(pop1, Strategy::Hawk, settings, random);
    deathtest(pop1, Strategy::Hawk, settings);
    birthtest(pop1, Strategy::Retaliator, settings, random);
    deathtest(pop1, Strategy::Retaliator, settings);
}

// Two populations: each test for population 1, then for population 2, in the same order.
template <class Source>
[[gnu::always_inline]] inline void breed2pop(PopulationState& pop1, PopulationState& pop2,
                                             const SimulationSettings& settings, Source& random) {
    using detail::birthtest, detail::deathtest;
    birthtest(pop1, Strategy::Dove, settings, random);
    birthtest(pop2, Strategy::Dove, settings, random);
    birthtest(pop1, Strategy::Bully, settings, random);
    birthtest(pop2, Strategy::Bully, settings, random);
    birthtest(pop1, Strategy::Hawk, settings, random);
    deathtest(pop1, Strategy::Hawk, settings);
    birthtest(pop2, Strategy::Hawk, settings, random);
    deathtest(pop2, Strategy::Hawk, settings);
    birthtest(pop1, Strategy::Retaliator, settings, random);
    deathtest(pop1, Strategy::Retaliator, settings);
    birthtest(pop2, Strategy::Retaliator, settings, random);
    deathtest(pop2, Strategy::Retaliator, settings);
}

}  // namespace tussle
