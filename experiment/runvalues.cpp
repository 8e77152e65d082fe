#include "experiment/runvalues.h"

namespace tussle::experiment {

RunValues runvalues(const RunOutcome& outcome) {
    RunValues values;
    // Each value is made in its place: an optional formed apart and copied in
    // is written in pieces and read back whole, which stalls every copy.
    const auto set = [&](std::size_t i, const Fraction& q) {
        if (q.defined()) values[i].emplace(q);
    };
    const SummaryNumbers summary = summarynumbers(outcome);
    for (std::size_t i = 0; i < summary.share.size(); ++i) set(i, summary.share[i]);
    set(4, summary.growth1);
    if (summary.growth2) set(5, *summary.growth2);
    const bool both = outcome.mode == PopulationMode::TwoPopulations;
    for (std::size_t p = 0; p < (both ? 2u : 1u); ++p) {
        const Counts& counts = outcome.final[p];
        set(totalsat + p, {total(counts), 1});
        for (std::size_t s = 0; s < counts.size(); ++s)
            set(population1at + 4 * p + s, {counts[s], total(counts)});
    }
    return values;
}

}  // namespace tussle::experiment
