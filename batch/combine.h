// Statistics and charts of runs read back from per-run CSV files, such as the
// pieces of a batch made on many machines: the same as those of the same runs
// made in one batch.
#pragma once

#include <ostream>

#include "batch/options.h"

namespace tussle::batch {

// Reads every file of options.statsfrom, checks that together they are every
// run of the batch their header piece describes, each once, and prints their
// statistics (and writes their chart). Files that are not such runs get one
// line on `err`, naming the file and line at fault or the pieces missing,
// exit code 2, and nothing is written. Throws std::runtime_error when an
// output cannot be written.
int combineprogram(const experiment::BatchOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tussle::batch
