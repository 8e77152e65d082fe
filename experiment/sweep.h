// The settings of a batch: one value or a list of values for each setting,
// and every combination of the lists a point of its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/settings.h"

namespace tussle::experiment {

// The settings a value flag sets, in the order of --help and of the setting
// columns of the output.
enum class Field {
    Mode,
    Hawks1,
    Doves1,
    Bullies1,
    Retaliators1,
    Hawks2,
    Doves2,
    Bullies2,
    Retaliators2,
    Turns,
    Reproduction,
    Death,
    Mutation
};
inline constexpr int fieldcount = 13;

struct FieldInfo {
    Field field;
    const char* name;   // the column's name; the flag is "--" and the name
    IntRange range;     // the allowed values as whole numbers: mutation in hundredths
    const char* title;  // for a chart's axis
};

const std::array<FieldInfo, fieldcount>& fields();
const FieldInfo& fieldinfo(Field f);

// A field's value as a whole number: the mode is 1 or 2, the mutation rate in
// hundredths of a percent.
int fieldvalue(const SimulationSettings& s, Field f);
void setfield(SimulationSettings& s, Field f, int value);
// The value as the flag takes it: "0.05" for 5 hundredths of mutation.
std::string fieldtext(Field f, int value);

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
};

// The number of points a sweep with these many values per axis has, or -1
// above `most`.
long long pointcount(const std::vector<std::size_t>& sizes, long long most);

// Run `run` of the point with settings `s` in the batch with seed `batchseed`
// has this seed wherever and in whichever piece it is computed, and whichever
// other points the batch has.
std::uint64_t settingskey(const SimulationSettings& s);
std::uint64_t runseed(std::uint64_t batchseed, std::uint64_t settingskey, long long run);

}  // namespace tussle::experiment
