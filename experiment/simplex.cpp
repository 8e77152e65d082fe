/*
 * Computes what a triangle picture of three strategies shows: points, arrows of change, rest
 * points and paths. A mix holds three shares in the order of the corners, so one picture needs the
 * same corners throughout. cornershares and meanpath reduce fuller data to such mixes, and
 * simplexpoint places a mix in the plane. Populations are numbered from 1 in the parameters and
 * from 0 in the arrays.
 */
#include "experiment/simplex.h"

#include <algorithm>
#include <cmath>

#include "sim/growth.h"
#include "sim/inplay.h"
#include "sim/restpoint.h"

namespace tussle::experiment {

namespace {

// The height of an equilateral triangle of side 1.
const double height = std::sqrt(3.0) / 2;

std::size_t at(Strategy s) { return static_cast<std::size_t>(slot(s)); }

// A population's shares at the start of a run; all 0 for an empty one.
Shares startmix(const SimulationSettings& settings, std::size_t p) {
    // The total is a double so that the shares are not cut to whole numbers, and an empty
    // population returns early to avoid 0 / 0.
    Shares out{};
    double total = 0;
    for (const int count : settings.initialcount[p]) total += count;
    if (total == 0) return out;
    for (std::size_t i = 0; i < strategycount; ++i) out[i] = settings.initialcount[p][i] / total;
    return out;
}

}  // namespace

// The corners lie at (0, 0), (1, 0) and (1/2, height). The mix need not sum to 1, but its total
// must not be 0: {1, 1, 2} lands at x = (1 + 1) / 4 = 0.5 and y = height / 2.
PlanePoint simplexpoint(const Mix3& mix) {
    const double total = mix[0] + mix[1] + mix[2];
    return {(mix[1] + mix[2] / 2) / total, mix[2] * height / total};
}

std::optional<std::array<Strategy, 3>> simplexcorners(const SimulationSettings& settings, int population) {
    const std::vector<Strategy> inplay = strategiesinplay(settings, population);
    if (inplay.size() != 3) return std::nullopt;
    return std::array<Strategy, 3>{inplay[0], inplay[1], inplay[2]};
}

// Each share is at least 1 / steps, so no point lies on an edge; 10 steps give 36 points, and
// fewer than 3 give none.
std::vector<Mix3> simplexgrid(int steps) {
    std::vector<Mix3> out;
    for (int k = 1; k < steps; ++k) {
        for (int j = 1; j + k < steps; ++j) {
            const int i = steps - j - k;
            out.push_back({static_cast<double>(i) / steps, static_cast<double>(j) / steps,
                           static_cast<double>(k) / steps});
        }
    }
    return out;
}

SimplexArrow simplexarrow(const SimulationSettings& settings, int population,
                          const std::array<Strategy, 3>& corners, const Mix3& given) {
    const double total = given[0] + given[1] + given[2];
    const Mix3 mix{given[0] / total, given[1] / total, given[2] / total};
    const auto p = static_cast<std::size_t>(population - 1);
    // The other population stays at its starting mix, while this one is cleared and filled from
    // the corners alone.
    Mix x{startmix(settings, 0), startmix(settings, 1)};
    x[p] = Shares{};
    for (std::size_t c = 0; c < 3; ++c) x[p][at(corners[c])] = mix[c];
    const Shares g = growthin(settings, x, p, everystrategy);
    double mean = 0;
    for (std::size_t c = 0; c < 3; ++c) mean += mix[c] * g[at(corners[c])];
    Mix3 change{};
    // Each share changes by itself times its growth above the mean. Shares 0.5, 0.3, 0.2 with
    // growths 1, 0, -1 have the mean 0.3 and change by 0.35, -0.09, -0.26, which sum to 0.
    for (std::size_t c = 0; c < 3; ++c) change[c] = mix[c] * (g[at(corners[c])] - mean);
    SimplexArrow arrow;
    arrow.at = mix;
    arrow.from = simplexpoint(mix);
    // The map is linear and the changes sum to 0: the same map takes them.
    arrow.motion = {change[1] + change[2] / 2, change[2] * height};
    return arrow;
}

std::optional<Mix3> cornershares(const std::array<double, strategycount>& shares,
                                 const std::array<Strategy, 3>& corners) {
    const Mix3 mix{shares[at(corners[0])], shares[at(corners[1])], shares[at(corners[2])]};
    // Written as a negation so that NaN is turned away as well as 0.
    if (!(mix[0] + mix[1] + mix[2] > 0)) return std::nullopt;
    return mix;
}

SimplexPicture simplexpicture(const SimulationSettings& settings, int population,
                              const std::array<Strategy, 3>& corners, const ExpectedPath& path) {
    SimplexPicture picture;
    picture.population = population;
    picture.corners = corners;
    const auto p = static_cast<std::size_t>(population - 1);
    // Entries without members at the corners are skipped, so a place in the expected path is not
    // always its turn.
    for (const ExpectedCounts& counts : path.counts) {
        if (const auto mix = cornershares(counts[p], corners)) picture.expected.push_back(*mix);
    }
    if (settings.mode == PopulationMode::OnePopulation) {
        for (const RestPoint& point : restpoints(settings).points) {
            if (const auto mix = cornershares(point.share[0], corners))
                picture.rests.push_back({*mix, point.attracting});
        }
    }
    for (const Mix3& mix : simplexgrid(10))
        picture.arrows.push_back(simplexarrow(settings, population, corners, mix));
    return picture;
}

std::string simplexheading(const std::array<Strategy, 3>& corners) {
    const auto name = [&](std::size_t c) { return std::string(strategyname(corners[c])); };
    return "Mix of " + name(0) + ", " + name(1) + " and " + name(2);
}

std::vector<Mix3> meanpath(const ShareBands& bands, const std::array<Strategy, 3>& corners) {
    std::array<std::size_t, 3> column{};
    for (std::size_t c = 0; c < 3; ++c) {
        const auto found = std::find(bands.strategies.begin(), bands.strategies.end(), corners[c]);
        // A path needs all three columns, so one missing corner leaves it empty.
        if (found == bands.strategies.end()) return {};
        column[c] = static_cast<std::size_t>(found - bands.strategies.begin());
    }
    std::vector<Mix3> out;
    for (int turn = 1; turn <= bands.turns; ++turn) {
        const Mix3 mix{bands.at(bands.mean, turn, column[0]), bands.at(bands.mean, turn, column[1]),
                       bands.at(bands.mean, turn, column[2])};
        // NaN where no run had members fails the test.
        if (mix[0] + mix[1] + mix[2] > 0) out.push_back(mix);
    }
    return out;
}

}  // namespace tussle::experiment
