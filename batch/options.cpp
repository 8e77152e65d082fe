/*
 * Turns the command line into BatchOptions, or into one line of refusal with exit code 2. A single
 * flag table feeds the help, the check of the arguments' shape and the CLI11 parser. The shape is
 * checked first, then CLI11 collects each flag's text, and readoptions gives the texts their
 * meaning. Its steps run in a fixed order, since later ones look at the sweep, output kind and
 * inputs that earlier ones stored. They refuse by throwing Refusal, which parsearguments catches
 * in one place.
 */
#include "batch/options.h"

#include <CLI/CLI.hpp>

#include <sched.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <set>
#include <thread>

#include "experiment/decimal.h"
#include "experiment/safefile.h"
#include "experiment/valuelist.h"

namespace tussle::batch {

using namespace experiment;

namespace {

constexpr const char* program = "tussle-batch";
// Named once because the shape check, the parser and the companion checks all treat this flag
// apart from the others.
constexpr const char* manyfiles = "--stats-from";

// The chart's kinds of file, by extension.
const std::vector<std::string> chartextensions{"svg", "png"};

// Only a setting of kind Value takes a value; a switch becomes a flag that stands alone.
FlagDoc settingflag(const FieldInfo& f) {
    return {"--" + std::string(f.name),
            f.kind == FieldKind::Value,
            allowedtext(f),
            defaulttext(f),
            f.help,
            allowedvalues(f)};
}

FlagDoc fileflag(const char* name, const std::string& allowed, const std::string& defaulttext,
                 const char* purpose, const std::vector<std::string>& extensions = {}) {
    FlagDoc flag{name, true, allowed, defaulttext, purpose};
    // Marks the value as a file name; the list of extensions stays empty for flags that name none.
    flag.file = true;
    flag.extensions = extensions;
    return flag;
}

// The settings first, from their table, then the flags of the batch and of
// its output.
std::vector<FlagDoc> flagtable() {
    std::vector<FlagDoc> flags;
    // Drawn from the table of fields, so a setting added there gets its flag, its help and its
    // shape check without a change here.
    for (const FieldInfo& f : fields()) flags.push_back(settingflag(f));
    flags.push_back({"--runs", true, "1 to " + std::to_string(maxruns), "1", "Number of runs of each point"});
    flags.push_back(
        {"--seed", true, "0 to 18446744073709551615", "picked from the clock and shown on stderr",
         "Seed of the batch; each run's seed derives from it, the run's settings and its number"});
    flags.push_back({"--first-run", true, "0 to " + std::to_string(maxfirstrun), "0",
                     "Number of the first run of each point, to compute one piece of a larger batch"});
    flags.push_back({"--part", true, "K/N with 1 <= K <= N <= " + std::to_string(maxparts), "1/1",
                     "Print piece K of N of the per-run output; the pieces in order are the whole output; "
                     "needs --seed"});
    // The default shown is worked out on the machine at hand, so this help text can differ between
    // machines and between CPU masks.
    flags.push_back({"--threads", true, "1 to " + std::to_string(maxthreads),
                     "every core the program may run on (" + std::to_string(defaultthreads()) + ")",
                     "Threads to spread the runs over"});
    flags.push_back({"--progress", false, "", "a bar where standard error is a terminal, else nothing",
                     "Write a line to standard error every 10 seconds with the runs done, the total, the "
                     "percent, the time taken and the time left, and one when the runs are done: for logs, "
                     "such as Slurm's or nohup's, where no bar shows"});
    flags.push_back({"--table", false, "", "", "Print each run's full results table as CSV"});
    flags.push_back({"--stats", false, "", "",
                     "Print statistics over the runs of each point, each mean beside this model's "
                     "expected value, a deterministic approximation of it"});
    flags.push_back({"--long", false, "", "",
                     "Print each run's count of each strategy at each turn from 0, one line per run, turn "
                     "and population, as whole numbers: point, run, seed, turn, population, hawks, doves, "
                     "bullies, retaliators"});
    flags.push_back({"--per-turn", false, "", "",
                     "Print the mean, deviation and percentiles of each share at each turn, beside this "
                     "model's expected share, a deterministic approximation of the mean"});
    flags.push_back({"--theory", false, "", "", "Print the game's equilibria and this model's rest points"});
    flags.push_back({"--replay", true, "0 to 18446744073709551615", "",
                     "Print the table of the run with this seed, as the seed column gives it, under the "
                     "same settings"});
    flags.push_back(fileflag("--chart",
                             "a new or writable file ending in ." + chartextensions[0] + " or ." +
                                 chartextensions[1] + ", in a folder that exists",
                             "",
                             "Write a chart: the mean shares per turn; over one swept setting the mean final "
                             "shares against it; over two a map of the mean final Hawk share",
                             chartextensions));
    flags.push_back(fileflag("--output", "a new or writable file, in a folder that exists", "standard output",
                             "Write the output to this file, complete or not at all"));
    flags.push_back(
        fileflag(manyfiles, "one or more files of per-run CSV made by tussle-batch", "",
                 "Read the runs from these files instead of running them, for --stats and --chart: "
                 "the pieces of one batch, the first among them"));
    return flags;
}

std::string helptext(const FlagDoc& f) {
    std::string out = f.purpose;
    // Empty parts are left out, so a switch without allowed values or default shows its purpose
    // alone.
    if (!f.allowed.empty()) out += "; allowed: " + f.allowed;
    if (!f.defaulttext.empty()) out += "; default: " + f.defaulttext;
    return out;
}

// Control characters of a value written as escapes, so that the error stays
// one line and cannot drive the terminal: a line break reads \n.
std::string oneline(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // Read as unsigned, so that the bytes of UTF-8 characters from 0x80 up do not turn
        // negative and pass for control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            // The high half of the byte, then the low half: 0x1b becomes \x1b.
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

// A refused value as the error line shows it: escaped, and cut when long, so
// that a pasted file or a runaway shell expansion still gives one short line.
std::string shown(const std::string& value) {
    // Both lengths are bytes of the escaped text: up to 80 bytes are shown whole, and a longer
    // text keeps at most its first 60.
    constexpr std::size_t longest = 80, kept = 60;
    const std::string text = oneline(value);
    if (text.size() <= longest) return text;
    std::size_t cut = kept;
    // A byte of the form 10xxxxxx continues a UTF-8 character. If a character fills bytes 59 and
    // 60, the cut moves from 60 to 59 and drops it whole.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80)
        --cut;  // not inside a character
    // Counts the bytes that begin a character. The text is already escaped, so a line break in the
    // value counts as two.
    const auto characters = std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; });
    return text.substr(0, cut) + "... (" + std::to_string(characters) + " characters)";
}

std::string badvalue(const std::string& flag, const std::string& value, const std::string& why,
                     const std::string& allowed) {
    // For example "tussle-batch: --threads 0: not allowed; allowed: " and then the flag's range.
    // Only the value is escaped and shortened here.
    return std::string(program) + ": " + flag + " " + shown(value) + ": " + why + "; allowed: " + allowed;
}

// Edits (insertions, deletions, substitutions, swaps of neighbours) from a to b.
std::size_t editdistance(std::string_view a, std::string_view b) {
    // d[i][j] is the number of edits that turn the first i characters of a into the first j of b;
    // row and column 0 stand for empty beginnings.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // In order: delete a character of a, insert one of b, or replace one, which costs
            // nothing where the two are equal.
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
            // Swapped neighbours cost one edit: "--stast" is 1 away from "--stats", where two
            // replacements would cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// The flag a misspelt one most likely meant: one or two edits away (one for
// short names), or the only flag that starts with it; empty when none is near.
std::string nearestflag(std::string name, const std::vector<std::string>& known) {
    if (name.rfind("--", 0) != 0) name = "-" + name;  // -stats for --stats
    // The distance table grows with the length of the name, so a name of more than 40 characters
    // gets no suggestion.
    if (name.size() > 40) return "";
    std::string best;
    // The bound itself is excluded: a name of up to 6 characters, dashes included, may be one edit
    // away, a longer one two.
    std::size_t bestdistance = name.size() <= 6 ? 2 : 3;
    std::vector<std::string> extending;
    for (const std::string& flag : known) {
        const std::size_t distance = editdistance(name, flag);
        // Strictly smaller, so among flags equally near the first one in `known` is kept.
        if (distance < bestdistance) {
            bestdistance = distance;
            best = flag;
        }
        // The four characters include the two dashes, so two letters are enough to look for flags
        // that begin this way.
        if (name.size() >= 4 && flag.rfind(name, 0) == 0) extending.push_back(flag);
    }
    // Beginnings count only when no flag is near by edits, and only when exactly one flag fits;
    // several would make the suggestion a guess.
    if (best.empty() && extending.size() == 1) best = extending.front();
    return best;
}

std::string unknownflag(const std::string& token, const std::vector<std::string>& known) {
    // Anything from the first '=' on is the value and must not add to the distance: "--rnus=5" is
    // compared as "--rnus".
    const std::string name = token.substr(0, token.find('='));
    const std::string near = nearestflag(name, known);
    return std::string(program) + ": " + shown(token) + ": unknown flag" +
           (near.empty() ? "" : " (did you mean " + near + "?)") + "; allowed: the flags listed by --help";
}

// What is wrong with the arguments' shape, before any value is read: a stray
// argument, an unknown flag, a flag given twice (switches and valued flags
// alike), a value where none belongs or none where one does. A flag followed
// by another flag has no value: "--chart --stats" lacks the chart's name.
std::optional<std::string> shapefault(const std::vector<std::string>& args,
                                      const std::vector<FlagDoc>& flags) {
    // These two are not in the flag table, so they are added by hand to be suggested for a
    // misspelling.
    std::vector<std::string> known{"--help", "--version"};
    for (const FlagDoc& f : flags) known.push_back(f.name);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& token = args[i];
        // A value such as -50 does not get here, because the loop steps over the value together
        // with its flag. A single "-" falls through to the unexpected arguments.
        if (token.size() > 1 && token[0] == '-' && token.rfind("--", 0) != 0)
            return unknownflag(token, known);
        // A bare "--" is refused as well, before CLI11 could take it as the end of the flags.
        if (token.rfind("--", 0) != 0 || token == "--") {
            return std::string(program) + ": " + shown(token) +
                   ": unexpected argument; allowed: the flags listed by --help";
        }
        const auto equals = token.find('=');
        // Without an '=' the position is npos and the whole token is the name.
        const std::string name = token.substr(0, equals);
        const bool inlinevalue = equals != std::string::npos;
        const auto flag =
            std::find_if(flags.begin(), flags.end(), [&](const FlagDoc& f) { return name == f.name; });
        if (flag == flags.end() && name != "--help" && name != "--version") return unknownflag(token, known);
        // Names are stored without their values, so "--runs=1 --runs 2" counts as twice.
        if (!seen.insert(name).second) {
            return std::string(program) + ": " + name + ": given more than once; allowed: once";
        }
        // --help and --version are not in the table, so `flag` may be the end here and must be
        // tested before it is read.
        const bool takesvalue = flag != flags.end() && flag->takesvalue;
        if (!takesvalue) {
            if (inlinevalue) {
                return badvalue(name, token.substr(equals + 1), "takes no value", "the flag alone");
            }
            continue;
        }
        // "--runs=" has nothing after its '=' and lacks a value. In the separate form the next
        // token must exist and must not begin with two dashes, so -50 is accepted as a value.
        if (inlinevalue ? equals + 1 == token.size()
                        : i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
            return std::string(program) + ": " + name + ": missing value; allowed: " + flag->allowed;
        }
        // Steps over the separate value, so that it is not checked as an argument of its own.
        if (!inlinevalue) ++i;
        // Files to read are all the arguments up to the next flag.
        if (name == manyfiles) {
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) ++i;
        }
    }
    return std::nullopt;
}

