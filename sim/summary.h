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

// Inline: the per-run CSV takes it for each of a batch's runs, and most of
// what it makes is then used where it stands.
inline SummaryNumbers summarynumbers(const RunOutcome& outcome) {
    const bool both = outcome.mode == PopulationMode::TwoPopulations;
    const Counts& one = outcome.final[0];
    const Counts& two = outcome.final[1];
    const long long all = total(one) + (both ? total(two) : 0);
    const auto share = [&](std::size_t s) { return Fraction{one[s] + (both ? two[s] : 0), all}; };
    // Growth is measured against the final total.
    const auto growth = [](const Counts& final, int initial) {
        const long long end = total(final);
        return Fraction{end - initial, end};
    };
    // Formed whole, not filled in: each field is written once.
    static_assert(strategycount == 4);
    return {{share(0), share(1), share(2), share(3)},
            growth(one, outcome.initialtotal[0]),
            both ? std::optional<Fraction>(growth(two, outcome.initialtotal[1])) : std::nullopt};
}

}  // namespace tussle
