#include "experiment/csv.h"

#include <charconv>

#include "experiment/runvalues.h"

namespace tussle::experiment {

namespace {

constexpr const char* statscolumns = "value,n,mean,expected,sd,ci95low,ci95high,p5,p50,p95";

}  // namespace

std::string settingheader() {
    std::string out = "point";
    for (const FieldInfo& f : fields()) out += std::string(",") + f.name;
    return out;
}

std::string settingcolumns(long long point, const SimulationSettings& settings) {
    std::string out = "," + std::to_string(point);
    for (const FieldInfo& f : fields()) out += "," + fieldtext(f.field, fieldvalue(settings, f.field));
    return out;
}

std::string runheader() {
    std::string out = "run,seed";
    for (const char* name : valuenames) out += std::string(",") + name;
    return out + "," + settingheader() + extinctionheader();
}

std::string statsheader() { return std::string(statscolumns) + "," + settingheader(); }

std::string perturnheader() {
    return "turn," + std::string(statscolumns) + "," + settingheader() + ",population";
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

void appendrunline(std::string& out, const RunRecord& record, std::string_view columns) {
    char buffer[400];
    const auto put = [&](auto value) {
        out.append(buffer, static_cast<std::size_t>(std::to_chars(buffer, buffer + sizeof buffer, value).ptr -
                                                    buffer));
    };
    put(record.run);
    out += ',';
    put(record.seed);
    const RunValues values = runvalues(record.outcome);
    for (std::size_t i = 0; i < values.size(); ++i) {
        out += ',';
        if (!values[i]) continue;
        if (values[i]->den == 1) {
            put(values[i]->num);
        } else {
            const char* end =
                std::to_chars(buffer, buffer + sizeof buffer, values[i]->value(), std::chars_format::fixed)
                    .ptr;
            // A quotient of 0 is +0: its numerator is the whole number 0.
            out.append(buffer, static_cast<std::size_t>(end - buffer));
        }
    }
    out += columns;
    appendextinction(out, record.extinct);
    out += '\n';
}

void appendstatsline(std::string& out, std::string_view name, const Statistics& s,
                     const std::optional<double>& expected, std::string_view columns) {
    out += name;
    out += ',';
    out += std::to_string(s.n);
    for (const auto* value : {&s.mean, &expected, &s.deviation, &s.ciLow, &s.ciHigh, &s.p5, &s.p50, &s.p95}) {
        out += ',';
        out += numbertext(*value);
    }
    out += columns;
    out += '\n';
}

}  // namespace tussle::experiment
