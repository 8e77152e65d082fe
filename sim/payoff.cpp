#include "sim/payoff.h"

namespace tussle {

namespace {

float cumulative(int part, int whole) {
    return static_cast<float>(static_cast<double>(part) / static_cast<double>(whole));
}

}  // namespace

DrawShares drawshares(const Counts& count) {
    DrawShares shares;
    const std::int16_t t = total(count);
    if (t <= 0) return shares;
    const int h = count[0];
    const int d = count[1];
    const int b = count[2];
    shares.hawk = cumulative(h, t);
    shares.hawkdove = cumulative(h + d, t);
    shares.hawkdovebully = cumulative(h + d + b, t);
    shares.members = true;
    // r equal to the Hawk share: the first strategy after Hawk that has members;
    // with Hawks alone that is r == 1, which the source never gives.
    shares.tieslot = 0;
    for (std::int16_t s = 1; s < strategycount; ++s) {
        if (count[static_cast<std::size_t>(s)] > 0) {
            shares.tieslot = s;
            break;
        }
    }
    return shares;
}

std::optional<Strategy> drawstrategy(const Counts& count, float r) {
    const DrawShares shares = drawshares(count);
    if (!shares.members) return std::nullopt;
    return drawfrom(shares, r);
}

}  // namespace tussle
