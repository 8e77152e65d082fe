/*
 * Works out from a help text which values or file extensions a shell could offer. The text before
 * any semicolon is tried as a file description, then as "K/N", then as a list ending in "or", and
 * last as a range of numbers. The order matters, since the first form that fits decides the
 * result. Ranges are counted in whole numbers at a common number of decimal places, so steps such
 * as 0.05 add up without rounding, and the values are turned back into text at the end.
 */
#include "packaging/allowedvalues.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace tussle::packaging {

namespace {

// A decimal number as a whole number of 10^-places.
struct Decimal {
    // "0.05" is held as scaled 5 with places 2.
    long long scaled = 0;
    int places = 0;
};

// -?[0-9]+(\.[0-9]+)?
bool isnumber(const std::string& text) {
    const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    const auto dot = text.find('.', start);
    const auto digits = [&](std::size_t from, std::size_t to) {
        // An empty run of digits fails, which rules out "-", ".5" and "5.".
        return to > from && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                                        text.begin() + static_cast<std::ptrdiff_t>(to),
                                        [](char c) { return c >= '0' && c <= '9'; });
    };
    if (dot == std::string::npos) return digits(start, text.size());
    return digits(start, dot) && digits(dot + 1, text.size());
}

// Expects text that isnumber() accepts. std::stoll throws on a number beyond 64 bits;
// readallowed() lets through words of at most 18 characters, which fit.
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

// Can only add places, so callers pass a count no smaller than the number's own.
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
        // Pads until a digit is left before the point: 5 at 2 places becomes "005", then "0.05".
        // Zeros are stripped only inside this block, as without a point 100 would shrink to "1".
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

    if (head.find("file") != std::string::npos) {
        for (std::size_t at = head.find(" ."); at != std::string::npos; at = head.find(" .", at + 1)) {
            std::size_t end = at + 2;
            while (end < head.size() && std::isalnum(static_cast<unsigned char>(head[end]))) ++end;
            // An ellipsis also matches " ." but has no letter or digit after the first dot, so it
            // adds nothing.
            if (end > at + 2) result.extensions.push_back(head.substr(at + 2, end - at - 2));
        }
        // Without an extension named, any file will do.
        result.kind = AllowedValues::Kind::Files;
        return result;
    }

    // A piece of a whole, "K/N ...": nothing a shell could list.
    if (head.rfind("K/N", 0) == 0) {
        result.kind = AllowedValues::Kind::Open;
        return result;
    }

    std::vector<std::string> words;
    std::istringstream in(head);
    for (std::string w; in >> w;) words.push_back(w);
    const auto numberat = [&](std::size_t i) { return i < words.size() && isnumber(words[i]); };

    // "1 or 2", "3, 5 or 8"
    if (words.size() >= 3 && words[words.size() - 2] == "or" && numberat(words.size() - 1)) {
        // Each word but the one before "or" must end in a comma, which is dropped: "3, 5 or 8" is
        // read as "3,", "5", "or", "8".
        bool list = true;
        for (std::size_t i = 0; i + 2 < words.size(); ++i) {
            std::string w = words[i];
            if (i + 3 < words.size()) {
                if (w.empty() || w.back() != ',') list = false;
                if (!w.empty()) w.pop_back();
            }
            list = list && isnumber(w);
            result.values.push_back(w);
        }
        if (list) {
            result.values.push_back(words.back());
            result.kind = AllowedValues::Kind::List;
            return result;
        }
        // A fresh result is returned because `result` already holds words from the failed attempt.
        return {};
    }

    // "A to B", "A down to B", either with " in steps of S"
    const bool down = words.size() >= 2 && words[1] == "down";
    // Index of the end value: 2 in "0 to 100", 3 in "0 down to -200". A step's number stands four
    // words after it.
    const std::size_t last = down ? 3 : 2;
    const bool stepped = words.size() == last + 5 && words[last + 1] == "in" && words[last + 2] == "steps" &&
                         words[last + 3] == "of" && numberat(last + 4);
    if (!numberat(0) || words[last - 1] != "to" || !numberat(last) || (words.size() != last + 1 && !stepped))
        return result;
    for (const std::string& w : words) {
        if (w.size() > 18) {  // past 64 bits: far too many to offer
            result.kind = AllowedValues::Kind::Open;
            return result;
        }
    }
    const Decimal first = readdecimal(words[0]), end = readdecimal(words[last]);
    const Decimal step = stepped ? readdecimal(words[last + 4]) : Decimal{1, 0};
    // All three numbers are brought to the finest scale among them. "0 to 1 in steps of 0.05"
    // becomes 0 to 100 by 5, which is 21 values.
    const int places = std::max({first.places, end.places, step.places});
    const long long from = rescale(first, places), to = rescale(end, places);
    long long by = rescale(step, places);
    // The test for a step of 0 has to come first, as the remainder would divide by it. A range
    // running against its wording, such as "5 to 1", or one whose steps miss the end stays
    // Unknown.
    if (by <= 0 || (down ? from < to : from > to) || (down ? from - to : to - from) % by != 0) return {};
    if (down) by = -by;
    // Both differences carry the same sign, so going down counts correctly too: -200 / -10 + 1 =
    // 21. "0 to 199" is still listed, "0 to 200" is Open.
    if ((to - from) / by + 1 > maxlisted) {
        result.kind = AllowedValues::Kind::Open;
        return result;
    }
    for (long long v = from; down ? v >= to : v <= to; v += by)
        result.values.push_back(decimaltext(v, places));
    result.kind = AllowedValues::Kind::List;
    return result;
}

}  // namespace tussle::packaging
