// How progress reads: counts of runs and lengths of time, in words a person
// takes in at a glance, without locale.
#pragma once

#include <string>

namespace tussle::batch {

// Every digit, in groups of three: "8,000,000,000,000".
std::string groupeddigits(long long n);

// Short enough for a progress bar: every digit below 100,000 ("12,345"),
// then three figures, cut rather than rounded so that runs done never read
// as the total before they are: "123k", "1.23M", "8.00T".
std::string shortcount(long long n);

// A length of time as precise as an estimate of it can be: "45 s",
// "2 min 05 s", "12 min", "2 h 05 min", "3 days 4 h", "25 days", "3 months",
// "1.5 years".
std::string durationtext(double seconds);

}  // namespace tussle::batch
