/*
 * Splits decimal text into a sign and two digit strings without needless zeros, then converts
 * those strings to integers without going through floating point. Both converters rely on that
 * trimmed form: an empty fraction means a whole number, and the fraction's length is the fewest
 * decimals that hold the value exactly.
 */
#include "experiment/decimal.h"

#include <charconv>

namespace tussle::experiment {

namespace {

bool digits(std::string_view s) {
    for (const char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

std::optional<Decimal> readdecimal(std::string_view text) {
    Decimal d;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        d.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Without a point the whole text is taken. A second point stays in the fraction and fails the
    // digit check; "5." and ".5" pass, "." does not.
    const auto point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if ((whole.empty() && fraction.empty()) || !digits(whole) || !digits(fraction)) return std::nullopt;
    while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    d.whole = whole;
    d.fraction = fraction;
    if (d.whole.empty() && d.fraction.empty()) d.negative = false;
    return d;
}

std::optional<long long> scaled(const Decimal& d, int decimals) {
    if (decimals < 0 || d.fraction.size() > static_cast<std::size_t>(decimals)) return std::nullopt;
    // With 2 decimals, -12.5 gives "125", padded to "1250" and read as -1250.
    std::string text = d.whole + d.fraction;
    text.append(static_cast<std::size_t>(decimals) - d.fraction.size(), '0');
    while (text.size() > 1 && text.front() == '0') text.erase(text.begin());
    if (text.empty()) text = "0";
    // The sign goes in before parsing, since the lowest long long has no positive counterpart.
    if (d.negative) text.insert(text.begin(), '-');
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> unsignedvalue(const Decimal& d) {
    if (!d.fraction.empty()) return std::nullopt;
    // from_chars fails on empty text, so 0 is answered here.
    if (d.whole.empty()) return 0;
    if (d.negative) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(d.whole.data(), d.whole.data() + d.whole.size(), value);
    if (error != std::errc() || end != d.whole.data() + d.whole.size()) return std::nullopt;
    return value;
}

}  // namespace tussle::experiment
