/*
 * Reads a flag's text into the list of whole numbers it stands for, or into the entry at fault and
 * a reason. The text is cut at commas and each entry at colons; single values and range ends go
 * through readnumber(), which applies the setting's limits, while a step is only scaled. Ranges
 * are then expanded in place, and a last pass over the whole list looks for repeats. The first
 * problem met ends the reading.
 */
#include "experiment/valuelist.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "experiment/decimal.h"

namespace tussle::experiment {

namespace {

struct Number {
    std::optional<long long> value;
    std::string why;  // when there is no value
};

// Any value the range holds, and none beyond an int: no value is clamped
// into the range.
bool allowed(long long v, const FieldInfo& f) {
    // The int limits are tested first so that the cast cannot change the value: 4294967296 would
    // otherwise be checked as 0.
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() &&
           f.range.contains(static_cast<int>(v));
}

Number readnumber(std::string_view text, const FieldInfo& f) {
    const std::optional<Decimal> d = readdecimal(text);
    if (!d) return {std::nullopt, f.decimals == 0 ? "not a whole number" : "not a number"};
    if (f.decimals == 0 && !d->fraction.empty()) return {std::nullopt, "not a whole number"};
    const auto v = scaled(*d, f.decimals);
    if (!v || !allowed(*v, f)) return {std::nullopt, "not allowed"};
    return {v, ""};
}

}  // namespace

ValueList readvaluelist(std::string_view text, const FieldInfo& f) {
    ValueList out;
    // Clears the values gathered so far, so a refused text never yields part of a list.
    const auto refuse = [&](std::string_view entry, std::string why) {
        out.values.clear();
        out.entry = std::string(entry);
        out.why = std::move(why);
        return out;
    };
    // An empty text also counts as single, so it is refused as a bad number and not as an empty
    // entry.
    const bool single = text.find_first_of(",:") == std::string_view::npos;
    if (single) {
        const Number n = readnumber(text, f);
        if (!n.value) return refuse(text, n.why);
        out.values.push_back(static_cast<int>(*n.value));
        return out;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // Without a further comma the length is huge and substr cuts it to the rest of the text. A
        // trailing comma, as in "1,", leaves an empty last entry, which is refused.
        const std::string_view entry = text.substr(start, comma - start);
        if (entry.empty()) return refuse(text, "an empty entry in the list");
        std::vector<std::string_view> parts;
        for (std::size_t p = 0;;) {
            const std::size_t colon = entry.find(':', p);
            parts.push_back(entry.substr(p, colon - p));
            if (colon == std::string_view::npos) break;
            p = colon + 1;
        }
        if (parts.size() > 3) return refuse(entry, "not a value or a range first:last:step");
        std::vector<long long> numbers;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (i == 2) {
                // The step is a distance, not a value of the setting.
                const std::optional<Decimal> d = readdecimal(parts[i]);
                const auto step = d ? scaled(*d, f.decimals) : std::nullopt;
                if (!step) return refuse(entry, "the step is not a number of the setting's steps");
                numbers.push_back(*step);
                continue;
            }
            const Number n = readnumber(parts[i], f);
            if (!n.value) return refuse(parts[i], n.why);
            numbers.push_back(*n.value);
        }
        if (numbers.size() == 1) {
            out.values.push_back(static_cast<int>(numbers[0]));
        } else {
            // Only the size of the setting's own step matters here; the direction comes from the
            // two ends.
            const long long own = f.range.step < 0 ? -f.range.step : f.range.step;
            const long long step = numbers.size() == 3 ? numbers[2] : own;
            if (step <= 0) return refuse(entry, "the step must be above 0");
            if (step % own != 0)
                return refuse(entry, "the step is not a whole number of the setting's steps");
            const long long first = numbers[0], last = numbers[1];
            const long long distance = last > first ? last - first : first - last;
            // The loop below stops only on meeting `last` exactly, so this check is what makes it
            // end. For "-200:0:10" the distance 200 divides by 10 and gives 21 values; equal ends
            // give one.
            if (distance % step != 0) return refuse(entry, "the steps do not lead from first to last");
            const long long direction = last >= first ? step : -step;
            for (long long v = first;; v += direction) {
                if (!allowed(v, f)) return refuse(entry, "not allowed");
                out.values.push_back(static_cast<int>(v));
                if (v == last) break;
            }
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // A copy is sorted so that out.values keeps the order typed. "5,0:10:5" gives 5, 0, 5, 10, and
    // the sorted neighbours 5, 5 refuse it.
    std::vector<int> sorted = out.values;
    std::sort(sorted.begin(), sorted.end());
    const auto twice = std::adjacent_find(sorted.begin(), sorted.end());
    if (twice != sorted.end()) return refuse(fieldtext(f.field, *twice), "given more than once in the list");
    return out;
}

}  // namespace tussle::experiment
