// The settings of a batch: one value or a list of values for each setting,
// and every combination of the lists a point of its own.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "experiment/settingfields.h"
#include "sim/strategy.h"

namespace tussle::experiment {

// A setting with more than one value.
struct Axis {
    Field field = Field::Mode;
    std::vector<int> values;  // in the order given, each once
    std::string text;         // as given
};

struct Sweep {
    // Every setting of point 0; the switches hold for every point.
    SimulationSettings base;
    // The swept settings in the order given: the first changes slowest.
    std::vector<Axis> axes;

    long long points() const;
    SimulationSettings at(long long point) const;
    // The index of each axis' value at the point.
    std::vector<std::size_t> coordinates(long long point) const;
    // The swept settings' values at the point: "death -50, reproduction 90".
    std::string label(long long point) const;
    // Some point has two populations.
    bool twopopulations() const;
    // The most turns of any point.
    int mostturns() const;
    // The rows of the settings' table its outputs show: the first
    // basefieldcount, then the later ones up to the last that is swept or off
    // its default.
    std::span<const FieldInfo> columns() const;
};

// The strategies in play at some point of the sweep, in code order.
std::vector<Strategy> sweepstrategies(const Sweep& sweep);

// The number of points a sweep with these many values per axis has, or -1
// above `most`.
long long pointcount(const std::vector<std::size_t>& sizes, long long most);

// Run `run` of the point with settings `s` in the batch with seed `batchseed`
// has this seed wherever and in whichever piece it is computed, and whichever
// other points the batch has.
std::uint64_t settingskey(const SimulationSettings& s);
// The key over the given rows of the settings' table rather than all of them.
std::uint64_t settingskey(const SimulationSettings& s, std::span<const FieldInfo> rows);
std::uint64_t runseed(std::uint64_t batchseed, std::uint64_t settingskey, long long run);

}  // namespace tussle::experiment
