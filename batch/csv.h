// The text forms of the batch output: locale-independent numbers and CSV lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "batch/runner.h"
#include "batch/statistics.h"
#include "sim/tablecsv.h"

namespace tussle::batch {

// The double nearest the value in the shortest fixed-point form that reads back
// to the same double: "0.5", "0.3333333333333333", "-0.25", "0", "12".
std::string numbertext(double value);
std::string numbertext(const std::optional<double>& value);  // empty when absent

extern const char* const runheader;  // header line of the default output, no line break
void appendrunline(std::string& out, const RunRecord& record);

extern const char* const statsheader;
// `expected` is the value this model's expected path gives, beside the runs' mean.
void appendstatsline(std::string& out, std::string_view name, const Statistics& s,
                     const std::optional<double>& expected);

}  // namespace tussle::batch
