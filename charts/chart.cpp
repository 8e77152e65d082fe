#include "charts/chart.h"

#include <QAreaSeries>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

#include "charts/chartfit.h"
#include "charts/chartparts.h"
#include "charts/drawing.h"
#include "sim/expectedpath.h"
#include "sim/modeltext.h"
#include "sim/restpoint.h"

namespace tussle::charts {

using namespace experiment;

namespace {

// The turns drawn: every one, or every k-th and the last, at most `most`.
std::vector<int> drawnturns(int turns, int most) {
    const int step = most > 0 ? std::max(1, (turns + most - 1) / most) : 1;
    std::vector<int> out;
    for (int turn = 1; turn <= turns; turn += step) out.push_back(turn);
    if (out.empty() || out.back() != turns) out.push_back(turns);
    return out;
}

struct Axes {
    QValueAxis* x;
    QValueAxis* y;
};

Axes addaxes(QChart& chart, int turns, double scale) {
    auto* xaxis = new QValueAxis;
    xaxis->setTitleText("Turn");
    xaxis->setRange(0, turns);
    xaxis->setLabelFormat("%d");
    chart.addAxis(xaxis, Qt::AlignBottom);
    QValueAxis* yaxis =
        addshareaxis(chart, scale == 1 ? "Share of the population (mean, 5th to 95th percentile)"
                                       : "Share of the population (%): mean, 5th to 95th percentile");
    if (scale != 1) {
        yaxis->setRange(0, scale);
        yaxis->setLabelFormat("%d");
        yaxis->setTickCount(6);
    }
    return {xaxis, yaxis};
}

// Strategy s's band, mean and expected path.
void addstrategy(QChart& chart, const Axes& axes, const ShareBands& bands, std::size_t s,
                 const ChartReferences& references, const BandLook& look, const std::vector<int>& turns) {
    const auto attach = [&](QAbstractSeries* series) { attachseries(chart, series, axes.x, axes.y); };
    const double scale = look.scale;
    const QString name = strategytext(bands.strategies[s]);
    // The band does not own its edges unless they are its children.
    auto* band = new QAreaSeries;
    auto* upper = new QLineSeries(band);
    auto* lower = new QLineSeries(band);
    auto* mean = new QLineSeries;
    for (const int turn : turns) {
        const double m = bands.at(bands.mean, turn, s);
        if (std::isnan(m)) continue;
        upper->append(turn, scale * bands.at(bands.high, turn, s));
        lower->append(turn, scale * bands.at(bands.low, turn, s));
        mean->append(turn, scale * m);
    }
    const QColor colour = strategycolour(bands.strategies[s]);
    band->setUpperSeries(upper);
    band->setLowerSeries(lower);
    band->setName(name + " 5th to 95th percentile");
    QColor fill = colour;
    fill.setAlpha(50);
    band->setBrush(fill);
    band->setPen(Qt::NoPen);
    attach(band);
    mean->setName(name);
    mean->setPen(QPen(colour, 2));
    attach(mean);
    for (auto* marker : chart.legend()->markers(band)) marker->setVisible(false);
    if (references.expected.size() != bands.mean.size()) return;
    auto* expected = new QLineSeries;
    for (const int turn : turns) {
        const double e = bands.at(references.expected, turn, s);
        if (!std::isnan(e)) expected->append(turn, scale * e);
    }
    expected->setName(name + " expected by this model");
    expected->setPen(QPen(colour.darker(190), 2, Qt::DotLine));
    attach(expected);
}

}  // namespace

std::unique_ptr<QChart> drawbands(const ShareBands& bands, const std::string& title,
                                  const ChartReferences& references, const BandLook& look) {
    auto chart = std::make_unique<QChart>();
    settitle(*chart, title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    const Axes axes = addaxes(*chart, bands.turns, look.scale);
    const std::vector<int> turns = drawnturns(bands.turns, look.most);
    for (std::size_t s = 0; s < bands.strategies.size(); ++s)
        addstrategy(*chart, axes, bands, s, references, look, turns);
    addhawklevels(
        *chart, *axes.x, *axes.y,
        {references.gameequilibrium, references.restpoint, QString::fromStdString(references.restpointlabel)},
        look.scale);
    return chart;
}

std::unique_ptr<QChart> buildchart(const ShareBands& bands, const std::string& title,
                                   const ChartReferences& references) {
    auto chart = drawbands(bands, title, references);
    fitchart(*chart);
    return chart;
}

void writechart(const ShareBands& bands, const std::string& title, const ChartReferences& references,
                const std::string& file) {
    const OffscreenApplication application;
    savechart(buildchart(bands, title, references), title, file);
}

}  // namespace tussle::charts
