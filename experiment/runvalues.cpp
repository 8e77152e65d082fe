#include "experiment/runvalues.h"

namespace tussle::experiment {

RunValues runvalues(const RunOutcome& outcome) {
    RunValues values;
    // Each value is made in its place: an optional formed apart and copied in
    // is written in pieces and read back whole, which stalls every copy.
    eachrunvalue(outcome, [&](std::size_t i, const Fraction& q) { values[i].emplace(q); });
    return values;
}

}  // namespace tussle::experiment
