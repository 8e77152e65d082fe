#include "experiment/csv.h"

#include <charconv>
#include <cstring>

#include "experiment/runvalues.h"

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

// A run's line, each fraction written by form(at, fraction), which returns
// the end of what it wrote. The values are formed in one buffer and appended
// at once: a line has some forty fields.
template <class Form>
void appendline(std::string& out, const RunRecord& record, std::string_view columns, Form&& form) {
    char line[2 * 24 + valuecount * (valueroom + 1)];
    char* at = std::to_chars(line, line + 24, record.run).ptr;
    *at++ = ',';
    at = std::to_chars(at, at + 24, record.seed).ptr;
    const RunValues values = runvalues(record.outcome);
    for (const std::optional<Fraction>& v : values) {
        *at++ = ',';
        if (!v) continue;
        at = v->den == 1 ? std::to_chars(at, at + 24, v->num).ptr : form(at, *v);
    }
    out.append(line, static_cast<std::size_t>(at - line));
    out += columns;
    appendextinction(out, record.extinct);
    out += '\n';
}

}  // namespace

void appendrunline(std::string& out, const RunRecord& record, std::string_view columns) {
    appendline(out, record, columns, [](char* at, const Fraction& q) { return shortest(at, q.value()); });
}

void RunLineWriter::append(std::string& out, const RunRecord& record, std::string_view columns) {
    appendline(out, record, columns, [this](char* at, const Fraction& q) {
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
