#include "batch/chartfiles.h"

#include "charts/chart.h"
#include "charts/sweepchart.h"

namespace tussle::batch {

std::string chartsmissing() { return {}; }

void writeturnchart(const experiment::ShareBands& bands, const std::string& title,
                    const experiment::ChartReferences& references, const std::string& file) {
    charts::writechart(bands, title, references, file);
}

void writesweepchartfile(const experiment::SweepChart& chart, const std::string& file) {
    charts::writesweepchart(chart, file);
}

}  // namespace tussle::batch
