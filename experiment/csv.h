// The text forms of the batch output: locale-independent numbers and CSV lines.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "experiment/runner.h"
#include "experiment/statistics.h"
#include "experiment/sweep.h"
#include "sim/tablecsv.h"

namespace tussle::experiment {

// The double nearest the value in the shortest fixed-point form that reads back
// to the same double: "0.5", "0.3333333333333333", "-0.25", "0", "12".
std::string numbertext(double value);
std::string numbertext(const std::optional<double>& value);  // empty when absent

// The columns that end every line of the per-run, the statistics and the
// per-turn output: the point's number and each setting of `rows` (the batch's
// Sweep::columns()), the switches as 0 or 1.
std::string settingheader(std::span<const FieldInfo> rows);
std::string settingcolumns(long long point, const SimulationSettings& settings,
                           std::span<const FieldInfo> rows);

// Header lines, without a line break.
std::string runheader(std::span<const FieldInfo> rows);
std::string statsheader(std::span<const FieldInfo> rows);
std::string perturnheader(std::span<const FieldInfo> rows);

// `columns` is settingcolumns() of the run's point.
void appendrunline(std::string& out, const RunRecord& record, std::string_view columns);

// Forms the same lines, keeping the text of the fractions it has formed: a
// batch's values are quotients of a few small counts, so most repeat, and the
// shortest digits of a double cost more to find than a short run costs to play.
// It keeps 1024 texts in 32 KB, which stay in a core's first cache: one writer
// a thread, kept from batch to batch, finds nearly all it needs after a few
// hundred lines.
class RunLineWriter {
public:
    void append(std::string& out, const RunRecord& record, std::string_view columns);

private:
    struct Known {
        std::uint64_t key = 0;  // numerator and denominator
        std::uint8_t size = 0;  // 0: nothing kept here
        std::array<char, 23> text{};
    };
    static constexpr int knownbits = 10;
    std::array<Known, std::size_t{1} << knownbits> known_{};
};

// The numbers of a line of statistics after its value and n, in the order of
// their columns: mean, expected, sd, ci95low, ci95high, p5, p50, p95.
std::array<std::optional<double>, 8> statsnumbers(const Statistics& s, const std::optional<double>& expected);

// A line of statistics; `expected` is the value this model's expected path
// gives, beside the runs' mean.
void appendstatsline(std::string& out, std::string_view name, const Statistics& s,
                     const std::optional<double>& expected, std::string_view columns);

}  // namespace tussle::experiment
