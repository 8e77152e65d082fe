/*
 * Builds the results table and checks access to its cells: cell and setcell both go through at,
 * which throws by way of nocell when an index is out of range.
 */
#include "sim/results.h"

#include <algorithm>
#include <stdexcept>

namespace tussle {

void ResultsTable::nocell(int row, int column) {
    throw std::out_of_range("ResultsTable: no cell at row " + std::to_string(row) + ", column " +
                            std::to_string(column));
}

ResultsTable::ResultsTable(int rows) : rows_(static_cast<std::size_t>(std::max(rows, 0))) {
    // Without a row 0, setcell would throw.
    if (rows_.empty()) return;
    for (int c = 0; c < resultscolumns; ++c) setcell(0, c, resultsheaders[static_cast<std::size_t>(c)]);
}

ResultsTable ResultsTable::headed(int rows) {
    ResultsTable table;
    table.rows_.reserve(static_cast<std::size_t>(std::max(rows, 1)));
    // Space for this row is reserved even when `rows` is 0 or less. Later addrow calls move no row
    // until the table outgrows `rows`.
    table.rows_.emplace_back();
    for (int c = 0; c < resultscolumns; ++c) table.setcell(0, c, resultsheaders[static_cast<std::size_t>(c)]);
    return table;
}

const CellText& ResultsTable::at(int row, int column) const {
    if (row < 0 || row >= rows() || column < 0 || column >= resultscolumns) nocell(row, column);
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

std::string_view ResultsTable::cell(int row, int column) const { return at(row, column).view(); }

void ResultsTable::setcell(int row, int column, std::string_view text) {
    // Casting const away is allowed because setcell is not const, so the table is not either.
    const_cast<CellText&>(at(row, column)).assign(text);
}

void ResultsTable::setrows(int rows) { rows_.resize(static_cast<std::size_t>(std::max(rows, 0))); }

void ResultsTable::clear() { std::fill(rows_.begin(), rows_.end(), ResultsRow{}); }

}  // namespace tussle