// The same file for two outputs would leave only one of them; an output over
// an input would destroy the input.
bool samefile(const std::string& a, const std::string& b) {
    std::error_code error;
    // The call fails for a file that does not exist yet, which is usual for an output, so the
    // paths are compared below as well.
    if (std::filesystem::equivalent(a, b, error)) return true;  // links of either kind
    const auto full = [&](const std::string& p) {
        // Resolves links in the part of the path that exists and tidies the rest as text. If even
        // that fails, the absolute path is compared without resolving links.
        const auto canonical = std::filesystem::weakly_canonical(p, error);
        return error ? std::filesystem::absolute(p, error).lexically_normal() : canonical;
    };
    return full(a) == full(b);
}

// Thrown with the one line for standard error that refuses the arguments.
struct Refusal {
    std::string line;
};

[[noreturn]] void notwith(const std::string& flag, const std::string& other, const std::string& allowed) {
    // `flag` is the one refused and `other` the one it clashes with; the order of the two decides
    // how the line reads.
    throw Refusal{std::string(program) + ": " + flag + ": not allowed with " + other +
                  "; allowed: " + allowed};
}

// The flags as CLI11 reads them: each one's text as given.
class Reading {
public:
    explicit Reading(std::vector<FlagDoc> flags);
    // CLI11 writes through references to values_ and statsfrom_, so a copied object would still
    // fill the members of the first.
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

