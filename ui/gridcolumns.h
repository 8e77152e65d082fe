// The columns of the results grid and which of them a run writes.
#pragma once

#include <span>

#include "sim/settings.h"

namespace tussle::ui {

struct GridColumn {
    int width;  // twips; the header text is the results table's own
};

// Columns 0 to 10.
std::span<const GridColumn> gridcolumns();

// When a turn's cell of a column is written.
enum class WrittenWhen { Always, BullyOn, RetaliatorOn };

struct WrittenColumn {
    int column;
    WrittenWhen when;
};

// The cells of a turn's row that a run writes, in writing order, for a mode.
std::span<const WrittenColumn> writtencolumns(PopulationMode mode);

bool written(const WrittenColumn& column, const SimulationSettings& settings);

}  // namespace tussle::ui
