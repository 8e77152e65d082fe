#include "sim/growth.h"

#include <limits>

#include "sim/breed.h"
#include "sim/payoffrules.h"
#include "sim/poolchain.h"

namespace tussle {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

}  // namespace

Shares growthin(const SimulationSettings& settings, const Mix& mix, std::size_t p, unsigned wanted) {
    const PopulationMode mode = settings.mode;
    const bool one = mode == PopulationMode::OnePopulation;
    const double mutation = mutationchance(settings);
    // Mutants need every pool's births.
    if (mutation > 0) wanted = everystrategy;
    const double k = seats(mode);
    const Shares& x = mix[p];
    const Shares& opponents = mix[one ? 0 : 1 - p];
    const PayoffMatrix payoffs = rowpayoffs(settings);
    std::array<PoolRates, strategycount> rates;
    double births = 0;  // per turn, over the population's size
    for (Strategy s : codeorder) {
        const auto i = static_cast<std::size_t>(slot(s));
        if (!(wanted & (1u << i))) continue;
        rates[i] = stationaryrates(s, permembermoves(s, opponents, mode, payoffs), settings);
        births += k * x[i] * rates[i].births;
    }
    Shares g{};
    for (Strategy s : codeorder) {
        const auto i = static_cast<std::size_t>(slot(s));
        if (!(wanted & (1u << i))) continue;
        // Terms that do not grow with the strategy's own members: its mutants,
        // and at death threshold 0 the death in every turn in which a pool of
        // 0 is not played.
        double apart = mutation * births / strategycount;
        if (mortal(s) && settings.deaththreshold == 0) {
            const double unplayed = one ? (1 - x[i]) * (1 - x[i]) : 1 - x[i];
            apart -= rates[i].atzero * unplayed;
        }
        const double own = k * (rates[i].births - rates[i].deaths);
        if (x[i] > 0) {
            g[i] = own + apart / x[i];
        } else {
            g[i] = apart > 0 ? infinity : apart < 0 ? -infinity : own;
        }
    }
    return g;
}

Mix growthpermember(const SimulationSettings& settings, const Mix& mix) {
    Mix g{};
    for (std::size_t p = 0;
         p < static_cast<std::size_t>(settings.mode == PopulationMode::OnePopulation ? 1 : 2); ++p) {
        g[p] = growthin(settings, mix, p, everystrategy);
    }
    return g;
}

}  // namespace tussle
