/*
 * Divides the payoff expected per step, each move's change weighted by its chance, by births less
 * deaths, both taken from the same moves.
 */
#include "sim/membercost.h"

#include "sim/payoffrules.h"
#include "sim/poolchain.h"

namespace tussle {

std::optional<double> pointspermember(const SimulationSettings& settings, Strategy s,
                                      const Shares& opponents) {
    if (mortal(s) && settings.deaththreshold == 0) return std::nullopt;
    const PoolMoves moves = permembermoves(s, opponents, settings.mode, rowpayoffs(settings));
    double payoff = 0;
    for (int i = 0; i < moves.size; ++i) {
        const PoolMove& move = moves.move[static_cast<std::size_t>(i)];
        payoff += move.change * move.chance;
    }
    const PoolRates rates = stationaryrates(s, moves, settings);
    const double members = rates.births - rates.deaths;
    // Keeps the divisor above 0; 2 points and 0.02 members per step give 100.
    if (payoff <= 0 || members <= 0) return std::nullopt;
    return payoff / members;
}

}  // namespace tussle
