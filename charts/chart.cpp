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
#include "experiment/theory.h"
#include "sim/expectedpath.h"
#include "sim/modeltext.h"
#include "sim/restpoint.h"

namespace tussle::charts {

using namespace experiment;

std::unique_ptr<QChart> buildchart(const ShareBands& bands, const std::string& title,
                                   const ChartReferences& references) {
    auto chart = std::make_unique<QChart>();
    settitle(*chart, title);
    chart->legend()->setAlignment(Qt::AlignBottom);

    auto* xaxis = new QValueAxis;
    xaxis->setTitleText("Turn");
    xaxis->setRange(0, bands.turns);
    xaxis->setLabelFormat("%d");
    chart->addAxis(xaxis, Qt::AlignBottom);
    QValueAxis* yaxis = addshareaxis(*chart, "Share of the population (mean, 5th to 95th percentile)");

    const auto attach = [&](QAbstractSeries* series) { attachseries(*chart, series, xaxis, yaxis); };

    for (std::size_t s = 0; s < bands.strategies.size(); ++s) {
        const Strategy strategy = bands.strategies[s];
        const QString name = strategytext(strategy);
        // The band does not own its edges unless they are its children.
        auto* band = new QAreaSeries;
        auto* upper = new QLineSeries(band);
        auto* lower = new QLineSeries(band);
        auto* mean = new QLineSeries;
        for (int turn = 1; turn <= bands.turns; ++turn) {
            const double m = bands.at(bands.mean, turn, s);
            if (std::isnan(m)) continue;
            upper->append(turn, bands.at(bands.high, turn, s));
            lower->append(turn, bands.at(bands.low, turn, s));
            mean->append(turn, m);
        }
        QColor colour = strategycolour(strategy);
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
        for (auto* marker : chart->legend()->markers(band)) marker->setVisible(false);
        if (references.expected.size() == bands.mean.size()) {
            auto* expected = new QLineSeries;
            for (int turn = 1; turn <= bands.turns; ++turn) {
                const double e = bands.at(references.expected, turn, s);
                if (!std::isnan(e)) expected->append(turn, e);
            }
            expected->setName(name + " expected by this model");
            expected->setPen(QPen(colour.darker(190), 2, Qt::DotLine));
            attach(expected);
        }
    }

    // The higher label sits above its line, the lower one below, so two close
    // lines keep their labels apart.
    const auto level = [&](double share, const QString& label, Qt::PenStyle style, bool above) {
        addlevel(*chart, *xaxis, *yaxis, share, label, style, above);
    };
    const std::optional<double> game = references.gameequilibrium
                                           ? std::optional<double>(references.gameequilibrium->value())
                                           : std::nullopt;
    if (game) {
        level(*game, gameequilibriumlabel(*references.gameequilibrium), Qt::DashLine,
              !references.restpoint || *game >= *references.restpoint);
    }
    if (references.restpoint) {
        level(*references.restpoint, QString::fromStdString(references.restpointlabel), Qt::DashDotLine,
              !game || *references.restpoint > *game);
    }
    fitchart(*chart);
    return chart;
}

void writechart(const ShareBands& bands, const std::string& title, const ChartReferences& references,
                const std::string& file) {
    const OffscreenApplication application;
    savechart(buildchart(bands, title, references), title, file);
}

}  // namespace tussle::charts