    // False after --help, --version or an error, with `result` filled in.
    bool parse(const std::vector<std::string>& args, ParseResult& result);

    // The name must be in the flag table, here and in the other lookups by name.
    bool given(std::string_view name) const { return options_[index(name)]->count() > 0; }
    // Holds the text exactly as given; it means something only where given() is true.
    const std::string& value(std::string_view name) const { return values_[index(name)]; }
    const std::vector<std::string>& statsfrom() const { return statsfrom_; }
    const FlagDoc& flag(std::string_view name) const { return flags_[index(name)]; }

    [[noreturn]] void refuse(std::string_view name, const std::string& why) const {
        // The allowed text comes from the same table as the help, so the two cannot disagree.
        throw Refusal{badvalue(flag(name).name, value(name), why, flag(name).allowed)};
    }
    // A whole number in [low, high], or empty when not given.
    std::optional<long long> whole(std::string_view name, long long low, long long high) const;
    std::uint64_t seed(std::string_view name) const;

private:
    std::size_t index(std::string_view name) const;

    // Declared before values_ and options_, whose sizes the constructor takes from it: members are
    // initialised in the order of their declaration.
    std::vector<FlagDoc> flags_;
    // Must keep its size after construction, because CLI11 holds references to the elements.
    std::vector<std::string> values_;
    std::vector<std::string> statsfrom_;
    std::vector<CLI::Option*> options_;
    CLI::App app_{
        "Runs many seeded simulations of the Hawks and Doves contest and prints their results.\n"
        "By default: CSV, one line per run.\n"
        "Every setting flag with a value also takes a list of values and ranges first:last[:step], such as\n"
        "-50,-100,-150 or -200:0:10 for the death threshold: every combination of the lists is a point of\n"
        "its own, each with the same number of runs.",
        program};
};

