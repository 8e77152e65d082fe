/*
 * Forms one expected path for the settings and reads the answers off it: its summary fills the
 * values, the shares at the last turn go in from population1at on, and the per-turn shares are
 * sampled from the same path. The rest point comes from the settings without the path, and is
 * looked for only when asked for.
 */
#include "experiment/pointmodel.h"

#include "experiment/turnsampling.h"
#include "sim/expectedpath.h"
#include "sim/modeltext.h"
#include "sim/restpoint.h"

namespace tussle::experiment {

PointModel pointmodel(const SimulationSettings& settings, const ModelNeeds& needs) {
    PointModel out;
    // Per-turn shares need the recorded turns; the final values alone need no turn kept.
    const ExpectedPath path = expectedpath(settings, needs.turnshares.empty() ? lastturnonly : needs.every);
    const auto summary = expectedsummary(path, settings);
    std::copy(summary.begin(), summary.end(), out.values.begin());
    const bool both = settings.mode == PopulationMode::TwoPopulations;
    for (int p = 0; p < (both ? 2 : 1); ++p) {
        for (const Strategy s : codeorder) {
            out.values[population1at + 4 * static_cast<std::size_t>(p) + static_cast<std::size_t>(slot(s))] =
                expectedshare(path, path.turns(), p + 1, s);
        }
    }
    const TurnSampling sampling{needs.every, path.turns()};
    // Turns outermost, strategies inside: turnstatistics() finds a share by this order. With two
    // strategies, the second one's share at recorded turn 3 is at index 5.
    for (int at = 1; at <= sampling.recorded() && !needs.turnshares.empty(); ++at) {
        for (const Strategy s : needs.turnshares)
            out.turnshares.push_back(expectedshare(path, sampling.turnat(at), s));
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
