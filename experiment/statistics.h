// Summary statistics of one value over the runs of a batch, from the counts of
// its exact values.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "experiment/valuecounts.h"

namespace tussle::experiment {

struct Statistics {
    std::size_t n = 0;
    std::optional<double> mean;
    std::optional<double> deviation;  // sample standard deviation (divisor n - 1)
    std::optional<double> ciLow;      // 95% confidence interval of the mean (Student t)
    std::optional<double> ciHigh;
    std::optional<double> p5;
    std::optional<double> p50;
    std::optional<double> p95;
};

// Percentile pnum / pden of the n values that `sorted` counts, interpolating
// linearly between the two nearest ranks (rank p (n - 1), counted from 0).
// Computed exactly and rounded once, so that an exact decimal such as 5.95
// comes out as the double nearest it.
double percentile(const std::vector<ValueCounts::Entry>& sorted, long long n, long long pnum, long long pden);

// The 0.975 quantile of Student's t distribution with df degrees of freedom.
double tquantile975(long long df);

// The mean is computed in double-double arithmetic and rounded once, and the
// sums run over the values in order, so that the answer depends neither on the
// order of the runs nor on how they were spread over threads.
Statistics describe(const ValueCounts& counts);

}  // namespace tussle::experiment
