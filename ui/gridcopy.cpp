/*
 * Turns the grid's selection into tab-separated text. The selected indexes are reduced to sorted,
 * distinct rows and columns, a flat table of flags marks which crossings were really selected, and
 * one line writer produces the header and the rows.
 */
#include "ui/gridcopy.h"

#include <algorithm>
#include <vector>

#include "ui/resultsmodel.h"

namespace tussle::ui {

QString selectiontext(const ResultsModel& model, const QModelIndexList& selected) {
    if (selected.isEmpty()) return {};
    std::vector<int> rows, columns;
    for (const QModelIndex& index : selected) {
        rows.push_back(index.row());
        columns.push_back(index.column());
    }
    // Sorting comes first because std::unique drops only neighbouring duplicates, and place needs
    // sorted values.
    const auto unique = [](std::vector<int>& v) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    };
    unique(rows);
    unique(columns);
    // Model rows and columns in order, so a cell's place is looked up rather
    // than searched for.
    const auto place = [](const std::vector<int>& v, int x) {
        return static_cast<std::size_t>(std::lower_bound(v.begin(), v.end(), x) - v.begin());
    };
    // Stored row by row: with rows {2, 5} and columns {1, 3, 4}, cell (5, 3) has flag 1 * 3 + 1 =
    // 4.
    std::vector<char> chosen(rows.size() * columns.size(), 0);
    for (const QModelIndex& index : selected)
        chosen[place(rows, index.row()) * columns.size() + place(columns, index.column())] = 1;

    QString text;
    const auto line = [&](auto&& celltext) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0) text += QLatin1Char('\t');
            text += celltext(c);
        }
        text += QLatin1Char('\n');
    };
    line([&](std::size_t c) { return model.cell(0, columns[c]); });
    for (std::size_t r = 0; r < rows.size(); ++r) {
        line([&](std::size_t c) {
            // The + 1 steps over the header, which cell() counts as row 0.
            return chosen[r * columns.size() + c] ? model.cell(rows[r] + 1, columns[c]) : QString();
        });
    }
    return text;
}

}  // namespace tussle::ui
