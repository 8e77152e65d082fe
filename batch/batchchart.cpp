#include "batch/chartfiles.h"

namespace tussle::batch {

using namespace experiment;

void writebatchchart(const std::string& file, const Sweep& sweep, long long runs, long long firstrun,
                     std::uint64_t seed, const std::optional<ShareBands>& bands, const SweepChart& chart) {
    if (!sweep.axes.empty()) {
        writesweepchartfile(chart, file);
    } else if (bands) {
        writeturnchart(sweep.base, runs, *bands, charttitle(sweep.base, runs, firstrun, seed),
                       chartreferences(sweep.base, bands->strategies), file);
    }
}

}  // namespace tussle::batch
