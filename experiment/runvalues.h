// The values a run ends with, as exact quotients of its final counts: the
// summary's shares and growth figures, the totals and each population's
// shares. The per-run CSV, the statistics and the files read back all take
// them from here.
#pragma once

#include <array>
#include <optional>

#include "sim/run.h"
#include "sim/summary.h"

namespace tussle::experiment {

inline constexpr std::size_t valuecount = 16;

// The columns of the per-run CSV after run and seed, in order.
inline constexpr std::array<const char*, valuecount> valuenames{
    "hawkshare",  "doveshare",  "bullyshare",  "retaliatorshare", "growth1",     "growth2",
    "total1",     "total2",     "hawkshare1",  "doveshare1",      "bullyshare1", "retaliatorshare1",
    "hawkshare2", "doveshare2", "bullyshare2", "retaliatorshare2"};

// Where the totals and the population shares start.
inline constexpr std::size_t totalsat = 6;
inline constexpr std::size_t population1at = 8;
inline constexpr std::size_t population2at = 12;

using RunValues = std::array<std::optional<Fraction>, valuecount>;

// Calls visit(i, value) with each value the run has, i its place in
// valuenames, in that order. None where the window shows nothing: a share or
// growth of a population without members, growth2, total2 and population 2's
// shares in a one-population run. Totals are whole numbers (den 1).
template <class Visit>
void eachrunvalue(const RunOutcome& outcome, Visit&& visit) {
    const auto give = [&](std::size_t i, const Fraction& q) {
        if (q.defined()) visit(i, q);
    };
    const SummaryNumbers summary = summarynumbers(outcome);
    for (std::size_t i = 0; i < summary.share.size(); ++i) give(i, summary.share[i]);
    give(4, summary.growth1);
    if (summary.growth2) give(5, *summary.growth2);
    const std::size_t populations = outcome.mode == PopulationMode::TwoPopulations ? 2 : 1;
    for (std::size_t p = 0; p < populations; ++p) give(totalsat + p, {total(outcome.final[p]), 1});
    for (std::size_t p = 0; p < populations; ++p) {
        const Counts& counts = outcome.final[p];
        for (std::size_t s = 0; s < counts.size(); ++s)
            give(population1at + 4 * p + s, {counts[s], total(counts)});
    }
}

// The same values at their places, empty where there is none.
RunValues runvalues(const RunOutcome& outcome);

}  // namespace tussle::experiment
