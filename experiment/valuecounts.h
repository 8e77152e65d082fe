// How often each exact value occurred over the runs of a batch. Every summary
// value and total is a quotient of small whole numbers, so a batch of any size
// has few distinct values: memory follows them, not the number of runs.
#pragma once

#include <cstddef>
#include <vector>

#include "sim/summary.h"

namespace tussle::experiment {

class ValueCounts {
public:
    struct Entry {
        Fraction value;  // reduced, den > 0
        long long count = 0;
    };

    // An undefined value (den 0) is not counted.
    void add(Fraction q);
    long long total() const { return total_; }
    // The distinct values in increasing order.
    std::vector<Entry> sorted() const;

private:
    // Open addressing on the pairs as given; equal values of different
    // pairs (1/2, 2/4) are merged only when sorted.
    struct Slot {
        long long num = 0;
        long long den = 0;  // 0: empty
        long long count = 0;
    };
    void grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    long long total_ = 0;
};

}  // namespace tussle::experiment
