/*
 * Draws one strategy straight from counts, forming the shares afresh each call.
 */
#include "sim/payoff.h"

namespace tussle {

std::optional<Strategy> drawstrategy(const Counts& count, float r) {
    const DrawShares shares = drawshares(count);
    // Without members the bounds stay 0, and any r would give slot 3.
    if (!shares.members) return std::nullopt;
    return drawfrom(shares, r);
}

}  // namespace tussle
