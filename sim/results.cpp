#include "sim/results.h"

#include <algorithm>
#include <stdexcept>

namespace tussle {

ResultsTable::ResultsTable(int rows)
    : rows_(std::max(rows, 0)), cells_(static_cast<std::size_t>(rows_) * resultscolumns) {
    if (rows_ == 0) return;
    for (int c = 0; c < resultscolumns; ++c) setcell(0, c, resultsheaders[static_cast<std::size_t>(c)]);
}

const CellText& ResultsTable::at(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= resultscolumns) {
        throw std::out_of_range("ResultsTable: no cell at row " + std::to_string(row) + ", column " +
                                std::to_string(column));
    }
    return cells_[static_cast<std::size_t>(row) * resultscolumns + static_cast<std::size_t>(column)];
}

CellText& ResultsTable::at(int row, int column) {
    return const_cast<CellText&>(static_cast<const ResultsTable&>(*this).at(row, column));
}

std::string_view ResultsTable::cell(int row, int column) const { return at(row, column).view(); }

void ResultsTable::setcell(int row, int column, std::string_view text) { at(row, column).assign(text); }

}  // namespace tussle
