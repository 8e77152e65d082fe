// The ternary plot of a population's three strategies in play, as the window
// and the batch draw it: the paths of the shares, this model's expected path
// and rest points (filled where they attract, open where they do not), and on
// a grid of mixes arrows of the model's expected motion.
#pragma once

#include <QChart>

#include <memory>
#include <string>
#include <vector>

#include "experiment/simplex.h"

namespace tussle::charts {

// The paths besides the model's, each per turn: a run's shares and the mean
// shares of many runs; either may be empty.
struct SimplexPaths {
    std::vector<experiment::Mix3> run;
    std::vector<experiment::Mix3> mean;
    long long meanruns = 0;
};

// The corners' strategies in the order of experiment::simplexpoint; the
// triangle is kept equilateral at any size. Its texts are not yet fitted:
// the caller sets its fonts, then calls fitchart.
std::unique_ptr<QChart> drawsimplex(const experiment::SimplexPicture& picture, const SimplexPaths& paths,
                                    const std::string& title);

// The name of the simplex drawn beside a chart file: "runs.png" gives
// "runs-simplex.png".
std::string simplexfile(const std::string& chartfile);

// Writes the plot, fitted, whole or not at all, as writechart does.
void writesimplex(const experiment::SimplexPicture& picture, const SimplexPaths& paths,
                  const std::string& title, const std::string& file);

}  // namespace tussle::charts
