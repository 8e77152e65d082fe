// What this model expects of one point's runs, beside what they gave: the
// values at the last turn, the shares at every turn and the rest point.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "experiment/runvalues.h"
#include "sim/settings.h"
#include "sim/strategy.h"

namespace tussle::experiment {

struct PointModel {
    // The run values formed from the expected counts at the last turn; empty
    // where a run's would be.
    std::array<std::optional<double>, valuecount> values{};
    // The expected share of each strategy asked for at each recorded turn,
    // index (position - 1) * strategies + strategy; empty unless asked for.
    std::vector<std::optional<double>> turnshares;
    // Each strategy's share at the one attracting rest point of a single
    // population, when asked for and there is one.
    std::optional<std::vector<double>> restshares;
};

struct ModelNeeds {
    std::vector<Strategy> turnshares;  // none: no per-turn shares
    std::vector<Strategy> restshares;  // none: no rest point
    int every = 1;                     // the turns of turnshares: every `every`-th and the last
};

// Throws std::invalid_argument for settings outside their allowed values.
PointModel pointmodel(const SimulationSettings& settings, const ModelNeeds& needs);

}  // namespace tussle::experiment
