// Summary statistics of one value over the runs of a batch.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace tussle::batch {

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

// Percentile p in [0, 1] of sorted values, interpolating linearly between the
// two nearest ranks (rank p (n - 1), counted from 0).
double percentile(const std::vector<double>& sorted, double p);

// The 0.975 quantile of Student's t distribution with df degrees of freedom.
double tquantile975(long long df);

// The values in run order; sums run in that order so the answer does not
// depend on how the runs were spread over threads.
Statistics describe(std::vector<double> values);

}  // namespace tussle::batch
