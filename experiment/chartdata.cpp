/*
 * Prepares what the charts show: titles, reference values and the numbers of each turn or sweep
 * point. For a chart over turns, turnchart takes the measured statistics and chartreferences works
 * out the model's and the game's answers for the same kind of sampled turns. For a sweep,
 * sweepchartframe makes the chart with its points still empty, and addsweeppoint then fills them
 * one at a time, so the frame must come first. A number that can't be given is left as nullopt, or
 * as NaN in the flat lists of expected shares.
 */
#include "experiment/chartdata.h"

#include <algorithm>
#include <array>
#include <limits>

#include "experiment/payoffflag.h"
#include "experiment/settingfields.h"
#include "experiment/statistics.h"
#include "sim/expectedpath.h"
#include "sim/inplay.h"
#include "sim/modeltext.h"
#include "sim/payoffrules.h"
#include "sim/restpoint.h"

namespace tussle::experiment {

namespace {

// population counts from 1. The plural names, codeorder and the counts share one index, so their
// orders must agree: counts of 30 and 20 in the first two places give "30 Hawks, 20 Doves".
// Strategies with no members are left out.
std::string populationtext(const SimulationSettings& s, int population) {
    static constexpr std::array<const char*, strategycount> plural{"Hawks", "Doves", "Bullies",
                                                                   "Retaliators"};
    std::string out;
    for (std::size_t i = 0; i < strategycount; ++i) {
        const int n = s.initialcount[static_cast<std::size_t>(population - 1)][i];
        if (n == 0) continue;
        if (!out.empty()) out += ", ";
        out += std::to_string(n) + " " + (n == 1 ? std::string(strategyname(codeorder[i])) : plural[i]);
    }
    return out.empty() ? "no members" : out;
}

// "{} turns" with the value; a switch only when on.
std::string shownsetting(const FieldInfo& f, const SimulationSettings& s) {
    const int value = fieldvalue(s, f.field);
    // An empty result tells settingstitle to leave the setting out, so no stray comma appears.
    if (atlaterdefault(f, s)) return "";
    std::string out = f.shown;
    if (f.kind == FieldKind::Switch) return value != 0 ? out : "";
    const auto at = out.find("{}");
    // The unit goes in with the value, in place of the braces; a text without braces is shown as
    // it stands.
    if (at != std::string::npos) out.replace(at, 2, fieldtext(f.field, value) + f.unit);
    return out;
}

}  // namespace

// Gives two lines, the populations and then the settings. charttitle goes on writing at the end of
// the second.
std::string settingstitle(const SimulationSettings& s) {
    const bool both = s.mode == PopulationMode::TwoPopulations;
    std::string title = both ? "2 populations: " + populationtext(s, 1) + " and " + populationtext(s, 2)
                             : "1 population: " + populationtext(s, 1);
    std::string line;
    for (const FieldInfo& f : fields()) {
        const std::string shown = f.shown ? shownsetting(f, s) : "";
        if (!shown.empty()) line += (line.empty() ? "" : ", ") + shown;
    }
    if (s.payoffs) line += (line.empty() ? "payoffs " : ", payoffs ") + payoffstext(*s.payoffs);
    return title + "\n" + line;
}

// Answers only when Hawk and Dove, in that order, are the strategies in play, which is why mix[0]
// is the Hawk share. An equilibrium with one of them at 0 is passed over: a mix of 1/2 and 1/2
// gives 1/2, but 1 and 0 gives nothing.
std::optional<Fraction> hawkdoveequilibrium(const SimulationSettings& settings) {
    const std::vector<Strategy> hawkdove{Strategy::Hawk, Strategy::Dove};
    if (strategiesinplay(settings) != hawkdove) return std::nullopt;
    for (const auto& e : analysegame(hawkdove, rowpayoffs(settings)).equilibria) {
        if (e.mix[0] > Fraction(0) && e.mix[1] > Fraction(0)) return e.mix[0];
    }
    return std::nullopt;
}

std::string charttitle(const SimulationSettings& s, long long runs, long long firstrun, std::uint64_t seed,
                       int every) {
    std::string title = settingstitle(s);
    // Run 0 as the first run and a record of every turn are the plain case and go unmentioned.
    title += "; " + std::to_string(runs) + (runs == 1 ? " run" : " runs");
    if (firstrun != 0) title += " from run " + std::to_string(firstrun);
    title += ", seed " + std::to_string(seed);
    if (every > 1) title += "; " + everytext(every);
    return title;
}

// The equilibrium is offered as a line only for one population, whose single Hawk share it can be
// compared with.
std::optional<Fraction> hawkdoveline(const SimulationSettings& settings) {
    if (settings.mode != PopulationMode::OnePopulation) return std::nullopt;
    return hawkdoveequilibrium(settings);
}

ChartReferences chartreferences(const SimulationSettings& settings, const std::vector<Strategy>& strategies,
                                int every) {
    ChartReferences out;
    out.gameequilibrium = hawkdoveline(settings);
    // Two populations have no one Hawk share to draw, and their rest points
    // take long to find.
    const auto point = settings.mode == PopulationMode::OnePopulation
                           ? hawkreference(settings, restpoints(settings))
                           : std::nullopt;
    if (point) {
        out.restpoint = point->share[0][static_cast<std::size_t>(slot(Strategy::Hawk))];
        out.restpointlabel = restpointlabel(settings, *point);
    }
    const ExpectedPath path = expectedpath(settings, every);
    // NaN keeps the place of a share the path doesn't have. The lists are flat, turn by turn with
    // the strategies inside, so a skipped entry would shift all later ones: with two strategies,
    // the second one at the third recorded turn is entry 5.
    const double none = std::numeric_limits<double>::quiet_NaN();
    const bool two = settings.mode == PopulationMode::TwoPopulations;
    // The path's own turns set the sampling, so the loop asks only for turns that the sampling
    // records.
    const TurnSampling sampling{every, path.turns()};
    for (int at = 1; at <= sampling.recorded(); ++at) {
        const int turn = sampling.turnat(at);
        for (Strategy s : strategies) {
            out.expected.push_back(expectedshare(path, turn, s).value_or(none));
            // With one population this loop never runs, and both lists of populationexpected stay
            // empty.
            for (int p = 1; p <= 2 && two; ++p) {
                out.populationexpected[static_cast<std::size_t>(p - 1)].push_back(
                    expectedshare(path, turn, p, s).value_or(none));
            }
        }
    }
    return out;
}

// Statistics of both populations with their distance take precedence, and turns is then not used,
// so out.bands stays as it was made. If one of the three is missing, the chart falls back to
// turns, and without that there is no chart.
std::optional<TurnChart> turnchart(const TurnStats* turns, const std::array<const TurnStats*, 2>& populations,
                                   const TurnDistance* distance, const TurnSampling& sampling) {
    TurnChart out;
    out.sampling = sampling;
    const auto bandsof = [&](const TurnStats& stats) {
        ShareBands bands = stats.bands();
        // The sampling goes into each set of bands as well as into the chart, so that every part
        // places its entries on the same turns.
        bands.sampling = sampling;
        return bands;
    };
    if (populations[0] && populations[1] && distance) {
        out.strategies = populations[0]->strategies();
        out.populations = {bandsof(*populations[0]), bandsof(*populations[1])};
        out.distance = distance->means();
        return out;
    }
    if (!turns) return std::nullopt;
    out.strategies = turns->strategies();
    out.bands = bandsof(*turns);
    return out;
}

// The two wordings name the same measure. With Hawks and Doves alone, both strategies differ by
// the same amount: Hawk shares of 0.7 and 0.4 give (0.3 + 0.3) / 2 = 0.3, which is |h1 - h2|.
std::string distancelabel(const std::vector<Strategy>& strategies) {
    if (strategies == std::vector<Strategy>{Strategy::Hawk, Strategy::Dove})
        return "mean over the runs of |h1 - h2|, h the Hawk share of each population";
    return "mean over the runs of half the sum of |s1 - s2| over the strategies, s each strategy's share "
           "of each population (with Hawks and Doves alone |h1 - h2|)";
}

// Lists the settings that bear on the batch, in the order of fields(), not of the axes. A swept
// setting shows its whole list as given, the others their one value, and a switch that is on just
// its name.
std::string appliedsettingstext(const Sweep& sweep) {
    const bool two = sweep.twopopulations();
    std::string out;
    for (const FieldInfo& f : fields()) {
        const auto axis = std::find_if(sweep.axes.begin(), sweep.axes.end(),
                                       [&](const Axis& a) { return a.field == f.field; });
        const int value = fieldvalue(sweep.base, f.field);
        if (f.population == 2 && !two) continue;
        if (f.kind == FieldKind::Switch && value == 0) continue;
        // The base holds only the first value of a swept list, so a swept setting is kept even
        // where that value is the default.
        if (axis == sweep.axes.end() && atlaterdefault(f, sweep.base)) continue;
        if (f.needs && fieldvalue(sweep.base, *f.needs) == 0) continue;  // always 0 then
        if (!out.empty()) out += ", ";
        out += std::string(f.name);
        if (f.kind == FieldKind::Switch) continue;
        out += " " + (axis != sweep.axes.end() ? axis->text : fieldtext(f.field, value));
    }
    if (sweep.base.payoffs) out += ", payoffs " + payoffstext(*sweep.base.payoffs);
    // A value list is the user's text: it must not break the title's lines.
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return out;
}

std::string sweepcharttitle(const Sweep& sweep, long long runs, long long firstrun,
                            const std::optional<std::uint64_t>& seed, const MapValue* value) {
    const std::string settings = appliedsettingstext(sweep);
    std::string title;
    const auto name = [&](std::size_t i) { return "--" + std::string(fieldinfo(sweep.axes[i].field).name); };
    // The other branch names axes 0 and 1, so the sweep must have at least one axis, and two where
    // it isn't one.
    if (sweep.axes.size() == 1) {
        title = (value ? mapvaluetitle(*value) : "Mean final share of each strategy") + " against " + name(0);
    } else {
        title = mapvaluetitle(value ? *value : defaultmapvalue()) + " over " + name(0) + " (across) and " +
                name(1) + " (up)";
    }
    title += "\n" + settings;
    title += "\n" + std::to_string(runs) + (runs == 1 ? " run" : " runs") + " of each point";
    if (firstrun != 0) title += " from run " + std::to_string(firstrun);
    // Without a seed the title says "unknown" rather than leaving it out.
    title += ", seed " + (seed ? std::to_string(*seed) : std::string("unknown"));
    return title;
}

namespace {

// The shares of the game's one evolutionarily stable equilibrium. Between two
// populations a mix is never stable, so only one population has one.
std::optional<std::vector<double>> stablemix(const SimulationSettings& s,
                                             const std::vector<Strategy>& shown) {
    if (s.mode == PopulationMode::TwoPopulations) return std::nullopt;
    const GameAnswer game = analysegame(strategiesinplay(s), rowpayoffs(s));
    const Equilibrium* stable = nullptr;
    for (const Equilibrium& e : game.equilibria) {
        if (e.stability != Stability::EvolutionarilyStable) continue;
        // With a second stable equilibrium there is no single answer to draw, so none is given.
        if (stable) return std::nullopt;
        stable = &e;
    }
    if (!stable) return std::nullopt;
    // The shares follow the order of shown, not the game's. A shown strategy that isn't in play
    // gets 0: a game of two at 1/2 each, with three shown, gives 0.5, 0.5 and 0.
    std::vector<double> out;
    for (const Strategy shownstrategy : shown) {
        const auto at = std::find(game.strategies.begin(), game.strategies.end(), shownstrategy);
        out.push_back(at == game.strategies.end()
                          ? 0.0
                          : stable->mix[static_cast<std::size_t>(at - game.strategies.begin())].value());
    }
    return out;
}

}  // namespace

SweepChart sweepchartframe(const Sweep& sweep, long long runs, long long firstrun,
                           const std::optional<std::uint64_t>& seed, const MapValue* value) {
    SweepChart chart;
    chart.axes = sweep.axes;
    // A map over two settings has room for one value a point, so it falls back to the default one.
    // This must precede the title, which is given the same value.
    if (sweep.axes.size() == 2 && !value) value = &defaultmapvalue();
    if (value) chart.value = *value;
    chart.strategies =
        sweep.axes.size() == 2 ? std::vector<Strategy>{Strategy::Hawk} : sweepstrategies(sweep);
    // Makes a slot for every point now, since addsweeppoint writes by index and doesn't grow the
    // list.
    chart.points.resize(static_cast<std::size_t>(sweep.points()));
    chart.title = sweepcharttitle(sweep, runs, firstrun, seed, value);
    chart.twopopulations = sweep.twopopulations();
    return chart;
}

namespace {

// The chart's one value at the point, in place of the strategies' shares.
void addpointvalue(SweepChartPoint& p, const MapValue& value, const SimulationSettings& settings,
                   std::span<const ValueCounts> counts, const PointModel* model) {
    // A sweep can hold points with one population and points with two, so this is decided at each
    // point. An absent value still adds an empty mean, which keeps the list's first entry in
    // place.
    p.absent = value.population == 2 && settings.mode != PopulationMode::TwoPopulations;
    const Statistics st = mapstatistics(value, counts);
    p.mean.push_back(p.absent ? std::nullopt : st.mean);
    // Without a confidence interval both bounds fall back to the mean just added, and the interval
    // shrinks to a point.
    p.low.push_back(st.ciLow ? st.ciLow : p.mean.back());
    p.high.push_back(st.ciHigh ? st.ciHigh : p.mean.back());
    // This model expects the run values alone.
    if (model && value.row < valuecount) p.expected.push_back(model->values[value.row]);
}

}  // namespace

// Call it once for each point: the values are appended, so a second call would lengthen the
// point's lists. Points may come in any order, as each is found by its index. model may be null,
// which leaves the expected values and the rest shares empty.
void addsweeppoint(SweepChart& chart, const Sweep& sweep, long long point,
                   std::span<const ValueCounts> counts, const PointModel* model) {
    SweepChartPoint& p = chart.points[static_cast<std::size_t>(point)];
    p.at = sweep.coordinates(point);
    if (chart.value) {
        addpointvalue(p, *chart.value, sweep.at(point), counts, model);
        return;
    }
    // counts is indexed by the strategy's slot, while the point's lists follow chart.strategies.
    // All of them, game included, must keep that one order to be read side by side.
    for (const Strategy s : chart.strategies) {
        const Statistics st = describe(counts[static_cast<std::size_t>(slot(s))]);
        p.mean.push_back(st.mean);
        p.low.push_back(st.ciLow ? st.ciLow : st.mean);
        p.high.push_back(st.ciHigh ? st.ciHigh : st.mean);
        if (model) p.expected.push_back(model->values[static_cast<std::size_t>(slot(s))]);
    }
    if (model) p.rest = model->restshares;
    p.game = stablemix(sweep.at(point), chart.strategies);
}

}  // namespace tussle::experiment
