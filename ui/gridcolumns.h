// The columns of the results grid; which cells a run fills is the results
// table's own.
#pragma once

#include <span>

namespace tussle::ui {

struct GridColumn {
    int width;  // twips; the header text is the results table's own
};

// Columns 0 to 10.
std::span<const GridColumn> gridcolumns();

}  // namespace tussle::ui
