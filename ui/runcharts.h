// The charts of the run the grid shows: each strategy's share per turn, the
// population sizes per turn and, with two populations, population 1's Hawk
// share against population 2's; each with this model's expected path beside
// the run, the game's equilibrium where only Hawks and Doves are in play, and
// this model's rest point where one population has a single attracting one.
#pragma once

#include <QChart>
#include <QString>

#include <memory>

#include "experiment/repeat.h"
#include "sim/settings.h"
#include "ui/chartwords.h"

namespace tussle::ui {

class ResultsModel;

struct RunCharts {
    std::unique_ptr<QChart> shares;
    std::unique_ptr<QChart> sizes;
    std::unique_ptr<QChart> trajectory;  // two populations only
    charts::HawkLevels levels;           // the share chart's reference lines
    ChartWords words;                    // what each shows, for a screen reader
};

// The model must show a run. Population 1 is drawn solid, population 2
// dashed in a lighter shade, the expected path dotted.
RunCharts runcharts(const ResultsModel& model);

// Each strategy's mean share per turn over the runs, its 5th to 95th
// percentile band and this model's expected path, as tussle-batch --chart
// draws them, in percent.
std::unique_ptr<QChart> repeatchart(const experiment::RepeatResult& result);

// What the run's settings were, in two lines.
QString runtitle(const SimulationSettings& settings);
// What the lines' styles stand for.
QString runkey(const SimulationSettings& settings);

}  // namespace tussle::ui
