#include "sim/poolmoves.h"

#include <algorithm>

#include "sim/payoff.h"

namespace tussle {

namespace {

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

}  // namespace

double PoolMoves::total() const {
    double sum = 0;
    for (int i = 0; i < size; ++i) sum += move[static_cast<std::size_t>(i)].chance;
    return sum;
}

PoolMoves permembermoves(Strategy s, const Shares& opponents, PopulationMode mode) {
    const bool one = mode == PopulationMode::OnePopulation;
    PoolMoves moves;
    for (Strategy t : codeorder) {
        const double y = opponents[static_cast<std::size_t>(slot(t))];
        const int own = payoff(s, t).row;
        // In one population s meets s with chance share squared, which is half
        // of what the two seats give; both payoffs then land in the one pool.
        if (one && t == s) {
            add(moves, 2 * own, y / 2);
        } else {
            add(moves, own, y);
        }
    }
    return moves;
}

PoolMoves turnmoves(Strategy s, double share, const Shares& opponents, PopulationMode mode) {
    PoolMoves moves = permembermoves(s, opponents, mode);
    const double scale = seats(mode) * share;
    for (int i = 0; i < moves.size; ++i) moves.move[static_cast<std::size_t>(i)].chance *= scale;
    return moves;
}

PoolRange poolrange(Strategy s, const SimulationSettings& settings) {
    const int low = mortal(s) ? std::min(settings.deaththreshold + 5, 0) : 0;
    return {low, settings.reproductionthreshold - 5};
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