Reading::Reading(std::vector<FlagDoc> flags)
    : flags_(std::move(flags)), values_(flags_.size()), options_(flags_.size()) {
    app_.get_formatter()->column_width(24);
    app_.set_version_flag("--version", std::string(program) + " " + TUSSLE_BATCH_VERSION);
    // Option i, value i and flag i belong together, which is what lets index() serve all three
    // vectors.
    for (std::size_t i = 0; i < flags_.size(); ++i) {
        const FlagDoc& f = flags_[i];
        if (f.name == manyfiles) {
            // Takes from 1 to 1048576 files after one flag; each other valued flag reads one text
            // into its own slot.
            options_[i] =
                app_.add_option(f.name, statsfrom_, helptext(f))->type_name("FILE...")->expected(1, 1 << 20);
        } else if (f.takesvalue) {
            options_[i] = app_.add_option(f.name, values_[i], helptext(f))->type_name("VALUE");
        } else {
            // Without this CLI11 would accept a value attached to a switch, as in --stats=false.
            options_[i] = app_.add_flag(f.name)->description(helptext(f))->disable_flag_override();
        }
    }
}

bool Reading::parse(const std::vector<std::string>& args, ParseResult& result) {
    // This overload of CLI11's parse expects the arguments last first, as it takes them from the
    // back of the vector.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // The help and version exceptions derive from ParseError, so they must be caught before it;
    // otherwise they would be reported as errors.
    try {
        app_.parse(reversed);
        return true;
    } catch (const CLI::CallForHelp&) {
        result.out = app_.help();
    } catch (const CLI::CallForVersion& e) {
        result.out = std::string(e.what()) + "\n";
    } catch (const CLI::ParseError& e) {
        result.exitcode = 2;
        result.err = std::string(program) + ": " + e.what();
    }
    return false;
}

