// Statistics and charts of runs read back from per-run CSV files, such as the
// pieces of a batch made on many machines: the same as those of the same runs
// made in one batch.
#pragma once

#include <ostream>

#include "batch/options.h"

namespace tussle::batch {

// Reads every file of options.statsfrom, checks that together they are runs
// of one batch, each once, every point with the same runs, and prints their
// statistics (and writes their chart). A file that is not such runs gets one
// line on `err` naming it and the line at fault, exit code 2, and nothing is
// written. Throws std::runtime_error when an output cannot be written.
int combineprogram(const experiment::BatchOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tussle::batch
