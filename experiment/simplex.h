// The mixes of three strategies as points of a triangle: each corner is one
// strategy alone, the share of a strategy falls from 1 at its corner to 0 on
// the side across. What the ternary plot of a population draws: its paths,
// this model's rest points there and the model's expected motion on a grid.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "experiment/turnstats.h"
#include "sim/expectedpath.h"
#include "sim/settings.h"
#include "sim/strategy.h"

namespace tussle::experiment {

// The first corner at (0, 0), the second at (1, 0), the third on top at
// (1/2, sqrt(3)/2).
struct PlanePoint {
    double x = 0;
    double y = 0;
};

// Shares of the three corners' strategies, in their order.
using Mix3 = std::array<double, 3>;

// Where the mix lies; the shares are taken over their sum, which must be above 0.
PlanePoint simplexpoint(const Mix3& mix);

// The three strategies in play in population `population` (1 or 2), in code
// order, when there are exactly three; otherwise none.
std::optional<std::array<Strategy, 3>> simplexcorners(const SimulationSettings& settings, int population);

// A mix of the grid and the way the model's mean shares move from it, in the
// plane: each share's rate of change, s_i (g_i - mean g) from the growth per
// member (which is times the population's size), mapped.
struct SimplexArrow {
    Mix3 at{};
    PlanePoint from;
    PlanePoint motion;  // (0, 0) where the shares stand still
};

struct SimplexRest {
    Mix3 mix{};
    bool attracting = false;
};

struct SimplexPicture {
    int population = 1;
    std::array<Strategy, 3> corners{};
    std::vector<Mix3> expected;  // this model's expected path, turn 0 on
    std::vector<SimplexRest> rests;
    std::vector<SimplexArrow> arrows;
};

// The mixes strictly inside the triangle on a grid of `steps` parts a side:
// every (i, j, k) / steps with i + j + k = steps and each above 0.
std::vector<Mix3> simplexgrid(int steps);

// The expected motion at a mix of the three corners' strategies in
// `population`, taken over its sum; the other population, where two take
// part, is held at its starting mix.
SimplexArrow simplexarrow(const SimulationSettings& settings, int population,
                          const std::array<Strategy, 3>& corners, const Mix3& at);

// What the plot shows of the model for the population, whose corners
// simplexcorners gives; `path` is the settings' expected path. Rest points
// only in one population: those of two are mixes of both at once.
SimplexPicture simplexpicture(const SimulationSettings& settings, int population,
                              const std::array<Strategy, 3>& corners, const ExpectedPath& path);

// The shares of the corners' strategies in `shares` (by strategy slot); empty
// where all three are 0.
std::optional<Mix3> cornershares(const std::array<double, strategycount>& shares,
                                 const std::array<Strategy, 3>& corners);

// "Mix of Hawk, Dove and Bully", the plot's heading.
std::string simplexheading(const std::array<Strategy, 3>& corners);

// The mean shares of many runs per turn, from turn 1, as the bands of one
// population hold them; turns where the three have no members are left out.
std::vector<Mix3> meanpath(const ShareBands& bands, const std::array<Strategy, 3>& corners);

}  // namespace tussle::experiment
