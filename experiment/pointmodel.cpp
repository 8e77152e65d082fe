#include "experiment/pointmodel.h"

#include "sim/expectedpath.h"
#include "sim/modeltext.h"
#include "sim/restpoint.h"

namespace tussle::experiment {

PointModel pointmodel(const SimulationSettings& settings, const ModelNeeds& needs) {
    PointModel out;
    const ExpectedPath path = expectedpath(settings);
    const auto summary = expectedsummary(path, settings);
    std::copy(summary.begin(), summary.end(), out.values.begin());
    const ExpectedCounts& last = path.counts.back();
    const bool both = settings.mode == PopulationMode::TwoPopulations;
    for (std::size_t p = 0; p < (both ? 2u : 1u); ++p) {
        double all = 0;
        for (const double n : last[p]) all += n;
        if (all <= 0) continue;
        for (std::size_t s = 0; s < strategycount; ++s)
            out.values[population1at + 4 * p + s] = last[p][s] / all;
    }
    for (int turn = 1; turn <= path.turns() && !needs.turnshares.empty(); ++turn) {
        for (const Strategy s : needs.turnshares) out.turnshares.push_back(expectedshare(path, turn, s));
    }
    if (!needs.restshares.empty()) {
        if (const auto point = hawkreference(settings, restpoints(settings))) {
            std::vector<double> shares;
            for (const Strategy s : needs.restshares)
                shares.push_back(point->share[0][static_cast<std::size_t>(slot(s))]);
            out.restshares = shares;
        }
    }
    return out;
}

}  // namespace tussle::experiment
