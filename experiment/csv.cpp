#include "experiment/csv.h"

#include <charconv>
#include <cstring>

#include "experiment/runvalues.h"
#include "sim/textform.h"

namespace tussle::experiment {

namespace {

constexpr const char* statscolumns = "value,n,mean,expected,sd,ci95low,ci95high,p5,p50,p95";

}  // namespace

std::string settingheader(std::span<const FieldInfo> rows) {
    std::string out = "point";
    for (const FieldInfo& f : rows) out += std::string(",") + columnname(f);
    return out;
}

std::string settingcolumns(long long point, const SimulationSettings& settings,
                           std::span<const FieldInfo> rows) {
    std::string out = "," + std::to_string(point);
    for (const FieldInfo& f : rows) out += "," + fieldtext(f.field, fieldvalue(settings, f.field));
    return out;
}

std::string runheader(std::span<const FieldInfo> rows) {
    std::string out = "run,seed";
    for (const char* name : valuenames) out += std::string(",") + name;
    return out + "," + settingheader(rows) + extinctionheader();
}

std::string statsheader(std::span<const FieldInfo> rows) {
    return std::string(statscolumns) + "," + settingheader(rows);
}

std::string perturnheader(std::span<const FieldInfo> rows) {
    return "turn," + std::string(statscolumns) + "," + settingheader(rows) + ",population";
}

std::string numbertext(double value) {
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
    std::string text(buffer, end);
    return text == "-0" ? "0" : text;
}

std::string numbertext(const std::optional<double>& value) {
    return value ? numbertext(*value) : std::string();
}

namespace {

// Room for a line's values: any double in fixed notation takes fewer than 400
// characters.
constexpr std::size_t valueroom = 400;

// The shortest digits that read back to the same double, as numbertext() gives
// them for a quotient, whose 0 is +0.
char* shortest(char* at, double value) {
    return std::to_chars(at, at + valueroom, value, std::chars_format::fixed).ptr;
}

// Room for a line but its setting columns, and for the columns of any point
// of a batch, which are formed once for all its lines.
constexpr std::size_t lineroom = 2 * (digitsroom + 2) + valuecount * (valueroom + 1) + extinctionroom + 1;
constexpr std::size_t columnsroom = 512;

// n <= valuecount commas, stored at once.
char* commas(char* at, std::size_t n) {
    static constexpr char row[] = ",,,,,,,,,,,,,,,,";
    static_assert(sizeof row - 1 == valuecount);
    std::memcpy(at, row, valuecount);
    return at + n;
}

// A run's line, each fraction that is not a whole number written by form(at,
// fraction), which returns the end of what it wrote. The line is formed in one
// buffer and appended at once: it has some forty fields.
template <class Form>
void appendline(std::string& out, const RunRecord& record, std::string_view columns, Form&& form) {
    char line[lineroom + columnsroom];
    char* at = signeddigits(line, record.run);
    *at++ = ',';
    at = wholedigits(at, record.seed);
    std::size_t next = 0;  // the place of the next value
    eachrunvalue(record.outcome, [&](std::size_t i, const Fraction& q) {
        at = commas(at, i + 1 - next);
        next = i + 1;
        at = q.den == 1 ? signeddigits(at, q.num) : form(at, q);
    });
    at = commas(at, valuecount - next);
    if (columns.size() <= columnsroom) {
        std::memcpy(at, columns.data(), columns.size());
        at += columns.size();
    } else {
        out.append(line, static_cast<std::size_t>(at - line));
        out += columns;
        at = line;
    }
    at = writeextinction(at, record.extinct);
    *at++ = '\n';
    out.append(line, static_cast<std::size_t>(at - line));
}

}  // namespace

void appendrunline(std::string& out, const RunRecord& record, std::string_view columns) {
    appendline(out, record, columns, [](char* at, const Fraction& q) { return shortest(at, q.value()); });
}

void RunLineWriter::append(std::string& out, const RunRecord& record, std::string_view columns) {
    appendline(out, record, columns, [this](char* at, const Fraction& q) {
        // The shares of a strategy without members or alone in the run.
        if (q.den > 0 && (q.num == 0 || q.num == q.den)) {
            *at = q.num == 0 ? '0' : '1';
            return at + 1;
        }
        // Known by numerator and denominator, so a known text needs no division.
        const auto num = static_cast<std::uint32_t>(q.num);
        const auto den = static_cast<std::uint32_t>(q.den);
        if (static_cast<std::int32_t>(num) != q.num || static_cast<std::int32_t>(den) != q.den)
            return shortest(at, q.value());
        const std::uint64_t key = (std::uint64_t{num} << 32) | den;
        Known& k = known_[static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ULL) >> (64 - knownbits))];
        if (k.size == 0 || k.key != key) {
            char* end = shortest(at, q.value());
            const auto size = static_cast<std::size_t>(end - at);
            if (size > k.text.size()) return end;
            k.key = key;
            k.size = static_cast<std::uint8_t>(size);
            std::memcpy(k.text.data(), at, size);
            return end;
        }
        std::memcpy(at, k.text.data(), k.text.size());  // the whole array: a copy of fixed size
        return at + k.size;
    });
}

std::array<std::optional<double>, 8> statsnumbers(const Statistics& s,
                                                  const std::optional<double>& expected) {
    return {s.mean, expected, s.deviation, s.ciLow, s.ciHigh, s.p5, s.p50, s.p95};
}

void appendstatsline(std::string& out, std::string_view name, const Statistics& s,
                     const std::optional<double>& expected, std::string_view columns) {
    out += name;
    out += ',';
    out += std::to_string(s.n);
    for (const std::optional<double>& value : statsnumbers(s, expected)) {
        out += ',';
        out += numbertext(value);
    }
    out += columns;
    out += '\n';
}

}  // namespace tussle::experiment
