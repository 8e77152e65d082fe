/*
 * Turns share bands into a Qt chart: axes first, then for each strategy a translucent band, its
 * mean line and, where given, its expected path, and in the one-population chart the reference
 * levels last. The strategies are drawn by one shared routine that is told which population it
 * draws, with 0 standing for a single or joint one. Positions in the recorded turns are turned
 * into real turn numbers only when points are added. The two-population and ready-made charts are
 * fitted here, while the plain drawing step leaves that to its caller.
 */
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

// The recorded turns drawn (their positions): every one, or every k-th and
// the last, at most `most`.
std::vector<int> drawnturns(int turns, int most) {
    // The division rounds up: 3000 turns with `most` at 400 give 3399 / 400 = 8, so positions 1,
    // 9, ... 2993 are taken and 3000 is added as the last. With `most` at 0 the step is 1.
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

// A scale of 1 keeps the axis as addshareaxis made it; another scale relabels it as percent. At
// 100 the six ticks fall on 0, 20, 40, 60, 80 and 100. The chart takes ownership of the axes.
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

// What is drawn of one strategy: its bands, the expected path indexed as the
// bands' values (none when of another size), and the population it is of (0
// for the one population or both together).
struct StrategyLines {
    // Both references must outlive the drawing call; nothing is copied here.
    const ShareBands& bands;
    std::size_t s;
    const std::vector<double>& expected;
    int population;
};

// A strategy that no run of the population ever had, nor is expected to:
// nothing to draw.
bool absent(const ShareBands& bands, std::size_t s, const std::vector<double>& expected) {
    // NaN counts as no share, and an expected path of another size counts as zero throughout. One
    // share other than zero, simulated or expected, is enough to keep the strategy.
    for (int turn = 1; turn <= bands.turns; ++turn) {
        const double m = bands.at(bands.mean, turn, s);
        const double e = expected.size() == bands.mean.size() ? bands.at(expected, turn, s) : 0.0;
        if ((!std::isnan(m) && m != 0) || (!std::isnan(e) && e != 0)) return false;
    }
    return true;
}

QString populationsuffix(int population) {
    return population == 0 ? QString() : QStringLiteral(" (population %1)").arg(population);
}

// The strategy's band, mean and expected path.
void addstrategy(QChart& chart, const Axes& axes, const StrategyLines& lines, const BandLook& look,
                 const std::vector<int>& turns) {
    const auto attach = [&](QAbstractSeries* series) { attachseries(chart, series, axes.x, axes.y); };
    const ShareBands& bands = lines.bands;
    const std::size_t s = lines.s;
    const double scale = look.scale;
    const QString name = strategytext(bands.strategies[s]);
    const QString suffix = populationsuffix(lines.population);
    // The band does not own its edges unless they are its children.
    auto* band = new QAreaSeries;
    auto* upper = new QLineSeries(band);
    auto* lower = new QLineSeries(band);
    auto* mean = new QLineSeries;
    for (const int at : turns) {
        // A turn without a mean is left out of all three lines, so they run straight from the turn
        // before the gap to the one after it.
        const double m = bands.at(bands.mean, at, s);
        if (std::isnan(m)) continue;
        // `at` is a position among the recorded turns and indexes the bands; the x axis counts
        // real turns, so the two must not be mixed when not every turn was recorded.
        const int turn = bands.sampling.turnat(at);
        upper->append(turn, scale * bands.at(bands.high, at, s));
        lower->append(turn, scale * bands.at(bands.low, at, s));
        mean->append(turn, scale * m);
    }
    const QColor colour = populationshade(strategycolour(bands.strategies[s]), lines.population);
    band->setUpperSeries(upper);
    band->setLowerSeries(lower);
    band->setName(name + " 5th to 95th percentile" + suffix);
    QColor fill = colour;
    fill.setAlpha(lines.population == 2 ? 40 : 50);
    band->setBrush(fill);
    band->setPen(Qt::NoPen);
    attach(band);
    mean->setName(name + suffix);
    mean->setPen(QPen(colour, 2, populationline(lines.population)));
    attach(mean);
    // The legend has markers only for series already in the chart, so this must follow the
    // attaching of the band. Only the mean and expected lines keep their entries.
    for (auto* marker : chart.legend()->markers(band)) marker->setVisible(false);
    // The expected path is read with the bands' own index, so one of another size, an empty one
    // included, is not drawn rather than read out of step.
    if (lines.expected.size() != bands.mean.size()) return;
    auto* expected = new QLineSeries;
    for (const int at : turns) {
        const double e = bands.at(lines.expected, at, s);
        if (!std::isnan(e)) expected->append(bands.sampling.turnat(at), scale * e);
    }
    expected->setName(name + " expected by this model" + suffix);
    // darker(190) divides the colour's brightness by 1.9, which sets the expected line apart from
    // the mean of the same strategy.
    expected->setPen(QPen(colour.darker(190), 2, populationexpectedline(lines.population)));
    attach(expected);
}

}  // namespace

std::unique_ptr<QChart> drawbands(const ShareBands& bands, const std::string& title,
                                  const ChartReferences& references, const BandLook& look) {
    auto chart = std::make_unique<QChart>();
    settitle(*chart, title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The axis ends at the real turn of the last recorded position, the same conversion the points
    // go through.
    const Axes axes = addaxes(*chart, bands.sampling.turnat(bands.turns), look.scale);
    const std::vector<int> turns = drawnturns(bands.turns, look.most);
    for (std::size_t s = 0; s < bands.strategies.size(); ++s)
        addstrategy(*chart, axes, {bands, s, references.expected, 0}, look, turns);
    addhawklevels(
        *chart, *axes.x, *axes.y,
        {references.gameequilibrium, references.restpoint, QString::fromStdString(references.restpointlabel)},
        look.scale);
    return chart;
}

std::unique_ptr<QChart> drawpopulationbands(const std::array<ShareBands, 2>& bands, const std::string& title,
                                            const ChartReferences& references) {
    auto chart = std::make_unique<QChart>();
    settitle(*chart, title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    const Axes axes = addaxes(*chart, bands[0].sampling.turnat(bands[0].turns), 1);
    const std::vector<int> turns = drawnturns(bands[0].turns, 0);
    // Population 2's lines over population 1's, each strategy's side by side.
    for (std::size_t s = 0; s < bands[0].strategies.size(); ++s) {
        // Axes, drawn turns and strategies come from population 1 alone, so both bands must hold
        // the same recorded turns and the same strategies in the same order. The empty look means
        // shares from 0 to 1 and every recorded turn.
        for (std::size_t p = 0; p < 2; ++p) {
            if (absent(bands[p], s, references.populationexpected[p])) continue;
            addstrategy(*chart, axes,
                        {bands[p], s, references.populationexpected[p], static_cast<int>(p) + 1}, {}, turns);
        }
    }
    fitchart(*chart);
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
    // Must stand before the chart is built and outlive it, since Qt's fonts and graphics items
    // need an application. The chart is a temporary of the next statement and is gone before this
    // is destroyed.
    const OffscreenApplication application;
    savechart(buildchart(bands, title, references), title, file);
}

}  // namespace tussle::charts