std::size_t Reading::index(std::string_view name) const {
    for (std::size_t i = 0; i < flags_.size(); ++i) {
        if (flags_[i].name == name) return i;
    }
    // One past the last flag means that the name was not found, and it must not be used as an
    // index.
    return flags_.size();
}

// Every number flag reads its text the same way, by its exact value.
std::optional<long long> Reading::whole(std::string_view name, long long low, long long high) const {
    // Empty means not given, so that the caller keeps its default; a bad text throws instead.
    if (!given(name)) return std::nullopt;
    const std::optional<Decimal> decimal = readdecimal(value(name));
    if (!decimal || !decimal->fraction.empty()) refuse(name, "not a whole number");
    const auto number = scaled(*decimal, 0);
    // A number that does not scale and one outside the bounds are refused alike: --threads 0 fails
    // because low is 1.
    if (!number || *number < low || *number > high) refuse(name, "not allowed");
    return number;
}

std::uint64_t Reading::seed(std::string_view name) const {
    const std::optional<Decimal> decimal = readdecimal(value(name));
    if (!decimal || !decimal->fraction.empty()) refuse(name, "not a whole number");
    // Read as unsigned, since seeds go up to 18446744073709551615, beyond the range of long long.
    const auto seed = unsignedvalue(*decimal);
    if (!seed) refuse(name, "not allowed");
    return *seed;
}

// The value flags of the settings in the order given: a sweep's first list
// changes slowest.
std::vector<Field> givenorder(const Reading& r, const std::vector<std::string>& args) {
    // Each argument is compared with the names of the value settings. Values need no skipping,
    // because the shape check lets none begin with two dashes.
    std::vector<Field> order;
    for (const std::string& token : args) {
        const std::string name = token.substr(0, token.find('='));
        for (const FieldInfo& f : fields()) {
            if (f.kind == FieldKind::Value && name == "--" + std::string(f.name) && r.given(name) &&
                std::find(order.begin(), order.end(), f.field) == order.end())
                order.push_back(f.field);
        }
    }
    return order;
}

// One setting's values into the sweep: its one value into the base, a list
// as an axis too.
void readsetting(const Reading& r, Field field, Sweep& sweep, std::vector<std::size_t>& sizes) {
    const FieldInfo& f = fieldinfo(field);
    const std::string flag = "--" + std::string(f.name);
    const std::string& text = r.value(flag);
    const ValueList list = readvaluelist(text, f);
    const auto refuseentry = [&](const std::string& entry, const std::string& why,
                                 const std::string& allowed) {
        // A bad entry of a list is shown with its list, as "7 in 5,7"; a single value is shown
        // alone.
        throw Refusal{badvalue(flag, entry == text ? text : entry + " in " + text, why, allowed)};
    };
    // An empty list of values is how readvaluelist reports a fault, with the entry and the reason
    // beside it.
    if (list.values.empty()) refuseentry(list.entry, list.why, r.flag(flag).allowed);
    for (const int v : list.values) {
        // A setting that depends on another may only be 0 while that other is 0 in the base. The
        // test covers the whole list, so one such entry refuses it.
        if (v != 0 && f.needs && fieldvalue(sweep.base, *f.needs) == 0) {
            refuseentry(fieldtext(field, v), "not allowed without --" + std::string(fieldinfo(*f.needs).name),
                        "0");
        }
    }
    // The base gets the first value even for a list: 3,5 puts 3 into the base and both values on
    // the axis.
    setfield(sweep.base, field, list.values.front());
    if (list.values.size() == 1) return;
    sweep.axes.push_back({field, list.values, text});
    sizes.push_back(list.values.size());
    // Lists multiply: sizes 10 and 20 make 200 points. A negative count means more than maxpoints,
    // and testing after each list lets the refusal name the one that went over.
    if (pointcount(sizes, maxpoints) < 0) {
        throw Refusal{badvalue(flag, text, "makes more than " + std::to_string(maxpoints) + " points",
                               "at most " + std::to_string(maxpoints) + " points in all")};
    }
}

