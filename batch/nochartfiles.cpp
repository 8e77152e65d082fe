// The chart files of a build without charts: --chart is refused before any
// run, so nothing here is reached.
#include <stdexcept>

#include "batch/chartfiles.h"

namespace tussle::batch {

namespace {

[[noreturn]] void nocharts() { throw std::logic_error(chartsmissing()); }

}  // namespace

std::string chartsmissing() {
    return "tussle-batch: --chart: this tussle-batch was built without charts (TUSSLE_BUILD_CHARTS=OFF); "
           "a build with charts draws them, from the same runs or from their CSV with --stats-from";
}

void writeturnchart(const SimulationSettings&, long long, const experiment::TurnChart&, const std::string&,
                    const experiment::ChartReferences&, const std::string&) {
    nocharts();
}

void writesweepchartfile(const experiment::SweepChart&, const std::string&) { nocharts(); }

}  // namespace tussle::batch
