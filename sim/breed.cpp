/*
 * Applies births, deaths and mutations to a population's counts once its pools have changed. A
 * strategy's pool is tested against the two thresholds; a test that passes moves the count by one
 * and sets the pool back to 0. Each birth also makes a mutation draw from the shared random
 * source, so the order of the tests fixes which draw belongs to which birth, and changing it
 * changes the run a seed gives.
 */
#include "sim/breed.h"

namespace tussle {

namespace {

using Mutation = void (*)(Counts&, const SimulationSettings&, RandomSource&);

std::int16_t& at(std::array<std::int16_t, strategycount>& a, Strategy s) {
    return a[static_cast<std::size_t>(slot(s))];
}

void mutate(Counts& count, const SimulationSettings& settings, RandomSource& random) {
    // The second number is drawn only when the first gives a mutation, so a birth uses one or two
    // draws. A y of 0.6, for example, picks Bully.
    const float x = random.next();
    if (!(x < mutationchance(settings))) return;
    const float y = random.next();
    const Strategy mutant = y < 0.25f   ? Strategy::Dove
                            : y < 0.5f  ? Strategy::Hawk
                            : y < 0.75f ? Strategy::Bully
                                        : Strategy::Retaliator;
    ++at(count, mutant);
}

void birthtest(PopulationState& pop, Strategy s, const SimulationSettings& settings, RandomSource& random,
               Mutation mutation) {
    // Reaching the threshold is enough. After a birth the pool is 0, so a death test that follows
    // sees 0 and not the value that gave the birth.
    if (at(pop.pool, s) < settings.reproductionthreshold) return;
    ++at(pop.count, s);
    mutation(pop.count, settings, random);
    at(pop.pool, s) = 0;
}

void deathtest(PopulationState& pop, Strategy s, const SimulationSettings& settings) {
    if (at(pop.pool, s) > settings.deaththreshold) return;
    // A strategy without members has nobody to lose: its count stays 0.
    if (at(pop.count, s) > 0) --at(pop.count, s);
    at(pop.pool, s) = 0;
}

}  // namespace

float mutationchance(const SimulationSettings& settings) {
    return static_cast<float>(settings.mutationrate / 100.0);
}

void mutatepop1(Counts& count1, const SimulationSettings& settings, RandomSource& random) {
    mutate(count1, settings, random);
}

void mutatepop2(Counts& count2, const SimulationSettings& settings, RandomSource& random) {
    mutate(count2, settings, random);
}

// Mutants join the counts at once. If Hawk has no members and Dove's birth adds one, a Hawk death
// later in the same pass can take it away again. The mutant leaves its strategy's pool as it was.
void breed1pop(PopulationState& pop1, const SimulationSettings& settings, RandomSource& random) {
    birthtest(pop1, Strategy::Dove, settings, random, mutatepop1);
    birthtest(pop1, Strategy::Bully, settings, random, mutatepop1);
    birthtest(pop1, Strategy::Hawk, settings, random, mutatepop1);
    deathtest(pop1, Strategy::Hawk, settings);
    birthtest(pop1, Strategy::Retaliator, settings, random, mutatepop1);
    deathtest(pop1, Strategy::Retaliator, settings);
}

void breed2pop(PopulationState& pop1, PopulationState& pop2, const SimulationSettings& settings,
               RandomSource& random) {
    birthtest(pop1, Strategy::Dove, settings, random, mutatepop1);
    birthtest(pop2, Strategy::Dove, settings, random, mutatepop2);
    birthtest(pop1, Strategy::Bully, settings, random, mutatepop1);
    birthtest(pop2, Strategy::Bully, settings, random, mutatepop2);
    birthtest(pop1, Strategy::Hawk, settings, random, mutatepop1);
    deathtest(pop1, Strategy::Hawk, settings);
    birthtest(pop2, Strategy::Hawk, settings, random, mutatepop2);
    deathtest(pop2, Strategy::Hawk, settings);
    birthtest(pop1, Strategy::Retaliator, settings, random, mutatepop1);
    deathtest(pop1, Strategy::Retaliator, settings);
    birthtest(pop2, Strategy::Retaliator, settings, random, mutatepop2);
    deathtest(pop2, Strategy::Retaliator, settings);
}

}  // namespace tussle
