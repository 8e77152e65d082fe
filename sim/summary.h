// The summary of a run as numbers: four overall shares and two growth figures,
// each the exact quotient of two counts. Texts are formed from these.
#pragma once

#include <array>
#include <optional>

#include "sim/fraction.h"
#include "sim/run.h"

namespace tussle {

struct SummaryNumbers {
    // Hawk, Dove, Bully, Retaliator in code order, over both populations together
    // in a two-population run.
    std::array<Fraction, strategycount> share{};
    Fraction growth1{};
    std::optional<Fraction> growth2;  // only in a two-population run
};

SummaryNumbers summarynumbers(const RunOutcome& outcome);

}  // namespace tussle
