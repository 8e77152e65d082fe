/*
 * Turns one strategy's encounters into the chances of each change to its pool, then says where a
 * changed pool lands. turnmoves scales the moves that permembermoves gathers. poolrange and settle
 * read the same two thresholds and must agree on which side of them a value falls.
 */
#include "sim/poolmoves.h"

#include <algorithm>

#include "sim/payoff.h"
#include "sim/payoffrules.h"

namespace tussle {

namespace {

// Merges equal changes, so one call per strategy, as permembermoves makes, cannot overfill the
// array.
void add(PoolMoves& moves, int change, double chance) {
    if (change == 0 || chance <= 0) return;
    for (int i = 0; i < moves.size; ++i) {
        if (moves.move[static_cast<std::size_t>(i)].change == change) {
            moves.move[static_cast<std::size_t>(i)].chance += chance;
            return;
        }
    }
    moves.move[static_cast<std::size_t>(moves.size++)] = {change, chance};
}

// Rounds down for b > 0, where plain division rounds toward 0: floordiv(-7, 5) is -((7 + 4) / 5) =
// -2.
int floordiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

double PoolMoves::total() const {
    double sum = 0;
    for (int i = 0; i < size; ++i) sum += move[static_cast<std::size_t>(i)].chance;
    return sum;
}

PoolMoves permembermoves(Strategy s, const Shares& opponents, PopulationMode mode,
                         const PayoffMatrix& payoffs) {
    const bool one = mode == PopulationMode::OnePopulation;
    PoolMoves moves;
    for (Strategy t : codeorder) {
        const double y = opponents[static_cast<std::size_t>(slot(t))];
        const int own = payoffs[static_cast<std::size_t>(slot(s))][static_cast<std::size_t>(slot(t))];
        // In one population s meets s with chance share squared, which is half
        // of what the two seats give; both payoffs then land in the one pool.
        if (one && t == s) {
            // With y = 0.4, turnmoves makes this 2 * 0.4 * 0.2 = 0.16, the share squared.
            add(moves, 2 * own, y / 2);
        } else {
            add(moves, own, y);
        }
    }
    return moves;
}

PoolMoves turnmoves(Strategy s, double share, const Shares& opponents, PopulationMode mode,
                    const PayoffMatrix& payoffs) {
    PoolMoves moves = permembermoves(s, opponents, mode, payoffs);
    const double scale = seats(mode) * share;
    for (int i = 0; i < moves.size; ++i) moves.move[static_cast<std::size_t>(i)].chance *= scale;
    return moves;
}

PoolRange poolrange(Strategy s, const SimulationSettings& settings) {
    const int g = poolgrain(rowpayoffs(settings));
    // The least multiple of g above the death threshold, the greatest below the reproduction threshold.
    const int above = (floordiv(settings.deaththreshold, g) + 1) * g;
    // The - 1 shuts out the threshold itself, which settle counts as a birth: threshold 50 and g 5
    // give 49 / 5 = 9, so 45.
    const int below = floordiv(settings.reproductionthreshold - 1, g) * g;
    // The min keeps 0, where births and deaths reset the pool, in range: death threshold 0 with g
    // 5 makes above 5.
    return {mortal(s) ? std::min(above, 0) : 0, below, g};
}

Settled settle(Strategy s, int value, const SimulationSettings& settings) {
    Settled out{value, false, false};
    if (out.value >= settings.reproductionthreshold) {
        out.birth = true;
        out.value = 0;
    }
    if (mortal(s) && out.value <= settings.deaththreshold) {
        out.death = true;
        out.value = 0;
    }
    return out;
}

}  // namespace tussle
