// The breeding pass: births, deaths and the mutation draw of every birth.
// Templates over the random source, so a run's source is called directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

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

inline std::int16_t& at(std::array<std::int16_t, strategycount>& a, Strategy s) {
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

// Whether the breeding pass can change anything: when no birth or death test
// would be met, it changes nothing and takes no number, so the run skips it.
// After every pass each pool lies below the reproduction threshold and each
// Hawk and Retaliator pool above the death threshold or at 0. So with a death
// threshold below 0 only a pool that the encounter has just paid can meet a
// test; with a death threshold of 0 a pool at 0 does too, and all four are
// tested at once as 16-bit lanes of one word: lane + (2^15 - R) has its top
// bit set exactly when pool >= R, and (2^15 + D) - lane exactly when pool <= D,
// since pools stay far inside +-2^14.
class PassFilter {
public:
    explicit PassFilter(const SimulationSettings& settings)
        : reproduction_(settings.reproductionthreshold),
          death_{settings.deaththreshold, nodeath, nodeath, settings.deaththreshold},
          everypool_(settings.deaththreshold >= 0),
          birthbias_(lanes(0x8000 - settings.reproductionthreshold)),
          deathbias_(lanes(0x8000 + settings.deaththreshold)) {}

    // `pool` after the encounter, which paid the strategy in `slot`.
    bool met(const Pools& pool, int slot) const {
        if (everypool_) return anymet(pool);
        const int p = pool[static_cast<std::size_t>(slot)];
        return static_cast<int>(p >= reproduction_) |
               static_cast<int>(p <= death_[static_cast<std::size_t>(slot)]);
    }

    bool anymet(const Pools& pool) const {
        const std::uint64_t w = detail::poolword(pool);
        const std::uint64_t births = (((w & ~top) + (birthbias_ & ~top)) ^ ((w ^ birthbias_) & top)) & top;
        const std::uint64_t deaths =
            (((deathbias_ | top) - (w & ~top)) ^ ((deathbias_ ^ ~w) & top)) & top & dyinglanes;
        return (births | deaths) != 0;
    }

private:
    static constexpr int nodeath = -0x8000;  // Doves and Bullies have no death test
    static constexpr std::uint64_t top = detail::lanetop;
    static constexpr std::uint64_t dyinglanes = 0xFFFF00000000FFFFULL;  // Hawk and Retaliator
    static constexpr std::uint64_t lanes(int value) {
        return 0x0001000100010001ULL * (static_cast<std::uint64_t>(value) & 0xFFFFU);
    }

    int reproduction_;
    std::array<int, strategycount> death_;
    bool everypool_;
    std::uint64_t birthbias_;
    std::uint64_t deathbias_;
};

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