Sweep readsweep(const Reading& r, const std::vector<std::string>& args) {
    Sweep sweep;
    // The switches first: the counts they allow are read after them.
    for (const FieldInfo& f : fields()) {
        if (f.kind == FieldKind::Switch)
            setfield(sweep.base, f.field, r.given("--" + std::string(f.name)) ? 1 : 0);
    }
    std::vector<std::size_t> sizes;
    // The order of the axes is that of the arguments and not that of the field table.
    for (const Field field : givenorder(r, args)) readsetting(r, field, sweep, sizes);
    return sweep;
}

// --runs, --first-run, --threads, --seed and --part.
void readnumbers(const Reading& r, BatchOptions& o) {
    // A flag that was not given leaves the value already in the options, such as the default
    // threads that readoptions sets.
    if (const auto n = r.whole("--runs", 1, maxruns)) o.runs = *n;
    if (const auto n = r.whole("--first-run", 0, maxfirstrun)) o.firstrun = *n;
    if (const auto n = r.whole("--threads", 1, maxthreads)) o.threads = static_cast<int>(*n);
    if (r.given("--seed")) o.seed = r.seed("--seed");
    if (!r.given("--part")) return;
    // K/N, each a whole number.
    const std::string& text = r.value("--part");
    const auto slash = text.find('/');
    // refuse does not return, so `slash` is a real position from here on.
    if (slash == std::string::npos) r.refuse("--part", "not K/N");
    const auto k = readdecimal(text.substr(0, slash));
    const auto n = readdecimal(text.substr(slash + 1));
    if (!k || !n || !k->fraction.empty() || !n->fraction.empty()) r.refuse("--part", "not K/N");
    // A number that does not scale becomes -1 and fails the test of the bounds below.
    const long long kv = scaled(*k, 0).value_or(-1), nv = scaled(*n, 0).value_or(-1);
    // K counts from 1: 2/4 is accepted as the second of four pieces, while 0/4 and 5/4 are
    // refused.
    if (nv < 1 || nv > maxparts || kv < 1 || kv > nv) r.refuse("--part", "not allowed");
    o.part = kv;
    o.parts = nv;
}

// The one output asked for; the flag that asked for it, or null for the
// per-run CSV.
const char* readoutput(const Reading& r, BatchOptions& o) {
    // --stats must stand before --stats-from, since the exception in the loop expects --stats to
    // be chosen already when --stats-from is reached.
    const std::array<std::pair<const char*, OutputKind>, 7> outputs{{{"--table", OutputKind::Table},
                                                                     {"--stats", OutputKind::Stats},
                                                                     {"--per-turn", OutputKind::PerTurn},
                                                                     {"--theory", OutputKind::Theory},
                                                                     {"--replay", OutputKind::Replay},
                                                                     {"--long", OutputKind::Long},
                                                                     {manyfiles, OutputKind::Stats}}};
    const char* chosen = nullptr;
    for (const auto& [name, kind] : outputs) {
        if (!r.given(name)) continue;
        // --stats-from makes statistics, so --stats may stand beside it.
        if (chosen && !(std::string_view(name) == manyfiles && std::string_view(chosen) == "--stats")) {
            notwith(name, chosen,
                    "at most one of --table, --stats, --per-turn, --theory, --replay, --long, --stats-from");
        }
        // The names point to constants that live as long as the program, so the pointer stays
        // valid after the local array is gone.
        chosen = name;
        o.output = kind;
    }
    if (r.given("--replay")) o.replay = r.seed("--replay");
    return chosen;
}

