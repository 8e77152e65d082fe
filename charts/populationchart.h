// The chart of a two-population batch's runs per turn: above, each
// population's shares (drawpopulationbands); below, in a plot of its own, how
// far apart the two populations' mixes lie at each turn, on average over the
// runs, where drift between them shows.
#pragma once

#include <QPainter>
#include <QSize>

#include <memory>
#include <string>
#include <vector>

#include <QChart>

#include "experiment/chartdata.h"

namespace tussle::charts {

inline constexpr QSize distancesize{1200, 300};
// The whole picture: the shares' chart at chartsize above the distance's.
inline constexpr QSize populationchartsize{1200, 1020};

// The mean distance at each recorded turn (NaN where no run counts), at the
// turns `sampling` gives, one line named experiment::distancelabel(strategies).
// Fitted.
std::unique_ptr<QChart> drawdistance(const std::vector<double>& distance,
                                     const std::vector<Strategy>& strategies,
                                     const experiment::TurnSampling& sampling = {});

// Lays both parts out and paints them, one above the other, into a picture
// of populationchartsize. Needs chart.populations and a QApplication.
void paintpopulationchart(QPainter& painter, const experiment::TurnChart& chart, const std::string& title,
                          const experiment::ChartReferences& references);

// Writes the picture into one file as writechart does.
void writepopulationchart(const experiment::TurnChart& chart, const std::string& title,
                          const experiment::ChartReferences& references, const std::string& file);

}  // namespace tussle::charts
