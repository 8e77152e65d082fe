/*
 * Draws a batch's shares over its turns with Qt Charts and hands the chart on to be saved. The
 * settings, run range and seed make the title, while the theory and the model give the reference
 * values. Each strategy becomes a filled band, a mean line and, where expected shares fit the
 * data, a dotted line; up to two level lines mark Hawk shares. Qt needs an application object
 * before any of this is built, so writing sets one up first.
 */
#include "batch/chart.h"

#include <QAreaSeries>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

#include "batch/drawing.h"
#include "batch/theory.h"
#include "sim/expectedpath.h"
#include "sim/modeltext.h"
#include "sim/restpoint.h"

namespace tussle::batch {

namespace {

std::string populationtext(const SimulationSettings& s, int population) {
    // Must stand in the order of codeorder, since both are read with the same index.
    static constexpr std::array<const char*, strategycount> plural{"Hawks", "Doves", "Bullies",
                                                                   "Retaliators"};
    std::string out;
    for (std::size_t i = 0; i < strategycount; ++i) {
        // Populations are numbered from 1, the array from 0.
        const int n = s.initialcount[static_cast<std::size_t>(population - 1)][i];
        if (n == 0) continue;
        if (!out.empty()) out += ", ";
        out += std::to_string(n) + " " + (n == 1 ? std::string(strategyname(codeorder[i])) : plural[i]);
    }
    return out.empty() ? "no members" : out;
}

std::string ratetext(double rate) {
    // The zeros go first, then a bare point: 0.500000 becomes 0.5, and 10.000000 becomes "10." and
    // then 10. The point stops the trimming, so the zeros of whole numbers stay. A rate too small
    // for six decimals shows as 0.
    std::string text = std::to_string(rate);  // six decimals, then trimmed
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

std::string charttitle(const SimulationSettings& s, long long runs, long long firstrun, std::uint64_t seed) {
    const bool both = s.mode == PopulationMode::TwoPopulations;
    std::string title = both ? "2 populations: " + populationtext(s, 1) + " and " + populationtext(s, 2)
                             : "1 population: " + populationtext(s, 1);
    title += "\n" + std::to_string(s.turns) + " turns, reproduction " +
             std::to_string(s.reproductionthreshold) + ", death " + std::to_string(s.deaththreshold) +
             ", mutation " + ratetext(s.mutationrate) + "%";
    if (s.bullyon) title += ", Bully on";
    if (s.retaliatoron) title += ", Retaliator on";
    title += "; " + std::to_string(runs) + (runs == 1 ? " run" : " runs");
    // Said only when the runs do not start at run 0, so that a piece of a larger batch can be told
    // apart.
    if (firstrun != 0) title += " from run " + std::to_string(firstrun);
    title += ", seed " + std::to_string(seed);
    return title;
}

std::optional<Rational> hawkdoveline(const SimulationSettings& settings) {
    // Compared as a whole vector: a third strategy in play, or only one of the two, means no line.
    const std::vector<Strategy> hawkdove{Strategy::Hawk, Strategy::Dove};
    if (settings.mode != PopulationMode::OnePopulation || strategiesinplay(settings) != hawkdove)
        return std::nullopt;
    // Only a mix with both shares above zero counts, so an equilibrium of Hawks alone (1 and 0) is
    // passed over. The fractions are exact, so the test needs no tolerance.
    for (const auto& e : analysegame(hawkdove).equilibria) {
        if (e.mix[0] > Rational(0) && e.mix[1] > Rational(0)) return e.mix[0];
    }
    return std::nullopt;
}

ChartReferences chartreferences(const SimulationSettings& settings, const std::vector<Strategy>& strategies) {
    ChartReferences out;
    out.gameequilibrium = hawkdoveline(settings);
    if (const auto point = hawkreference(settings, restpoints(settings))) {
        out.restpoint = point->share[0][static_cast<std::size_t>(slot(Strategy::Hawk))];
        out.restpointlabel = restpointlabel(settings, *point);
    }
    const ExpectedPath path = expectedpath(settings);
    // A missing expected share still takes its place as NaN, because values are found by position:
    // turn by turn, strategies side by side. With two strategies, turn 3 of the second is at (3 -
    // 1) * 2 + 1 = 5.
    const double none = std::numeric_limits<double>::quiet_NaN();
    for (int turn = 1; turn <= path.turns(); ++turn) {
        for (Strategy s : strategies) out.expected.push_back(expectedshare(path, turn, s).value_or(none));
    }
    return out;
}

std::unique_ptr<QChart> buildchart(const ShareBands& bands, const std::string& title,
                                   const ChartReferences& references) {
    auto chart = std::make_unique<QChart>();
    // The title is shown as rich text; its line breaks become <br>.
    chart->setTitle(QString::fromStdString(title).toHtmlEscaped().replace('\n', QStringLiteral("<br>")));
    // A font sized in pixels reports a point size of -1; the larger of the two is then 8.
    QFont font = chart->titleFont();
    font.setPointSizeF(std::max(8.0, font.pointSizeF()));
    chart->setTitleFont(font);
    chart->legend()->setAlignment(Qt::AlignBottom);

    // The axes, and later the series and label items, are made with plain new: the chart owns them
    // once they are added to it or made its children.
    auto* xaxis = new QValueAxis;
    xaxis->setTitleText("Turn");
    xaxis->setRange(0, bands.turns);
    xaxis->setLabelFormat("%d");
    auto* yaxis = new QValueAxis;
    yaxis->setTitleText("Share of the population (mean, 5th to 95th percentile)");
    yaxis->setRange(0, 1);
    yaxis->setLabelFormat("%.1f");
    // Eleven ticks from 0 to 1 fall on every tenth, which one decimal shows exactly.
    yaxis->setTickCount(11);
    chart->addAxis(xaxis, Qt::AlignBottom);
    chart->addAxis(yaxis, Qt::AlignLeft);

    // A series can be attached only to axes of the chart it is already in, so adding it comes
    // first.
    const auto attach = [&](QAbstractSeries* series) {
        chart->addSeries(series);
        series->attachAxis(xaxis);
        series->attachAxis(yaxis);
    };

    for (std::size_t s = 0; s < bands.strategies.size(); ++s) {
        const Strategy strategy = bands.strategies[s];
        const QString name = QString::fromUtf8(strategyname(strategy).data(),
                                               static_cast<qsizetype>(strategyname(strategy).size()));
        // The band does not own its edges unless they are its children.
        auto* band = new QAreaSeries;
        auto* upper = new QLineSeries(band);
        auto* lower = new QLineSeries(band);
        auto* mean = new QLineSeries;
        for (int turn = 1; turn <= bands.turns; ++turn) {
            const double m = bands.at(bands.mean, turn, s);
            // A NaN mean marks a turn where no run had members. All three lines skip it, which
            // keeps the band's edges in step and joins the neighbouring turns straight across the
            // gap.
            if (std::isnan(m)) continue;
            upper->append(turn, bands.at(bands.high, turn, s));
            lower->append(turn, bands.at(bands.low, turn, s));
            mean->append(turn, m);
        }
        QColor colour = strategycolour(strategy);
        band->setUpperSeries(upper);
        band->setLowerSeries(lower);
        band->setName(name + " 5th to 95th percentile");
        // Mostly transparent (50 of 255), so that overlapping bands stay visible through one
        // another.
        QColor fill = colour;
        fill.setAlpha(50);
        band->setBrush(fill);
        band->setPen(Qt::NoPen);
        attach(band);
        mean->setName(name);
        mean->setPen(QPen(colour, 2));
        attach(mean);
        // Markers exist only once the series is in the chart, hence after attach. The mean line's
        // marker already names the strategy.
        for (auto* marker : chart->legend()->markers(band)) marker->setVisible(false);
        // The expected shares are read with the bands' own layout, so the sizes must agree or the
        // index could run past the end. An empty list simply gives no dotted line.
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

    // A reference line is labelled on the plot, beside the line, since a
    // legend marker would not show its dashes. The higher label sits above its
    // line, the lower one below, so two close lines keep their labels apart.
    const auto level = [&](double share, const QString& label, Qt::PenStyle style, bool above) {
        auto* line = new QLineSeries;
        line->setName(label);
        const QColor colour = strategycolour(Strategy::Hawk).darker(130);
        line->setPen(QPen(colour, 1.5, style));
        // Two points are enough for a level line, from turn 0 to the last.
        line->append(0, share);
        line->append(bands.turns, share);
        attach(line);
        for (auto* marker : chart->legend()->markers(line)) marker->setVisible(false);
        // On a light ground, so the label reads where it crosses a band.
        auto* ground = new QGraphicsRectItem(chart.get());
        ground->setBrush(QColor(255, 255, 255, 210));
        ground->setPen(Qt::NoPen);
        ground->setZValue(1000);  // above the series
        // A child of its ground, so that moving the ground moves the text with it.
        auto* text = new QGraphicsSimpleTextItem(label, ground);
        text->setBrush(colour);
        text->setFont(chart->legend()->font());
        ground->setRect(text->boundingRect().adjusted(-3, 0, 3, 0));
        QChart* owner = chart.get();
        // Where the line lies in the chart is known only once the plot area is laid out, and
        // changes with its size, so the label is placed on each change. The captures are copies
        // because the function outlives this call; the items they point to belong to the chart,
        // whose end also ends the connection.
        QObject::connect(owner, &QChart::plotAreaChanged, owner, [=](const QRectF& area) {
            const double y = owner->mapToPosition(QPointF(0, share), line).y();
            const double height = text->boundingRect().height();
            ground->setPos(area.left() + 8, above ? y - height - 1 : y + 2);
        });
    };
    // The fraction is kept for the label's text; the double is for drawing and for comparing with
    // the rest point.
    const std::optional<double> game = references.gameequilibrium
                                           ? std::optional<double>(references.gameequilibrium->value())
                                           : std::nullopt;
    if (game) {
        // With 0.5 here and a rest point at 0.45, this label goes above and the other below. On a
        // tie this one still goes above, since the other test is strict, so the two never take the
        // same side. A line on its own is labelled above.
        level(*game,
              QStringLiteral("game equilibrium: %1 Hawks")
                  .arg(QString::fromStdString(fractiontext(*references.gameequilibrium))),
              Qt::DashLine, !references.restpoint || *game >= *references.restpoint);
    }
    if (references.restpoint) {
        level(*references.restpoint, QString::fromStdString(references.restpointlabel), Qt::DashDotLine,
              !game || *references.restpoint > *game);
    }
    return chart;
}

void writechart(const ShareBands& bands, const std::string& title, const ChartReferences& references,
                const std::string& file) {
    // Declared before the chart is built, so that it is destroyed after it.
    const OffscreenApplication application;
    savechart(buildchart(bands, title, references), title, file);
}

}  // namespace tussle::batch