// The flags that cannot stand beside --replay, --stats-from or --part.
void checkcompanions(const Reading& r, BatchOptions& o, const char* chosen) {
    const Sweep& sweep = o.sweep;
    if (r.given("--replay")) {
        // A replay prints one run, so each setting must have one value; the first swept one is
        // named in the refusal.
        if (!sweep.axes.empty()) {
            notwith("--" + std::string(fieldinfo(sweep.axes[0].field).name), "--replay",
                    "one value of each setting, those of the run");
        }
        for (const char* flag :
             {"--runs", "--seed", "--first-run", "--part", "--threads", "--chart", "--progress"}) {
            if (r.given(flag)) notwith(flag, "--replay", "the settings and --output");
        }
    }
    if (r.given(manyfiles)) {
        for (const FieldInfo& f : fields()) {
            const std::string flag = "--" + std::string(f.name);
            // The settings come from the header in the files, so any setting flag is refused, even
            // one that would repeat the same value.
            if (r.given(flag)) notwith(flag, manyfiles, "--stats, --chart, --output and --threads");
        }
        for (const char* flag : {"--runs", "--seed", "--first-run", "--part", "--progress"}) {
            if (r.given(flag)) notwith(flag, manyfiles, "--stats, --chart, --output and --threads");
        }
        // Filled here alone, so without --stats-from the list stays empty and readfiles has no
        // inputs to compare.
        o.statsfrom = r.statsfrom();
    }
    if (r.given("--part")) {
        // The pieces must come from one batch, and only per-run outputs have pieces.
        if (!r.given("--seed")) notwith("--part", "a seed picked from the clock", "--part with --seed");
        // readoutput sets `chosen` together with the output kind, so it names the flag that
        // clashes with --part.
        if (o.output != OutputKind::Runs && o.output != OutputKind::Table && o.output != OutputKind::Long)
            notwith("--part", chosen, "--part with the per-run CSV, --table or --long");
        if (r.given("--chart"))
            notwith("--part", "--chart", "--part with the per-run CSV, --table or --long");
    }
    // The chart's per-turn shares come from a record that the long lines replace.
    if (o.output == OutputKind::Long && r.given("--chart"))
        notwith("--chart", "--long", "--chart with the per-run CSV, --stats or --per-turn");
}

void readchart(const Reading& r, BatchOptions& o) {
    if (!r.given("--chart")) return;
    const std::string& file = r.value("--chart");
    // The extension keeps its dot: "run.SVG" gives ".SVG", then ".svg" in lower case, and "svg" is
    // looked up.
    std::string extension = std::filesystem::path(file).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Tested for empty first, because substr(1) on an empty string would throw.
    if (extension.empty() || std::find(chartextensions.begin(), chartextensions.end(), extension.substr(1)) ==
                                 chartextensions.end())
        r.refuse("--chart", "not allowed");
    const std::vector<Axis>& axes = o.sweep.axes;
    // The chart has a form for none, one or two swept settings. With more, the refusal lists them
    // all as flags.
    if (axes.size() > 2) {
        std::string swept;
        for (const Axis& a : axes)
            swept += (swept.empty() ? "--" : ", --") + std::string(fieldinfo(a.field).name);
        notwith("--chart", std::to_string(axes.size()) + " swept settings (" + swept + ")",
                "--chart over at most two swept settings");
    }
    // Stored only once the checks above have passed, so a chart name in the options has a known
    // extension.
    o.chart = file;
}

// No output over another or over an input, and each one writable.
void readfiles(const Reading& r, BatchOptions& o) {
    readchart(r, o);
    if (r.given("--output")) o.outputfile = r.value("--output");
    o.progress = r.given("--progress");
    // Compared before either file is written. The refusal names --output, though either flag could
    // be changed.
    if (!o.chart.empty() && !o.outputfile.empty() && samefile(o.chart, o.outputfile))
        r.refuse("--output", "the same file as --chart");
    for (const std::string& input : o.statsfrom) {
        for (const auto& [name, file] :
             {std::pair{"--output", o.outputfile}, std::pair{"--chart", o.chart}}) {
            // Each input is compared with both outputs; an output that was not asked for is empty
            // and is skipped.
            if (!file.empty() && samefile(file, input))
                r.refuse(name, "a file --stats-from reads (" + input + ")");
        }
    }
    // Files are tried now rather than after the runs, so that one that cannot
    // be written is refused before anything is printed.
    for (const char* name : {"--output", "--chart"}) {
        if (!r.given(name)) continue;
        const std::string why = unwritable(r.value(name));
        // An empty reason means that the file can be written.
        if (!why.empty()) r.refuse(name, why);
    }
}

