// The results table of a run and its summary texts.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/celltext.h"

namespace tussle {

inline constexpr int resultscolumns = 11;

inline constexpr std::array<std::string_view, resultscolumns> resultsheaders{
    "Turn #",   "%Hawk(1)",  "%Dove(1)",       "%Bully(1)", "%Retaliator(1)", "%Hawk(2)",
    "%Dove(2)", "%Bully(2)", "%Retaliator(2)", "Pop. 1",    "Pop. 2"};

using ResultsRow = std::array<CellText, resultscolumns>;

// Row 0 is the header row, row t holds turn t. Cells are stored inline in one
// block allocated with the table, so filling a cell never allocates.
class ResultsTable {
public:
    static constexpr std::size_t cellcapacity = CellText::capacity;

    ResultsTable() = default;
    explicit ResultsTable(int rows);  // header texts in row 0, every other cell empty
    // The header row alone, with room for `rows` rows in the one block: a run
    // adds its rows in order, each written once.
    static ResultsTable headed(int rows);

    int rows() const { return static_cast<int>(rows_.size()); }
    std::string_view cell(int row, int column) const;
    // Texts longer than cellcapacity are cut there; no result text is that long.
    void setcell(int row, int column, std::string_view text);
    // A whole row at once; throws std::out_of_range outside the table.
    ResultsRow& row(int row) {
        if (row < 0 || row >= rows()) [[unlikely]]
            nocell(row, 0);
        return rows_[static_cast<std::size_t>(row)];
    }

    // A row after the last, a copy of `row` (which may be one of the table's).
    ResultsRow& addrow(const ResultsRow& row) {
        rows_.push_back(row);
        return rows_.back();
    }

    // Rows that both sizes have keep their texts; new rows are empty.
    void setrows(int rows);
    void clear();  // every cell empty, the header row included

private:
    [[noreturn]] static void nocell(int row, int column);
    const CellText& at(int row, int column) const;

    std::vector<ResultsRow> rows_;
};

// Empty text where a value has no meaning: growth2 of a one-population run,
// and any share or growth whose total is 0.
struct RunSummary {
    std::string hawkshare;
    std::string doveshare;
    std::string bullyshare;
    std::string retaliatorshare;
    std::string growth1;
    std::string growth2;
};

}  // namespace tussle
