/*
 * Passes chart data that is already worked out to the drawing code, which writes the files. A
 * chart that holds per-population data gives one population chart and nothing more. Otherwise the
 * share bands are drawn, and in one-population mode a second file with the simplex may follow.
 */
#include "batch/chartfiles.h"

#include "charts/chart.h"
#include "charts/populationchart.h"
#include "charts/simplex.h"
#include "charts/sweepchart.h"
#include "experiment/simplex.h"
#include "sim/expectedpath.h"

namespace tussle::batch {

std::string chartsmissing() { return {}; }

void writeturnchart(const SimulationSettings& settings, long long runs, const experiment::TurnChart& chart,
                    const std::string& title, const experiment::ChartReferences& references,
                    const std::string& file) {
    if (chart.populations) {
        charts::writepopulationchart(chart, title, references, file);
        return;
    }
    // Dereferenced without a test: a chart without populations must carry bands.
    const experiment::ShareBands& bands = *chart.bands;
    charts::writechart(bands, title, references, file);
    // The bands of two populations hold both together: one population only.
    if (settings.mode != PopulationMode::OnePopulation) return;
    const auto corners = experiment::simplexcorners(settings, 1);
    // Settings that give no corners have no simplex, and the band chart written above stands
    // alone.
    if (!corners) return;
    const experiment::SimplexPicture picture =
        experiment::simplexpicture(settings, 1, *corners, expectedpath(settings, chart.sampling.every));
    charts::SimplexPaths paths;
    paths.mean = experiment::meanpath(bands, *corners);
    paths.meanruns = runs;
    charts::writesimplex(picture, paths, experiment::simplexheading(*corners) + "\n" + title,
                         charts::simplexfile(file));
}

void writesweepchartfile(const experiment::SweepChart& chart, const std::string& file) {
    charts::writesweepchart(chart, file);
}

}  // namespace tussle::batch
