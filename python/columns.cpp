/*
 * Holds a frame's columns in numpy arrays and hands them to Python. Columns sorts its specs by
 * kind, makes one array per kind and gives out raw pointers, each to one column's run of rows;
 * topython() later wraps the same arrays without copying them. SettingColumns sits on top of such
 * pointers and writes the settings of a point into a row, reading them back from the CSV's own
 * text so that the frame and the CSV agree.
 */
#include "python/columns.h"

#include <array>
#include <charconv>

#include "experiment/csv.h"

namespace tussle::python {

using namespace experiment;

namespace {

// In the enum's order, as arrays_ is filled by this list and indexed by the enum's value.
constexpr std::array<Kind, 4> kinds{Kind::Float, Kind::Int, Kind::Unsigned, Kind::Text};

// numpy lays out the last dimension in one piece, so a column's rows follow one another in memory.
// The values are not set here.
py::array makearray(Kind kind, std::size_t columns, std::size_t rows) {
    const std::vector<py::ssize_t> shape{static_cast<py::ssize_t>(columns), static_cast<py::ssize_t>(rows)};
    switch (kind) {
        case Kind::Float: return py::array_t<double>(shape);
        case Kind::Int: return py::array_t<std::int64_t>(shape);
        case Kind::Unsigned: return py::array_t<std::uint64_t>(shape);
        case Kind::Text: return py::array_t<std::uint8_t>(shape);
    }
    return {};
}

// A setting whose flag takes decimals goes into a float column.
bool fractional(const std::string& name) {
    for (const FieldInfo& f : fields()) {
        if (columnname(f) == name) return f.decimals > 0;
    }
    return false;
}

}  // namespace

Columns::Columns(std::size_t rows, std::vector<ColumnSpec> specs) : rows_(rows), specs_(std::move(specs)) {
    std::array<std::size_t, kinds.size()> counts{};
    // Kinds Int, Float, Int get the places 0, 0, 1; the counts are then complete for the arrays.
    for (const ColumnSpec& s : specs_) place_.push_back(counts[static_cast<std::size_t>(s.kind)]++);
    for (const Kind k : kinds) arrays_.push_back(makearray(k, counts[static_cast<std::size_t>(k)], rows));
}

// With 100 rows the column in place 2 starts at element 200. T has to fit the kind, which the cast
// does not check.
template <class T>
T* Columns::data(std::size_t column, Kind kind) {
    if (specs_.at(column).kind != kind)
        throw std::logic_error("column " + specs_[column].name + " of another kind");
    T* base = static_cast<T*>(arrays_[static_cast<std::size_t>(kind)].mutable_data());
    return base + place_[column] * rows_;
}

double* Columns::floats(std::size_t column) { return data<double>(column, Kind::Float); }
std::int64_t* Columns::ints(std::size_t column) { return data<std::int64_t>(column, Kind::Int); }
std::uint64_t* Columns::unsigneds(std::size_t column) { return data<std::uint64_t>(column, Kind::Unsigned); }
std::uint8_t* Columns::codes(std::size_t column) { return data<std::uint8_t>(column, Kind::Text); }

py::dict Columns::topython() const {
    py::list names, blocks, texts;
    std::array<py::list, kinds.size()> members;
    for (std::size_t c = 0; c < specs_.size(); ++c) {
        names.append(specs_[c].name);
        members[static_cast<std::size_t>(specs_[c].kind)].append(c);
    }
    for (const Kind k : {Kind::Float, Kind::Int, Kind::Unsigned}) {
        const auto i = static_cast<std::size_t>(k);
        // A kind without columns gives no block.
        if (!members[i].empty()) blocks.append(py::make_tuple(arrays_[i], members[i]));
    }
    const py::array& codes = arrays_[static_cast<std::size_t>(Kind::Text)];
    for (std::size_t c = 0; c < specs_.size(); ++c) {
        if (specs_[c].kind != Kind::Text) continue;
        texts.append(py::make_tuple(c, codes[py::int_(place_[c])], specs_[c].texts));
    }
    py::dict out;
    out["names"] = names;
    out["rows"] = rows_;
    out["blocks"] = blocks;
    out["texts"] = texts;
    return out;
}

std::vector<ColumnSpec> SettingColumns::specs(std::span<const FieldInfo> rows) {
    std::vector<ColumnSpec> out;
    for (const std::string& name : csvfields(settingheader(rows)))
        out.push_back({name, fractional(name) ? Kind::Float : Kind::Int, {}});
    return out;
}

// The kinds from first on have to match specs(), as floats() and ints() throw on another kind.
SettingColumns::SettingColumns(Columns& columns, std::size_t first, std::span<const FieldInfo> rows)
    : rows_(rows) {
    for (const ColumnSpec& s : specs(rows)) {
        Column c;
        if (s.kind == Kind::Float) {
            c.floats = columns.floats(first++);
        } else {
            c.whole = columns.ints(first++);
        }
        columns_.push_back(c);
    }
}

void SettingColumns::set(std::size_t row, long long point, const SimulationSettings& settings) {
    // The texts are made and parsed once for successive rows of a point; later rows reuse values_,
    // so its settings must not change between calls.
    if (point != point_) {
        // The columns' texts lead with the comma that follows the run's values.
        const std::vector<std::string> texts = csvfields(settingcolumns(point, settings, rows_).substr(1));
        values_.clear();
        for (const std::string& text : texts) {
            double number = 0;
            std::from_chars(text.data(), text.data() + text.size(), number);
            values_.push_back(number);
        }
        point_ = point;
    }
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].floats) columns_[i].floats[row] = values_[i];
        // Whole settings come by way of double, which is exact up to 2^53.
        if (columns_[i].whole) columns_[i].whole[row] = static_cast<std::int64_t>(values_[i]);
    }
}

std::vector<std::string> csvfields(std::string_view line) {
    std::vector<std::string> out;
    // "a,,b" gives three fields, the middle one empty, and an empty line gives one. Quotes have no
    // meaning here.
    for (;;) {
        const std::size_t comma = line.find(',');
        out.emplace_back(line.substr(0, comma));
        if (comma == std::string_view::npos) return out;
        line.remove_prefix(comma + 1);
    }
}

}  // namespace tussle::python
