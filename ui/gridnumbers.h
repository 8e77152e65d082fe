// The grid's cells as the numbers they show, for the chart of the run.
#pragma once

#include <vector>

namespace tussle::ui {

class ResultsModel;

// One value per turn (index turn - 1) of a grid column: a share in percent as
// the cell shows it ("58.33%" gives 58.33), a count as it is; NaN where the
// cell is empty.
std::vector<double> columnnumbers(const ResultsModel& model, int column);

}  // namespace tussle::ui
