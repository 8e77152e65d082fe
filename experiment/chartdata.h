// What the charts show, apart from drawing them: their titles, the points of
// a sweep's chart, the reference lines beside a batch's runs. A build without
// charts still collects them, so that a batch's steps are the same.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "experiment/mapvalues.h"
#include "experiment/pointmodel.h"
#include "experiment/runvalues.h"
#include "experiment/sweep.h"
#include "experiment/turndistance.h"
#include "experiment/turnstats.h"
#include "experiment/valuecounts.h"
#include "sim/fraction.h"
#include "sim/settings.h"
#include "sim/strategy.h"

namespace tussle::experiment {

// "1 population: 50 Hawks, 50 Doves" and, on a second line, "200 turns,
// reproduction 100, death -100, mutation 0%", with the switches that are on.
std::string settingstitle(const SimulationSettings& settings);

// Where only Hawks and Doves are in play: the Hawk share at which both earn the
// same in the game of the settings' payoffs (7/12 for the window's table).
std::optional<Fraction> hawkdoveequilibrium(const SimulationSettings& settings);

// With `every` above 1, the turns it shows: "recorded every 100 turns".
std::string charttitle(const SimulationSettings& settings, long long runs, long long firstrun,
                       std::uint64_t seed, int every = 1);

// In one-population runs of Hawks and Doves only: the Hawk share at which
// Hawks and Doves earn the same against the population, from the theory.
std::optional<Fraction> hawkdoveline(const SimulationSettings& settings);

// The references drawn beside the runs, each labelled with what it is.
struct ChartReferences {
    // The game's equilibrium Hawk share (hawkdoveline).
    std::optional<Fraction> gameequilibrium;
    // The Hawk share of this model's attracting rest point, with its label.
    std::optional<double> restpoint;
    std::string restpointlabel;
    // This model's expected share at each recorded turn (every `every`-th
    // and the last) of each strategy of the bands, indexed as ShareBands'
    // values; empty for none.
    std::vector<double> expected;
    // The same within population 1 and within population 2, in two populations.
    std::array<std::vector<double>, 2> populationexpected;
};

ChartReferences chartreferences(const SimulationSettings& settings, const std::vector<Strategy>& strategies,
                                int every = 1);

// The chart of one point's runs per turn: in one population the bands over
// it; in two each population's bands and how far their mixes lie apart
// (experiment/turndistance.h).
struct TurnChart {
    std::vector<Strategy> strategies;
    std::optional<ShareBands> bands;  // over the populations that take part, where drawn
    std::optional<std::array<ShareBands, 2>> populations;
    std::vector<double>
        distance;             // the mean at each recorded turn (index position - 1), NaN where no run counts
    TurnSampling sampling{};  // which turns are recorded
};

// The chart from a point's statistics: those of each population with their
// distance where both are given, else those over the populations that take
// part. None where neither is given. `sampling` says which turns they hold.
std::optional<TurnChart> turnchart(const TurnStats* turns, const std::array<const TurnStats*, 2>& populations,
                                   const TurnDistance* distance, const TurnSampling& sampling = {});

// What the distance between two populations' mixes is, for the chart's key:
// with Hawks and Doves alone the Hawk shares' difference.
std::string distancelabel(const std::vector<Strategy>& strategies);

struct SweepChartPoint {
    std::vector<std::size_t> at;  // each axis' value index; empty for a point without runs
    // Per strategy of the chart: the mean final share over both populations,
    // its 95% confidence interval, and what this model expects.
    std::vector<std::optional<double>> mean, low, high, expected;
    // Per strategy: its share at this model's one attracting rest point.
    std::optional<std::vector<double>> rest;
    // Per strategy: its share at the game's one evolutionarily stable
    // equilibrium, in one population.
    std::optional<std::vector<double>> game;
    // The chart's value has no meaning at the point: population 2's at a
    // point of one population.
    bool absent = false;
};

struct SweepChart {
    std::vector<Axis> axes;  // one or two
    std::vector<Strategy> strategies;
    bool twopopulations = false;          // some point has two: the shares are over both
    std::vector<SweepChartPoint> points;  // by point number
    std::string title;
    // The value each point shows in place of the strategies' shares, as the
    // points' one entry: always over two settings (the Hawk share unless
    // --map chose another), over one only where --map chose it.
    std::optional<MapValue> value;
};

// The settings that the sweep's runs read, as the flags take them: without
// population 2's where no point has two populations, the counts of a strategy
// switched off, and the switches that are off. "mode 1, hawks1 50, doves1 50,
// turns 200, reproduction 100, death -200:0:20, mutation 0".
std::string appliedsettingstext(const Sweep& sweep);

// The title of a sweep's chart: what it shows (`value`, or the strategies'
// shares over one setting and the Hawk share over two), the settings that
// apply and the runs and seed, each on a line of its own.
std::string sweepcharttitle(const Sweep& sweep, long long runs, long long firstrun,
                            const std::optional<std::uint64_t>& seed, const MapValue* value = nullptr);

// The chart of a sweep before its points come in: over two settings a map of
// `value` (the Hawk share without one), over one the shares of the
// strategies in play, or `value` where given. The title as sweepcharttitle
// gives it.
SweepChart sweepchartframe(const Sweep& sweep, long long runs, long long firstrun,
                           const std::optional<std::uint64_t>& seed, const MapValue* value = nullptr);

// The point's place and the statistics of its runs' values; what this model
// expects and its rest point where `model` is given. `counts` are the
// point's `pointcountsize` counts.
void addsweeppoint(SweepChart& chart, const Sweep& sweep, long long point,
                   std::span<const ValueCounts> counts, const PointModel* model);

}  // namespace tussle::experiment
