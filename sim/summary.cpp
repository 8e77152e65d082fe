/*
 * Turns a run's final counts into exact fractions, leaving rounding and text to others. The second
 * population enters the shares and gets a growth figure only in a two-population run.
 */
#include "sim/summary.h"

namespace tussle {

namespace {

// Growth is measured against the final total.
Fraction growth(const Counts& final, int initial) {
    // From 100 members to 150 gives 50/150, not 50/100; a population that ends empty gives a zero
    // denominator.
    const long long end = total(final);
    return {end - initial, end};
}

}  // namespace

SummaryNumbers summarynumbers(const RunOutcome& outcome) {
    const bool both = outcome.mode == PopulationMode::TwoPopulations;
    SummaryNumbers n;
    const long long all = total(outcome.final[0]) + (both ? total(outcome.final[1]) : 0);
    for (std::size_t s = 0; s < n.share.size(); ++s) {
        n.share[s] = {outcome.final[0][s] + (both ? outcome.final[1][s] : 0), all};
    }
    n.growth1 = growth(outcome.final[0], outcome.initialtotal[0]);
    if (both) n.growth2 = growth(outcome.final[1], outcome.initialtotal[1]);
    return n;
}

}  // namespace tussle
