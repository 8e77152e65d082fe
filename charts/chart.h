// The chart of a batch: mean share of each strategy in play per turn with its
// 5th to 95th percentile band, drawn by Qt Charts offscreen into SVG or PNG.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QChart>

#include "experiment/chartdata.h"
#include "experiment/turnstats.h"
#include "sim/settings.h"

namespace tussle::charts {

// One line series per strategy, named by the strategy, one area series per
// band, a dotted line per strategy for the expected path, and the reference
// lines that are given. Needs a QApplication.
std::unique_ptr<QChart> buildchart(const experiment::ShareBands& bands, const std::string& title,
                                   const experiment::ChartReferences& references);
// How the window draws the bands: each share times `scale` (100 on an axis
// of percent), and at most `most` turns of each line (0: every turn), so that
// a chart a few hundred pixels wide is not drawn from thousands of points.
struct BandLook {
    double scale = 1;
    int most = 0;
};
// The same, its texts not yet fitted: the caller sets its fonts, then calls
// fitchart.
std::unique_ptr<QChart> drawbands(const experiment::ShareBands& bands, const std::string& title,
                                  const experiment::ChartReferences& references, const BandLook& look = {});

// The chart of a two-population batch's shares: each population's bands,
// means and expected paths, population 2's dashed and lighter (chartparts.h),
// each named with its population: "Hawk (population 2)". Fitted.
std::unique_ptr<QChart> drawpopulationbands(const std::array<experiment::ShareBands, 2>& bands,
                                            const std::string& title,
                                            const experiment::ChartReferences& references);

// Writes the chart, whole or not at all, to a file ending in .svg or .png;
// creates an offscreen QApplication for the call when there is none. Throws
// std::runtime_error when the file cannot be written.
void writechart(const experiment::ShareBands& bands, const std::string& title,
                const experiment::ChartReferences& references, const std::string& file);

}  // namespace tussle::charts
