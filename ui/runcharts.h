// The charts of the run the grid shows: each strategy's share per turn, the
// population sizes per turn and, with two populations, population 1's Hawk
// share against population 2's; each with this model's expected path beside
// the run, the game's equilibrium where only Hawks and Doves are in play, and
// this model's rest point where one population has a single attracting one.
#pragma once

#include <QChart>
#include <QString>

#include <memory>
#include <optional>

#include "experiment/chartdata.h"
#include "experiment/repeat.h"
#include "experiment/simplex.h"
#include "sim/settings.h"
#include "ui/chartwords.h"

namespace tussle::ui {

class ResultsModel;

struct RunCharts {
    std::unique_ptr<QChart> shares;
    std::unique_ptr<QChart> sizes;
    std::unique_ptr<QChart> trajectory;  // two populations only
    // What the simplex draws of the model, where a population has exactly
    // three strategies in play: kept, so that many runs' mean path is drawn
    // on it without working the model out again.
    std::optional<experiment::SimplexPicture> simplex;
    charts::HawkLevels levels;  // the share chart's reference lines
    ChartWords words;           // what each shows, for a screen reader
};

// The model must show a run. Population 1 is drawn solid, population 2
// dashed in a lighter shade, the expected path dotted.
RunCharts runcharts(const ResultsModel& model);

// What the chart of many runs draws beside their bands: this model's
// expected path and rest point. Long to work out for long runs; needs no
// QApplication, so it can be done on the runs' own thread.
experiment::ChartReferences repeatreferences(const experiment::RepeatResult& result);
// Each strategy's mean share per turn over the runs, its 5th to 95th
// percentile band and this model's expected path, as tussle-batch --chart
// draws them, in percent.
std::unique_ptr<QChart> repeatchart(const experiment::RepeatResult& result,
                                    const experiment::ChartReferences& references);

// The simplex's title, which names its view too.
inline constexpr const char* simplextitle = "Mix of three strategies";
// What the simplex shows of the model, for a screen reader: its corners and
// its rest points, attracting or not.
QString simplexwords(const experiment::SimplexPicture& picture);

// The simplex of the population of `picture`: the run's path, the mean path
// of `repeat` where it has one population, and the picture's expected path,
// rest points and motion.
std::unique_ptr<QChart> simplexchart(const ResultsModel& model, const experiment::SimplexPicture& picture,
                                     const experiment::RepeatResult* repeat);

// What the run's settings were, in two lines.
QString runtitle(const SimulationSettings& settings);
// What the lines' styles stand for.
QString runkey(const SimulationSettings& settings);

}  // namespace tussle::ui
