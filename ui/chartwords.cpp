/*
 * Turns the results of a run, or of many runs, into sentences that a screen reader can speak in
 * place of the charts. For one run, the start and end of each line are read from the results grid
 * as the text it shows, and the expected values come from the path at its last turn. For many
 * runs, the numbers come from the share bands instead. A fact without data is left out rather than
 * spoken as blank. Both ways end their share sentences with the same reference lines.
 */
#include "ui/chartwords.h"

#include <cmath>
#include <optional>
#include <string>

#include "charts/chartparts.h"
#include "experiment/chartdata.h"
#include "sim/expectedpath.h"
#include "sim/inplay.h"
#include "sim/textform.h"
#include "ui/resultsmodel.h"

namespace tussle::ui {

namespace {

// Population 1 has columns 1 to 4 and population 2 has 5 to 8: Dove, slot 1, of population 2 is at
// 1 + 1 + 4 * 1 = 6. These must match the columns of the results model.
constexpr int sharecolumn(int population, Strategy s) {
    return 1 + slot(s) + strategycount * (population - 1);
}
// The sizes follow the eight share columns: 9 for population 1 and 10 for population 2.
constexpr int sizecolumn(int population) { return 8 + population; }

// In code order: Hawk, Dove, Bully, Retaliator.
QString plural(Strategy s) {
    // Indexed by slot(), so the order here must stay that of the strategies' slots.
    static constexpr const char* names[strategycount] = {"Hawks", "Doves", "Bullies", "Retaliators"};
    return QString::fromLatin1(names[slot(s)]);
}

// A share of 0 to 1 as the grid writes a share: "59.76%".
QString percent(double share) {
    // The share becomes a whole number of millionths, rounded to the nearest, which percenttext
    // then writes out: 0.5976 is passed on as 597600 of 1000000.
    constexpr long long scale = 1000000;
    return QString::fromStdString(percenttext(std::llround(share * scale), scale));
}

// Raises the first letter only and ends the text with a full stop. An empty text would come out as
// a lone full stop, so callers leave out empty facts beforehand.
QString sentence(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text + QLatin1Char('.');
}

// "50.00% at turn 1, 61.33% at turn 3000": the grid's cells of the first and
// the last turn; empty when the run left them empty.
QString startandend(const ResultsModel& model, int column) {
    // A row's index is also its turn, so a grid of 3001 rows ends at turn 3000.
    const int last = model.gridrows() - 1;
    const QString first = model.cell(1, column), end = model.cell(last, column);
    if (first.isEmpty() || end.isEmpty()) return {};
    // Both cells go in with one call, so that the text of the first is not searched for place
    // markers when the second is put in.
    return QStringLiteral("%1 at turn 1, %2 at turn %3").arg(first, end).arg(last);
}

// The reference lines, as the chart labels them.
QStringList levelwords(const charts::HawkLevels& levels) {
    QStringList out;
    // The test is for presence, so an equilibrium of 0 would still get its sentence.
    if (levels.gameequilibrium) out.append(sentence(charts::gameequilibriumlabel(*levels.gameequilibrium)));
    if (levels.restpoint) out.append(sentence(levels.restpointlabel));
    return out;
}

// One sentence for each strategy in play, population by population, then the reference lines once
// for all. A full one reads: Hawks: 50.00% at turn 1, 61.33% at turn 3000, where this model
// expects 59.76%.
QStringList sharewords(const ResultsModel& model, const SimulationSettings& settings,
                       const ExpectedPath& path, const charts::HawkLevels& levels) {
    const bool both = settings.mode == PopulationMode::TwoPopulations;
    QStringList out;
    for (int population = 1; population <= (both ? 2 : 1); ++population) {
        for (Strategy s : strategiesinplay(settings, population)) {
            QString line = startandend(model, sharecolumn(population, s));
            // A strategy without both end cells gets no sentence at all, not even its expected
            // share.
            if (line.isEmpty()) continue;
            // The expected share is that of the path's last turn, while the line ends at the
            // grid's last row; the two agree only if the path was made for the run shown. Without
            // an expected share the sentence just ends earlier.
            if (const auto share = expectedshare(path, path.turns(), population, s))
                line += QStringLiteral(", where this model expects %1").arg(percent(*share));
            // The population is named only when there are two to tell apart.
            const QString who =
                both ? QStringLiteral("%1 of population %2").arg(plural(s)).arg(population) : plural(s);
            out.append(sentence(who + QStringLiteral(": ") + line));
        }
    }
    out.append(levelwords(levels));
    return out;
}

// Works as sharewords does, but names the population even when there is only one, and has no
// reference lines to add.
QStringList sizewords(const ResultsModel& model, const SimulationSettings& settings,
                      const ExpectedPath& path) {
    const int populations = settings.mode == PopulationMode::TwoPopulations ? 2 : 1;
    QStringList out;
    for (int population = 1; population <= populations; ++population) {
        const QString line = startandend(model, sizecolumn(population));
        if (line.isEmpty()) continue;
        // The expected total can be a fraction, so it is rounded to whole members before it is
        // written.
        const long long expected = std::llround(expectedtotal(path, path.turns(), population));
        // The population fills the first marker; the line and the expected total then fill the
        // other two in one call, so that the line's own text is not searched for markers.
        out.append(sentence(QStringLiteral("Members of population %1: %2, where this model expects %3")
                                .arg(population)
                                .arg(line, QString::fromStdString(wholetext(expected)))));
    }
    return out;
}

// The chart plots one population's Hawk share against the other's, so each point is spoken as a
// pair, population 1 first.
QStringList trajectorywords(const ResultsModel& model, const SimulationSettings& settings,
                            const ExpectedPath& path) {
    const int column1 = sharecolumn(1, Strategy::Hawk), column2 = sharecolumn(2, Strategy::Hawk);
    const int last = model.gridrows() - 1;
    QStringList out;
    const auto pair = [&](int row) {
        return QStringLiteral("%1 and %2").arg(model.cell(row, column1), model.cell(row, column2));
    };
    // All four cells are needed, two at each end. If one is empty the list returned is empty too,
    // without the equilibrium, as no point can be told.
    for (int row : {1, last}) {
        if (model.cell(row, column1).isEmpty() || model.cell(row, column2).isEmpty()) return out;
    }
    QString line = QStringLiteral("Hawks of population 1 and of population 2: %1 at turn 1, %2 at turn %3")
                       .arg(pair(1), pair(last))
                       .arg(last);
    // The expected pair is spoken only if both shares exist, since half a pair would not name a
    // point.
    const auto h1 = expectedshare(path, path.turns(), 1, Strategy::Hawk);
    const auto h2 = expectedshare(path, path.turns(), 2, Strategy::Hawk);
    if (h1 && h2)
        line += QStringLiteral(", where this model expects %1 and %2").arg(percent(*h1), percent(*h2));
    out.append(sentence(line));
    // The equilibrium is worked out from the run's settings here, not taken from the levels of the
    // share chart.
    if (const auto game = experiment::hawkdoveequilibrium(settings))
        out.append(sentence(charts::gameequilibriumlabel(*game) + QStringLiteral(" in both populations")));
    return out;
}

}  // namespace

// Gathers the sentences of the charts of one run. The shown run is dereferenced without a test, so
// call this only while the model shows one.
ChartWords chartwords(const ResultsModel& model, const ExpectedPath& path, const charts::HawkLevels& levels) {
    const SimulationSettings& settings = *model.shownrun();
    ChartWords words;
    words.shares = sharewords(model, settings, path, levels);
    words.sizes = sizewords(model, settings, path);
    // With one population the trajectory stays empty, as there is no second Hawk share to pair.
    if (settings.mode == PopulationMode::TwoPopulations)
        words.trajectory = trajectorywords(model, settings, path);
    return words;
}

// Tells first how many runs there were and from which seed, then gives one sentence for each
// strategy in the bands, then the reference lines.
QStringList repeatwords(const experiment::RepeatResult& result, const charts::HawkLevels& levels) {
    const experiment::ShareBands& bands = result.bands;
    QStringList out;
    QString runs = QStringLiteral("%1 runs from seed %2").arg(result.runs).arg(result.seed);
    if (result.settings.mode == PopulationMode::TwoPopulations)
        runs += QStringLiteral(", both populations together");
    out.append(sentence(runs));
    // With no turns in the bands there is no turn 1 to read, so the loop is not entered and only
    // the opening sentence and the reference lines remain.
    for (std::size_t i = 0; i < bands.strategies.size() && bands.turns > 0; ++i) {
        // Reads one band at one turn for the strategy of this pass; turns count from 1.
        const auto at = [&](const std::vector<double>& v, int turn) { return bands.at(v, turn, i); };
        const int last = bands.turns;
        // A mean that is not a number cannot be rounded to a percentage, so a strategy lacking one
        // at either end is passed over.
        if (std::isnan(at(bands.mean, 1)) || std::isnan(at(bands.mean, last))) continue;
        // The markers are filled in rising order over three calls: the name and the two means,
        // then the last turn, then the low and high bounds at that turn.
        out.append(sentence(
            QStringLiteral("%1: a mean of %2 at turn 1, %3 at turn %4, where 5 in 100 runs "
                           "end below %5 and 5 above %6")
                .arg(plural(bands.strategies[i]), percent(at(bands.mean, 1)), percent(at(bands.mean, last)))
                .arg(last)
                .arg(percent(at(bands.low, last)), percent(at(bands.high, last)))));
    }
    out.append(levelwords(levels));
    return out;
}

}  // namespace tussle::ui
