/*
 * Picks the chart by the sweep: with axes, the one gathered over the points; without, the one over
 * the turns, with its title and reference lines, or nothing when none was formed.
 */
#include "batch/chartfiles.h"

namespace tussle::batch {

using namespace experiment;

void writebatchchart(const std::string& file, const Sweep& sweep, long long runs, long long firstrun,
                     std::uint64_t seed, const std::optional<TurnChart>& turns, const SweepChart& chart) {
    if (!sweep.axes.empty()) {
        writesweepchartfile(chart, file);
    } else if (turns) {
        const int every = turns->sampling.every;
        writeturnchart(sweep.base, runs, *turns, charttitle(sweep.base, runs, firstrun, seed, every),
                       chartreferences(sweep.base, turns->strategies, every), file);
    }
}

}  // namespace tussle::batch
