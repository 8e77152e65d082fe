/*
 * Builds the comment lines that lead an output, from the batch's options or from lines read back.
 * The overload that takes the options forms the settings and runs texts and hands them to the
 * other, which fixes the order of the lines. The user's own text comes in through the command and
 * the value lists, and both are kept to one line: quoted() escapes control characters and
 * settingstext() replaces line breaks.
 */
#include "experiment/provenance.h"

#include "experiment/payoffflag.h"
#include "experiment/turnsampling.h"

#include <algorithm>

#include "sim/random.h"

namespace tussle::experiment {

namespace {

bool plain(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("_./:,=+-@%").find(c) != std::string_view::npos;
}

// Safe to paste into a shell, and on one line: control characters in $'...'.
std::string quoted(const std::string& arg) {
    // An empty argument needs quotes too, or it would vanish from the command.
    if (!arg.empty() && std::all_of(arg.begin(), arg.end(), plain)) return arg;
    const bool control = std::any_of(
        arg.begin(), arg.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
    if (!control) {
        std::string out = "'";
        // A quote cannot stand inside '...', so it closes the string, adds an escaped quote and
        // opens the string again: it's becomes 'it'\''s'.
        for (const char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    }
    std::string out = "$'";
    static constexpr char hex[] = "0123456789abcdef";
    for (const char c : arg) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '\'') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            // Two digits each time, so that a following character which is itself a hex digit is
            // not read as part of the code: a tab and then an a give \x09a.
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out + "'";
}

}  // namespace

std::string commandtext(const std::vector<std::string>& args) {
    static const std::vector<std::string> dropped{"--output", "--chart", "--threads", "--part"};
    std::string out = "tussle-batch";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string name = args[i].substr(0, args[i].find('='));
        if (std::find(dropped.begin(), dropped.end(), name) != dropped.end()) {
            // --part=1/4 is longer than its name and holds its value; a bare --part is followed by
            // 1/4, which is skipped with it.
            if (name.size() == args[i].size()) ++i;  // its value follows
            continue;
        }
        out += " " + quoted(args[i]);
    }
    return out;
}

std::string settingstext(const Sweep& sweep) {
    std::string out;
    for (const FieldInfo& f : fields()) {
        const auto axis = std::find_if(sweep.axes.begin(), sweep.axes.end(),
                                       [&](const Axis& a) { return a.field == f.field; });
        // A swept field is written even when the base holds its default, because its values come
        // from the axis.
        if (axis == sweep.axes.end() && atlaterdefault(f, sweep.base)) continue;
        if (!out.empty()) out += ", ";
        out +=
            std::string(f.name) + " " +
            (axis != sweep.axes.end() ? axis->text : settingtext(f.field, fieldvalue(sweep.base, f.field)));
    }
    if (sweep.base.payoffs) out += ", payoffs " + payoffstext(*sweep.base.payoffs);
    // A value list is the user's text: it must not end the comment line.
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return out;
}

std::string streamtext(int stream) {
    return "stream " + std::to_string(stream) +
           (stream == 1 ? " (an earlier tussle-batch's, with no stream line)" : "");
}

std::string runstext(long long runs, long long points, long long firstrun) {
    return std::to_string(runs) + " of each of " + std::to_string(points) +
           (points == 1 ? " point" : " points") + ", from run " + std::to_string(firstrun);
}

std::string provenance(const std::vector<std::string>& args, const std::optional<std::uint64_t>& seed,
                       const std::string& settings, const std::string& runs,
                       const std::optional<int>& stream) {
    // The seed and stream lines are written even when unknown; empty settings or runs leave their
    // lines out.
    std::string out = std::string("# tussle-batch ") + TUSSLE_BATCH_VERSION + "\n";
    out += commandlinestart + commandtext(args) + "\n";
    out += std::string(seedlinestart) + (seed ? std::to_string(*seed) : "unknown") + "\n";
    if (!settings.empty()) out += settingslinestart + settings + "\n";
    if (!runs.empty()) out += runslinestart + runs + "\n";
    out += std::string(streamlinestart) + (stream ? std::to_string(*stream) : "unknown") + "\n";
    return out;
}

std::string provenance(const BatchOptions& options, std::uint64_t seed) {
    // The per-turn lines of a long run hold only the turns recorded.
    std::string settings = settingstext(options.sweep);
    if (options.output == OutputKind::PerTurn && options.every > 1)
        settings += "; " + everytext(options.every);
    return provenance(options.args, seed, settings,
                      runstext(options.runs, options.sweep.points(), options.firstrun),
                      SeededRandom::streamversion);
}

}  // namespace tussle::experiment
