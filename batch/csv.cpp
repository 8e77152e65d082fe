/*
 * Turns run records and statistics into CSV lines appended to the caller's string. Numbers go
 * through to_chars, which ignores the locale, and an absent value leaves its field empty.
 */
#include "batch/csv.h"

#include <charconv>

namespace tussle::batch {

const char* const runheader =
    "run,seed,hawkshare,doveshare,bullyshare,retaliatorshare,growth1,growth2,total1,total2";

const char* const statsheader = "value,n,mean,expected,sd,ci95low,ci95high,p5,p50,p95";

std::string numbertext(double value) {
    // Fixed form can be long: the largest doubles have 309 digits and the smallest need over 320
    // decimals, all below 400.
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
    std::string text(buffer, end);
    // Negative zero would print as "-0".
    return text == "-0" ? "0" : text;
}

std::string numbertext(const std::optional<double>& value) {
    return value ? numbertext(*value) : std::string();
}

void appendrunline(std::string& out, const RunRecord& record) {
    out += std::to_string(record.run);
    out += ',';
    out += std::to_string(record.seed);
    for (const auto& value : summaryvalues(record.summary)) {
        // The comma comes before the test, so an absent value keeps its column.
        out += ',';
        if (value) out += numbertext(value->value());
    }
    for (const auto& total : record.totals) {
        out += ',';
        if (total) out += std::to_string(*total);
    }
    out += '\n';
}

void appendstatsline(std::string& out, std::string_view name, const Statistics& s,
                     const std::optional<double>& expected) {
    out += name;
    out += ',';
    out += std::to_string(s.n);
    // The order must match statsheader: expected stands between mean and sd.
    for (const auto* value : {&s.mean, &expected, &s.deviation, &s.ciLow, &s.ciHigh, &s.p5, &s.p50, &s.p95}) {
        out += ',';
        out += numbertext(*value);
    }
    out += '\n';
}

}  // namespace tussle::batch
