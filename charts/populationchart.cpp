/*
 * Draws how far two populations' mixes lie apart per turn and stacks that plot under the chart of
 * their shares in one picture. writepopulationchart sets up the application and hands savepainting
 * a callback; the callback lays each chart out in a scene of its own and paints the second one
 * below the first.
 */
#include "charts/populationchart.h"

#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "charts/chart.h"
#include "charts/chartfit.h"
#include "charts/drawing.h"

namespace tussle::charts {

using namespace experiment;

std::unique_ptr<QChart> drawdistance(const std::vector<double>& distance,
                                     const std::vector<Strategy>& strategies, const TurnSampling& sampling) {
    auto chart = std::make_unique<QChart>();
    settitle(*chart, "Drift between the two populations");
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* x = new QValueAxis;
    x->setTitleText("Turn");
    x->setRange(0, sampling.turnat(static_cast<int>(distance.size())));
    x->setLabelFormat("%d");
    chart->addAxis(x, Qt::AlignBottom);
    auto* y = new QValueAxis;
    y->setTitleText("Distance between the mixes");
    chart->addAxis(y, Qt::AlignLeft);
    auto* line = new QLineSeries;
    double most = 0;
    for (std::size_t i = 0; i < distance.size(); ++i) {
        // A turn without a mean adds no point, so the line runs straight between its neighbours.
        // Index i belongs to the sampling's record i + 1.
        if (std::isnan(distance[i])) continue;
        line->append(sampling.turnat(static_cast<int>(i) + 1), distance[i]);
        most = std::max(most, distance[i]);
    }
    // From 0, to a little above the largest mean: small distances are the point.
    y->setRange(0, std::max(0.01, most * 1.1));
    // Rounds the range just set outwards to even ticks, so it has to follow setRange. The floor of
    // 0.01 there keeps the range from being empty when the distances are all 0 or NaN.
    y->applyNiceNumbers();
    y->setLabelFormat("%.2f");
    line->setName(QString::fromStdString(distancelabel(strategies)));
    line->setPen(QPen(QColor(0x34, 0x49, 0x5e), 2));
    attachseries(*chart, line, x, y);
    fitchart(*chart);
    return chart;
}

// The drift is painted from y = 720 down and is 300 high, so a picture of any other height than
// 1020 would cut it off or leave a blank band.
static_assert(populationchartsize.height() == chartsize.height() + distancesize.height());

void paintpopulationchart(QPainter& painter, const TurnChart& chart, const std::string& title,
                          const ChartReferences& references) {
    ChartScene shares(drawpopulationbands(*chart.populations, title, references));
    ChartScene drift(drawdistance(chart.distance, chart.strategies, chart.sampling), distancesize);
    shares.paint(painter);
    drift.paint(painter, QPointF(0, chartsize.height()));
}

void writepopulationchart(const TurnChart& chart, const std::string& title, const ChartReferences& references,
                          const std::string& file) {
    // Declared first, so that it exists before the charts are built and outlives them.
    const OffscreenApplication application;
    savepainting([&](QPainter& painter) { paintpopulationchart(painter, chart, title, references); }, title,
                 file, populationchartsize);
}

}  // namespace tussle::charts
