// The values a sweep's chart may show for each point, chosen by --map: every
// per-run value, each population's final count of each strategy, and the
// extinctions' shares of runs and turns. What each one is at a point comes
// from the point's counts, as --stats takes them, and the map's colour scale
// from the values shown.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "experiment/extinction.h"
#include "experiment/runvalues.h"
#include "experiment/statistics.h"
#include "experiment/sweep.h"
#include "experiment/valuecounts.h"
#include "sim/run.h"

namespace tussle::experiment {

// Each population's final count of each strategy: counted for a chart alone.
inline constexpr std::size_t finalcountcount = 2 * strategycount;
inline constexpr std::array<const char*, finalcountcount> finalcountnames{
    "hawkcount1", "dovecount1", "bullycount1", "retaliatorcount1",
    "hawkcount2", "dovecount2", "bullycount2", "retaliatorcount2"};

// A point's counts: the run values', the extinctions' (experiment/extinction.h),
// then the final counts', which are left empty unless asked for.
inline constexpr std::size_t finalcountsat = valuecount + extinctionstats;
inline constexpr std::size_t pointcountsize = finalcountsat + finalcountcount;

// Counts the run's final counts of each strategy: population 2's in
// two-population runs alone.
void addfinalcounts(ValueCounts* counts, const RunOutcome& outcome);

enum class MapKind {
    Share,         // of the members, 0 to 1
    Growth,        // (final - initial) / final members, at most 1
    Members,       // a number of members
    ExtinctShare,  // of the runs, 0 to 1, with its Wilson interval
    Turn,          // a turn
};

struct MapValue {
    std::string name;   // as --map takes it, the name of its column or --stats line
    std::string words;  // "Mean final Hawk share"
    std::string unit;   // where the words do not say it: "members"
    MapKind kind = MapKind::Share;
    std::size_t row = 0;  // its counts' place among a point's counts
    int population = 0;   // 1 or 2 for a value of that population, 0 for one over both
    // Why a point's value can be missing, for the note below the map; empty
    // where every point has one.
    std::string emptynote;
};

// In the order of the per-run CSV's columns: the run values, the final
// counts, the extinctions, then their turns.
const std::vector<MapValue>& mapvalues();
const MapValue* findmapvalue(std::string_view name);
// The value --map names, or null for none (the chart's own).
const MapValue* chosenmapvalue(const std::string& name);
// Whether a chart of the value needs the final counts counted.
bool needsfinalcounts(const MapValue* value);
// The names, comma-separated, as the flag's allowed values.
std::string mapvaluelist();
// The value a map over two settings shows without --map.
const MapValue& defaultmapvalue();

// The line that refuses to show the value in the chart of `sweep`, or empty:
// a chart without a swept setting shows shares per turn, and a value of
// population 2 needs a point with two populations.
std::string mapmisfit(const MapValue& value, const Sweep& sweep);

// "Mean final size of population 1 (members)".
std::string mapvaluetitle(const MapValue& value);

// The value's statistics over a point's runs, from its `pointcountsize`
// counts: the mean with its 95% interval (Wilson's for a share of runs,
// Student's for the rest).
Statistics mapstatistics(const MapValue& value, std::span<const ValueCounts> counts);

// The colour scale's ends: the least and the greatest value shown, or a span
// about one value alone (0.01 for a share, 1 for members or turns), kept to
// the values the kind can take; 0 to 1 without any value.
std::pair<double, double> mapscale(const MapValue& value, std::span<const double> shown);

}  // namespace tussle::experiment
