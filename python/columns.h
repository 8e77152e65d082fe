// Columns of a frame for pandas, filled without the interpreter: made while
// the GIL is held, one two-dimensional array for the columns of each type as
// pandas keeps them, and written through their raw data while it is not held.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "experiment/sweep.h"

namespace tussle::python {

namespace py = pybind11;

// Float columns hold NaN where the CSV's field is empty; a text column holds
// the index of its text among `texts`.
enum class Kind { Float, Int, Unsigned, Text };

struct ColumnSpec {
    std::string name;
    Kind kind = Kind::Float;
    std::vector<std::string> texts;
};

class Columns {
public:
    Columns(std::size_t rows, std::vector<ColumnSpec> specs);

    std::size_t rows() const { return rows_; }
    // Column `column`'s rows, as its kind stores them.
    double* floats(std::size_t column);
    std::int64_t* ints(std::size_t column);
    std::uint64_t* unsigneds(std::size_t column);
    std::uint8_t* codes(std::size_t column);

    // {"names": [...], "rows": n, "blocks": [(array (columns, rows), [column, ...]), ...],
    //  "texts": [(column, codes, [text, ...]), ...]}
    py::dict topython() const;

private:
    template <class T>
    T* data(std::size_t column, Kind kind);

    std::size_t rows_;
    std::vector<ColumnSpec> specs_;
    std::vector<std::size_t> place_;  // each column's row in its kind's array
    std::vector<py::array> arrays_;   // per kind, by the enum's order
};

// The setting columns that end every frame, "point" to "retaliator", with the
// names and values of the CSV's: a float column where a setting has fractions.
class SettingColumns {
public:
    // For the rows of the settings' table the batch shows (Sweep::columns()).
    static std::vector<ColumnSpec> specs(std::span<const experiment::FieldInfo> rows);
    // The columns from `first` on are the specs'.
    SettingColumns(Columns& columns, std::size_t first, std::span<const experiment::FieldInfo> rows);
    // Row `row` holds point `point` with these settings.
    void set(std::size_t row, long long point, const SimulationSettings& settings);

private:
    struct Column {
        double* floats = nullptr;  // one of the two
        std::int64_t* whole = nullptr;
    };
    std::vector<Column> columns_;
    std::span<const experiment::FieldInfo> rows_;
    long long point_ = -1;  // whose values are held
    std::vector<double> values_;
};

// The fields of a line of CSV text, without its line break.
std::vector<std::string> csvfields(std::string_view line);

}  // namespace tussle::python
