// The summary of a run as numbers: four overall shares and two growth figures,
// each the exact quotient of two counts. Texts are formed from these.
#pragma once

#include <array>
#include <optional>

#include "sim/run.h"

namespace tussle {

// num / den; a den of 0 means the value is undefined (a population with no members).
struct Quotient {
    long long num = 0;
    long long den = 0;
    bool defined() const { return den != 0; }
    double value() const { return static_cast<double>(num) / static_cast<double>(den); }
};

struct SummaryNumbers {
    // Hawk, Dove, Bully, Retaliator in code order, over both populations together
    // in a two-population run.
    std::array<Quotient, strategycount> share{};
    Quotient growth1{};
    std::optional<Quotient> growth2;  // only in a two-population run
};

SummaryNumbers summarynumbers(const RunOutcome& outcome);

}  // namespace tussle
