/*
 * Turns run counts and lengths of time into short text. Counts stay in integer arithmetic
 * throughout, so cutting a figure cannot round it up, while durations are rounded first and then
 * matched to the coarsest unit that suits the rounded value.
 */
#include "batch/progresstext.h"

#include <cmath>
#include <cstdio>

namespace tussle::batch {

namespace {

std::string formatted(const char* form, double a, double b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, form, a, b);
    return text;
}

}  // namespace

std::string groupeddigits(long long n) {
    // Negating as unsigned keeps the lowest long long valid, whose magnitude does not fit the
    // signed type.
    const auto magnitude = static_cast<unsigned long long>(n);
    const std::string digits = std::to_string(n < 0 ? 0 - magnitude : magnitude);
    std::string out = n < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string shortcount(long long n) {
    if (n < 100'000) return groupeddigits(n);
    static constexpr const char* units[] = {"k", "M", "G", "T", "P", "E"};
    long long scale = 1000;
    std::size_t unit = 0;
    // Dividing n avoids the overflow that multiplying scale could cause; the largest long long
    // stops at 10^18, the last unit.
    while (n / scale >= 1000) {
        scale *= 1000;
        ++unit;
    }
    // Three figures: 1.23M, 12.3M or 123M.
    const long long whole = n / scale;
    const int decimals = whole < 10 ? 2 : whole < 100 ? 1 : 0;
    long long tenth = 1;
    for (int d = 0; d < decimals; ++d) tenth *= 10;
    // For 1,234,567 this is 234,567 / 10,000 = 23, giving "1.23M"; 1,050,000 gives 5, which needs
    // the zero put in front below.
    const long long fraction = n % scale / (scale / tenth);
    std::string out = std::to_string(whole);
    if (decimals > 0) {
        std::string digits = std::to_string(fraction);
        digits.insert(0, static_cast<std::size_t>(decimals) - digits.size(), '0');
        out += "." + digits;
    }
    return out + units[unit];
}

std::string durationtext(double seconds) {
    constexpr double minute = 60, hour = 3600, day = 86400, year = 365.25 * day, month = year / 12;
    // Written as a negation so that NaN becomes 0 too.
    if (!(seconds >= 0)) seconds = 0;
    // Each form rounds to its own unit, and is chosen by the rounded value.
    const double s = std::round(seconds);
    if (s < minute) return formatted("%.0f s", s);
    if (s < 10 * minute) return formatted("%.0f min %02.0f s", std::floor(s / minute), std::fmod(s, minute));
    // 3,599 s rounds to 60 min and so falls through to "1 h 00 min".
    const double m = std::round(s / minute);
    if (m < 60) return formatted("%.0f min", m);
    if (m < 24 * 60) return formatted("%.0f h %02.0f min", std::floor(m / 60), std::fmod(m, 60));
    const double h = std::round(s / hour);
    if (h < 7 * 24) {
        const double d = std::floor(h / 24), rest = std::fmod(h, 24);
        const std::string days = formatted(d == 1 ? "%.0f day" : "%.0f days", d);
        return rest == 0 ? days : days + formatted(" %.0f h", rest);
    }
    const double d = std::round(s / day);
    if (d < 60) return formatted("%.0f days", d);
    const double months = std::round(s / month);
    if (months < 12) return formatted("%.0f months", months);
    const double years = s / year;
    // From 9.95 on, one decimal would print "10.0 years".
    return formatted(years < 9.95 ? "%.1f years" : "%.0f years", years);
}

}  // namespace tussle::batch
