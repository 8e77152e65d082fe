/*
 * Parses one column of the results table back into doubles, starting below the header row.
 */
#include "ui/gridnumbers.h"

#include <charconv>
#include <limits>

#include "ui/resultsmodel.h"

namespace tussle::ui {

std::vector<double> columnnumbers(const ResultsModel& model, int column) {
    const ResultsTable& table = model.table();
    std::vector<double> out;
    // Without the max, a table of no rows would turn -1 into a huge size.
    out.reserve(static_cast<std::size_t>(std::max(table.rows() - 1, 0)));
    for (int row = 1; row < table.rows(); ++row) {
        std::string_view text = table.cell(row, column);
        if (text.ends_with('%')) text.remove_suffix(1);
        double value = std::numeric_limits<double>::quiet_NaN();
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be used up: from_chars alone would accept "12x" as 12.
        if (error != std::errc() || end != text.data() + text.size() || text.empty())
            value = std::numeric_limits<double>::quiet_NaN();
        out.push_back(value);
    }
    return out;
}

}  // namespace tussle::ui