// A setting of population 2 is read only by the points with two populations:
// with none of them it would be silently ignored.
void checkpopulation2(const Reading& r, const Sweep& sweep) {
    if (sweep.twopopulations()) return;
    for (const FieldInfo& f : fields()) {
        const std::string flag = "--" + std::string(f.name);
        if (f.population != 2 || !r.given(flag)) continue;
        // Names --mode 1 as a flag only if --mode was given, and otherwise explains that one
        // population is the default.
        notwith(flag, r.given("--mode") ? "--mode 1" : "one population (--mode 1, the default)",
                flag + " with --mode 2, or with a --mode list that holds 2");
    }
}

BatchOptions readoptions(const Reading& r, const std::vector<std::string>& args) {
    BatchOptions o;
    o.args = args;
    // Set before readnumbers, which replaces it when --threads is given.
    o.threads = defaultthreads();
    // Read before the companion and chart checks, which look at the swept axes.
    o.sweep = readsweep(r, args);
    checkpopulation2(r, o.sweep);
    readnumbers(r, o);
    const char* chosen = readoutput(r, o);
    // Needs the output kind from readoutput, and fills the list of inputs that readfiles compares
    // the outputs with.
    checkcompanions(r, o, chosen);
    readfiles(r, o);
    return o;
}

ParseResult parsearguments(const std::vector<std::string>& args) {
    std::vector<FlagDoc> flags = flagtable();
    ParseResult result;
    // Runs before CLI11, so that common slips are answered in this program's own words, with a
    // suggestion where one is near.
    if (const auto fault = shapefault(args, flags)) {
        result.exitcode = 2;
        result.err = *fault;
        return result;
    }
    // The table is moved from and must not be used below; Reading holds it now.
    Reading reading(std::move(flags));
    // After --help or --version `result` carries the text to print, after a parse error the line
    // and exit code 2.
    if (!reading.parse(args, result)) return result;
    try {
        result.options = readoptions(reading, args);
    } catch (const Refusal& refusal) {
        result.exitcode = 2;
        result.err = refusal.line;
    }
    return result;
}

}  // namespace

int defaultthreads() {
    // The CPUs this process may run on (taskset, cgroups' cpusets), not every
    // CPU of the machine; the mask grows until it holds them all.
    for (int cpus = 1024; cpus <= 1 << 20; cpus *= 2) {
        cpu_set_t* set = CPU_ALLOC(static_cast<std::size_t>(cpus));
        if (set == nullptr) break;
        const std::size_t size = CPU_ALLOC_SIZE(static_cast<std::size_t>(cpus));
        const bool read = sched_getaffinity(0, size, set) == 0;
        const int count = read ? CPU_COUNT_S(size, set) : 0;
        // Saved at once, as freeing the set may change errno.
        const int error = errno;
        CPU_FREE(set);
        // A count of zero would leave no thread to run on, so at least one is returned.
        if (read) return std::max(1, count);
        // EINVAL means that the mask is smaller than the kernel's, so the loop doubles it from
        // 1024 up to 1048576 CPUs. A larger mask cures no other error.
        if (error != EINVAL) break;
    }
    // hardware_concurrency may return 0 where the number is not known.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

ParseResult parseoptions(const std::vector<std::string>& args) {
    ParseResult result = parsearguments(args);
    // Messages from CLI11 may quote arguments as typed, so the whole line is escaped here. Values
    // that shown() has escaped hold no control characters any more and pass unchanged.
    result.err = oneline(result.err);
    return result;
}

std::vector<FlagDoc> flagdocs() { return flagtable(); }

}  // namespace tussle::batch
