// Which runs a batch's options ask for, and what each run hands back with its
// numbers: the one reading of the options that tussle-batch and the Python
// module share.
#pragma once

#include <cstdint>

#include "experiment/batchoptions.h"
#include "experiment/runner.h"
#include "experiment/sweep.h"

namespace tussle::experiment {

// A batch seed from the system clock.
std::uint64_t clockseed();

// The plan of the options' runs with the batch seed `seed`.
BatchPlan batchplan(const BatchOptions& options, std::uint64_t seed);

}  // namespace tussle::experiment
