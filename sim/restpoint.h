// This model's rest points: the mixes at which every strategy present gains
// members at the same rate per member, so the expected shares stand still.
// They differ from the game's equilibria: pools reset to 0 at a birth, lose
// what lay above the threshold, and breed one member at a time.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "sim/growth.h"
#include "sim/poolmoves.h"
#include "sim/settings.h"
#include "sim/strategy.h"
#include "sim/summary.h"

namespace tussle {

struct RestPoint {
    // Per population (index 0 = population 1) and strategy slot; population 2
    // only in two-population mode.
    std::array<Shares, 2> share{};
    // The share as a fraction where it is one with a denominator of at most
    // 100, to within 1e-10.
    std::array<std::array<std::optional<Fraction>, strategycount>, 2> exact{};
    // Every strategy in play has members there; otherwise the point lies on
    // an edge of the mix.
    bool inside = false;
    // Every small change of the shares dies away: within the mix by the
    // linearised mean dynamics, and no strategy in play that has no members
    // there grows faster than those that have.
    bool attracting = false;
};

struct RestPoints {
    // The strategies in play in each population that takes part.
    std::array<std::vector<Strategy>, 2> inplay;
    // A population that takes part has no members, so no encounter ever
    // happens and nothing changes.
    bool noencounter = false;
    // Those inside the mix first, then those on its edges.
    std::vector<RestPoint> points;
    // Besides these, whole lines or surfaces of mixes are rest points: where
    // two strategies meet only opponents against whom they fare alike. They
    // are not listed.
    bool continua = false;
};

// Each pool is taken to have settled into its long run under the mix (see
// poolchain.h): the shares move slowly against the pools, by one member among
// many at a time. Throws std::invalid_argument for settings outside their
// allowed values.
RestPoints restpoints(const SimulationSettings& settings);

// The fraction with a denominator of at most maxden nearest x, when it lies
// within tolerance of x.
std::optional<Fraction> smallfraction(double x, long long maxden = 100, double tolerance = 1e-10);

}  // namespace tussle
