// A results table as CSV: the header row, then one line per turn. tussle-batch's
// --table writes one such block per run; the window saves its grid in the same form.
#pragma once

#include <string>
#include <string_view>

#include "sim/results.h"

namespace tussle {

// A CSV field, quoted only when it holds a comma, a quote or a line break.
std::string csvfield(std::string_view text);

// The table's rows, the header row first, one CSV line each.
void appendtable(std::string& out, const ResultsTable& table);

}  // namespace tussle
