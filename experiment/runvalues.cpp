#include "experiment/runvalues.h"

namespace tussle::experiment {

RunValues runvalues(const RunOutcome& outcome) {
    RunValues values;
    const auto defined = [](const Fraction& q) { return q.defined() ? std::optional(q) : std::nullopt; };
    const SummaryNumbers summary = summarynumbers(outcome);
    for (std::size_t i = 0; i < summary.share.size(); ++i) values[i] = defined(summary.share[i]);
    values[4] = defined(summary.growth1);
    if (summary.growth2) values[5] = defined(*summary.growth2);
    const bool both = outcome.mode == PopulationMode::TwoPopulations;
    for (std::size_t p = 0; p < (both ? 2u : 1u); ++p) {
        const Counts& counts = outcome.final[p];
        values[totalsat + p] = Fraction{total(counts), 1};
        for (std::size_t s = 0; s < counts.size(); ++s)
            values[population1at + 4 * p + s] = defined({counts[s], total(counts)});
    }
    return values;
}

}  // namespace tussle::experiment
