/*
 * Writes a results table as CSV text, passing each cell through the quoting step and ending every
 * row, the last included, with a line feed.
 */
#include "sim/tablecsv.h"

namespace tussle {

std::string csvfield(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        // A quote inside a quoted field is doubled: a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Appends without clearing out, so earlier text stays in front.
void appendtable(std::string& out, const ResultsTable& table) {
    for (int row = 0; row < table.rows(); ++row) {
        for (int column = 0; column < resultscolumns; ++column) {
            if (column > 0) out += ',';
            out += csvfield(table.cell(row, column));
        }
        out += '\n';
    }
}

}  // namespace tussle
