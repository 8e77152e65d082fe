/*
 * Turns the command, settings and runs lines of a batch back into a BatchHeader and throws
 * HeaderError on text that does not fit. readheader first parses the settings into a sweep whose
 * axes stand in the order of fields(), then puts the axes in the order of the command's flags, and
 * last reads the runs line against the sweep's point count, so these steps can't change places.
 * Parsing is loose in places: the settings and runs texts are written again from the parsed values
 * and must match what was given.
 */
#include "experiment/batchheader.h"

#include "experiment/payoffflag.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <utility>

#include "experiment/batchoptions.h"
#include "experiment/provenance.h"
#include "experiment/valuelist.h"

namespace tussle::experiment {

namespace {

// $'...': backslash escapes of a quote, a backslash or a byte \xHH.
std::optional<std::size_t> readansiquoted(std::string_view text, std::size_t i, std::string& word) {
    // On entry i is just past the opening $', and the result is the index just past the closing
    // quote. Text that ends before that quote gives nullopt, with part of it perhaps already added
    // to word.
    for (;;) {
        if (i >= text.size()) return std::nullopt;
        const char c = text[i];
        if (c == '\'') return i + 1;
        if (c != '\\') {
            word += c;
            ++i;
            continue;
        }
        if (i + 1 >= text.size()) return std::nullopt;
        if (text[i + 1] != 'x') {
            word += text[i + 1];
            i += 2;
            continue;
        }
        // Exactly two hex digits must follow the x: \x0a adds the byte 10 and moves i by 4. With a
        // single digit before the quote, end stops one short of from + 2 and the text is refused.
        unsigned byte = 0;
        const char* from = text.data() + i + 2;
        const char* to = text.data() + std::min(text.size(), i + 4);
        const auto [end, error] = std::from_chars(from, to, byte, 16);
        if (error != std::errc() || end != from + 2) return std::nullopt;
        word += static_cast<char>(byte);
        i += 4;
    }
}

// Splits at a comma with a space after it, so the bare commas of a value list stay in the value:
// "a 1,2, b 5" gives a -> "1,2" and b -> "5". An item without a space is dropped, and a repeated
// name keeps its last values; neither is reported here.
std::map<std::string, std::string> settingitems(const std::string& line) {
    std::map<std::string, std::string> given;  // name -> values as the line gives them
    for (std::size_t start = 0; start < line.size();) {
        std::size_t end = line.find(", ", start);
        if (end == std::string::npos) end = line.size();
        const std::string item = line.substr(start, end - start);
        const auto space = item.find(' ');
        if (space != std::string::npos) given[item.substr(0, space)] = item.substr(space + 1);
        start = end + 2;
    }
    return given;
}

Sweep settingsweep(const std::string& line) {
    const auto fail = [](const std::string& why) {
        return HeaderError(HeaderError::Line::Settings, "not a settings line of tussle-batch: " + why);
    };
    std::map<std::string, std::string> given = settingitems(line);
    Sweep sweep;
    for (const FieldInfo& f : fields()) {
        const auto found = given.find(f.name);
        if (f.kind == FieldKind::Switch) {
            // A switch must carry exactly its text for 1 or its text for 0; a missing item or
            // other text fails rather than counting as off.
            const bool on = found != given.end() && found->second == settingtext(f.field, 1);
            if (!on && (found == given.end() || found->second != settingtext(f.field, 0)))
                throw fail(std::string("no ") + f.name + " on or off");
            setfield(sweep.base, f.field, on ? 1 : 0);
            continue;
        }
        // A setting added later is named only off its default.
        if (found == given.end() && f.seed == SeedPart::OffDefault) continue;
        if (found == given.end()) throw fail(std::string("no ") + f.name);
        const ValueList list = readvaluelist(found->second, f);
        if (list.values.empty())
            throw fail(std::string(f.name) + " " + found->second + ": " + list.entry + " " + list.why);
        // The base takes the first value of each list, and only a list of several values becomes
        // an axis. The axis keeps the list's text as given beside the parsed values.
        setfield(sweep.base, f.field, list.values.front());
        if (list.values.size() > 1) sweep.axes.push_back({f.field, list.values, found->second});
    }
    if (const auto table = given.find("payoffs"); table != given.end()) {
        sweep.base.payoffs = readpayoffs(table->second);
        if (!sweep.base.payoffs) throw fail("payoffs " + table->second + ": not 16 whole numbers");
    }
    return sweep;
}

// The swept settings in the order their flags stand in the command, which
// numbers the points.
void orderaxes(Sweep& sweep, const std::string& command) {
    // The command is split only to find where the flags stand; the values come from the settings
    // line alone.
    const auto words = splitcommand(command);
    if (!words || words->empty() || words->front() != "tussle-batch")
        throw HeaderError(HeaderError::Line::Command, "not a command line of tussle-batch");
    std::vector<std::pair<std::size_t, Axis>> placed;
    for (Axis& a : sweep.axes) {
        const std::string flag = "--" + std::string(fieldinfo(a.field).name);
        const auto at = std::find_if(words->begin(), words->end(), [&](const std::string& w) {
            // Both "--name value" and "--name=value" count. Testing for the "=" keeps a longer
            // flag that begins with the same name from matching.
            return w == flag || w.rfind(flag + "=", 0) == 0;
        });
        if (at == words->end()) {
            throw HeaderError(HeaderError::Line::Command,
                              "the command does not give " + flag + ", which the settings line sweeps");
        }
        placed.push_back({static_cast<std::size_t>(at - words->begin()), std::move(a)});
    }
    // Sorts by word index: flags at words 3 and 1 put the second axis first. The axes were moved
    // into placed, so the sweep's list is emptied and filled again.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    sweep.axes.clear();
    for (auto& [at, a] : placed) sweep.axes.push_back(std::move(a));
}

// "100 of each of 21 points, from run 0".
void readruns(BatchHeader& h) {
    // Collects every run of digits and skips what lies between, so the example above yields 100,
    // 21 and 0. The wording is checked afterwards.
    std::vector<long long> numbers;
    for (std::size_t i = 0; i < h.runsline.size();) {
        if (!std::isdigit(static_cast<unsigned char>(h.runsline[i]))) {
            ++i;
            continue;
        }
        long long n = 0;
        const auto [end, error] =
            std::from_chars(h.runsline.data() + i, h.runsline.data() + h.runsline.size(), n);
        // A number too large for long long ends the reading; the checks below then judge what was
        // collected.
        if (error != std::errc()) break;
        numbers.push_back(n);
        i = static_cast<std::size_t>(end - h.runsline.data());
    }
    const auto fail = [](const std::string& why) { return HeaderError(HeaderError::Line::Runs, why); };
    // The count is tested first because the other tests index three numbers. Writing the line
    // again from them checks the words between them too.
    if (numbers.size() != 3 || runstext(numbers[0], numbers[1], numbers[2]) != h.runsline || numbers[0] < 1 ||
        numbers[0] > maxruns || numbers[2] > maxfirstrun)
        throw fail("not a runs line of tussle-batch");
    if (numbers[1] != h.sweep.points()) {
        throw fail("the batch's settings line makes " + std::to_string(h.sweep.points()) +
                   " points, its runs line " + std::to_string(numbers[1]));
    }
    h.runs = numbers[0];
    h.firstrun = numbers[2];
}

}  // namespace

// Adjacent pieces join into one word, quoted or not: a'b c'd is the single word "ab cd". Only an
// unquoted space ends a word.
std::optional<std::vector<std::string>> splitcommand(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    bool inword = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == ' ') {
            if (inword) words.push_back(std::exchange(word, {}));
            inword = false;
            ++i;
            continue;
        }
        // Set before any quote is read, so that '' still yields an empty word, while several
        // spaces in a row yield none.
        inword = true;
        if (c == '\'') {
            const std::size_t end = text.find('\'', i + 1);
            if (end == std::string_view::npos) return std::nullopt;
            word.append(text.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == '\\') {
            if (i + 1 >= text.size()) return std::nullopt;
            word += text[i + 1];
            i += 2;
        } else if (c == '$' && i + 1 < text.size() && text[i + 1] == '\'') {
            const auto end = readansiquoted(text, i + 2, word);
            if (!end) return std::nullopt;
            i = *end;
        } else {
            word += c;
            ++i;
        }
    }
    if (inword) words.push_back(word);
    return words;
}

BatchHeader readheader(std::uint64_t seed, const std::string& command, const std::string& settings,
                       const std::string& runs) {
    BatchHeader h;
    h.seed = seed;
    h.command = command;
    h.settings = settings;
    h.runsline = runs;
    h.sweep = settingsweep(settings);
    orderaxes(h.sweep, command);
    std::vector<std::size_t> sizes;
    for (const Axis& a : h.sweep.axes) sizes.push_back(a.values.size());
    // Must come before readruns, which calls points(): the product of the list sizes is held to
    // maxpoints first.
    if (pointcount(sizes, maxpoints) < 0)
        throw HeaderError(HeaderError::Line::Settings, "more than " + std::to_string(maxpoints) + " points");
    // Whatever settingsweep passed over, such as an item with an unknown name, is judged here by
    // comparing the whole line.
    if (settingstext(h.sweep) != settings)
        throw HeaderError(HeaderError::Line::Settings, "not a settings line of tussle-batch");
    readruns(h);
    return h;
}

}  // namespace tussle::experiment
