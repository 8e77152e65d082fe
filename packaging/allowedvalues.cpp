#include "packaging/allowedvalues.h"

#include <cstdlib>
#include <regex>

namespace tussle::packaging {

namespace {

// A decimal number as a whole number of 10^-places.
struct Decimal {
    long long scaled = 0;
    int places = 0;
};

Decimal readdecimal(const std::string& text) {
    Decimal d;
    const auto dot = text.find('.');
    std::string digits = text;
    if (dot != std::string::npos) {
        d.places = static_cast<int>(text.size() - dot - 1);
        digits.erase(dot, 1);
    }
    d.scaled = std::stoll(digits);
    return d;
}

long long rescale(const Decimal& d, int places) {
    long long value = d.scaled;
    for (int i = d.places; i < places; ++i) value *= 10;
    return value;
}

// The shortest form: 5 at 2 places is "0.05", 100 at 2 places is "1".
std::string decimaltext(long long scaled, int places) {
    const bool negative = scaled < 0;
    std::string digits = std::to_string(negative ? -scaled : scaled);
    if (places > 0) {
        if (digits.size() <= static_cast<std::size_t>(places))
            digits.insert(0, static_cast<std::size_t>(places) - digits.size() + 1, '0');
        digits.insert(digits.size() - static_cast<std::size_t>(places), 1, '.');
        while (digits.back() == '0') digits.pop_back();
        if (digits.back() == '.') digits.pop_back();
    }
    return (negative && digits != "0" ? "-" : "") + digits;
}

}  // namespace

AllowedValues readallowed(const std::string& allowed) {
    // What follows a semicolon qualifies the values ("only 0 without --bully").
    const std::string head = allowed.substr(0, allowed.find(';'));
    AllowedValues result;

    static const std::regex number("-?[0-9]+(\\.[0-9]+)?");
    static const std::regex list("(-?[0-9.]+)((, | or )-?[0-9.]+)+");
    static const std::regex range("(-?[0-9.]+) (to|down to) (-?[0-9.]+)( in steps of ([0-9.]+))?");
    static const std::regex extension("\\.([A-Za-z0-9]+)\\b");
    std::smatch m;

    if (head.find("file") != std::string::npos) {
        for (auto it = std::sregex_iterator(head.begin(), head.end(), extension);
             it != std::sregex_iterator(); ++it)
            result.extensions.push_back((*it)[1]);
        if (!result.extensions.empty()) result.kind = AllowedValues::Kind::Files;
        return result;
    }
    if (std::regex_match(head, list)) {
        static const std::regex separator(", | or ");
        for (auto it = std::sregex_token_iterator(head.begin(), head.end(), separator, -1);
             it != std::sregex_token_iterator(); ++it) {
            if (!std::regex_match(it->str(), number)) return {};
            result.values.push_back(*it);
        }
        result.kind = AllowedValues::Kind::List;
        return result;
    }
    if (std::regex_match(head, m, range) && std::regex_match(m[1].str(), number) && m[1].length() <= 18 &&
        m[3].length() <= 18 && m[5].length() <= 18 && std::regex_match(m[3].str(), number) &&
        (!m[5].matched || std::regex_match(m[5].str(), number))) {
        const Decimal first = readdecimal(m[1]), last = readdecimal(m[3]);
        const Decimal step = m[5].matched ? readdecimal(m[5]) : Decimal{1, 0};
        const int places = std::max({first.places, last.places, step.places});
        const long long from = rescale(first, places), to = rescale(last, places);
        long long by = rescale(step, places);
        const bool down = m[2] == "down to";
        if (by <= 0 || (down ? from < to : from > to) || (down ? from - to : to - from) % by != 0) return {};
        if (down) by = -by;
        if ((to - from) / by + 1 > maxlisted) {
            result.kind = AllowedValues::Kind::Open;
            return result;
        }
        for (long long v = from; down ? v >= to : v <= to; v += by)
            result.values.push_back(decimaltext(v, places));
        result.kind = AllowedValues::Kind::List;
        return result;
    }
    if (std::regex_match(head, m, range)) result.kind = AllowedValues::Kind::Open;  // past 64 bits
    return result;
}

}  // namespace tussle::packaging
