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
constexpr const char* manyfiles = "--stats-from";

struct Flag {
    const char* name;
    bool takesvalue;
    std::string allowed;      // for the help and for error lines
    std::string defaulttext;  // empty for output flags
    const char* purpose;
};

std::string rangetext(const IntRange& r) {
    std::string out = std::to_string(r.first) + (r.step < 0 ? " down to " : " to ") + std::to_string(r.last);
    if (r.step != 1 && r.step != -1) out += " in steps of " + std::to_string(r.step < 0 ? -r.step : r.step);
    return out;
}

const std::array<const char*, 8> countpurposes{
    "Hawks at the start, population 1",   "Doves at the start, population 1",
    "Bullies at the start, population 1", "Retaliators at the start, population 1",
    "Hawks at the start, population 2",   "Doves at the start, population 2",
    "Bullies at the start, population 2", "Retaliators at the start, population 2"};

std::vector<Flag> flagtable() {
    const SimulationSettings d;
    std::vector<Flag> flags;
    flags.push_back({"--mode", true, "1 or 2", "1", "Number of populations"});
    for (std::size_t i = 0; i < countflags.size(); ++i) {
        const int value = d.initialcount[i / 4][i % 4];
        std::string allowed = rangetext(countrange);
        if (i % 4 == 2) allowed += "; only 0 without --bully";
        if (i % 4 == 3) allowed += "; only 0 without --retaliator";
        flags.push_back({countflags[i], true, allowed, std::to_string(value), countpurposes[i]});
    }
    flags.push_back({"--turns", true, rangetext(turnsrange), std::to_string(d.turns), "Turns per run"});
    flags.push_back({"--reproduction", true, rangetext(reproductionrange),
                     std::to_string(d.reproductionthreshold), "Reproduction threshold"});
    flags.push_back(
        {"--death", true, rangetext(deathrange), std::to_string(d.deaththreshold), "Death threshold"});
    flags.push_back(
        {"--mutation", true, "0 to 1 in steps of 0.05", "0", "Mutation rate, in percent per birth"});
    flags.push_back({"--bully", false, "", "off",
                     "Switch on the Bully strategy, so that Bullies can be there at the start; mutants of "
                     "any strategy, Bullies too, appear whether it is on or off"});
    flags.push_back({"--retaliator", false, "", "off",
                     "Switch on the Retaliator strategy, so that Retaliators can be there at the start; "
                     "mutants of any strategy, Retaliators too, appear whether it is on or off"});
    flags.push_back({"--runs", true, "1 to " + std::to_string(maxruns), "1", "Number of runs of each point"});
    flags.push_back(
        {"--seed", true, "0 to 18446744073709551615", "picked from the clock and shown on stderr",
         "Seed of the batch; each run's seed derives from it, the run's settings and its number"});
    flags.push_back({"--first-run", true, "0 to " + std::to_string(maxfirstrun), "0",
                     "Number of the first run of each point, to compute one piece of a larger batch"});
    flags.push_back({"--part", true, "K/N with 1 <= K <= N <= " + std::to_string(maxparts), "1/1",
                     "Print piece K of N of the per-run output; the pieces in order are the whole output; "
                     "needs --seed"});
    flags.push_back({"--threads", true, "1 to " + std::to_string(maxthreads),
                     "every core the program may run on (" + std::to_string(defaultthreads()) + ")",
                     "Threads to spread the runs over"});
    flags.push_back({"--progress", false, "", "a bar where standard error is a terminal, else nothing",
                     "Write a line to standard error every 10 seconds with the runs done, the total, the "
                     "percent, the time taken and the time left, and one when the runs are done: for logs, "
                     "such as Slurm's or nohup's, where no bar shows"});
    flags.push_back({"--table", false, "", "", "Print each run's full results table as CSV"});
    flags.push_back({"--stats", false, "", "", "Print statistics over the runs of each point"});
    flags.push_back({"--per-turn", false, "", "",
                     "Print the mean, deviation and percentiles of each share at each turn"});
    flags.push_back({"--theory", false, "", "", "Print the game's equilibria and this model's rest points"});
    flags.push_back({"--replay", true, "0 to 18446744073709551615", "",
                     "Print the table of the run with this seed, as the seed column gives it, under the "
                     "same settings"});
    flags.push_back({"--chart", true,
                     "a new or writable file ending in .svg or .png, in a folder that exists", "",
                     "Write a chart: the mean shares per turn; over one swept setting the mean final shares "
                     "against it; over two a map of the mean final Hawk share"});
    flags.push_back({"--output", true, "a new or writable file, in a folder that exists", "standard output",
                     "Write the output to this file, complete or not at all"});
    flags.push_back({"--stats-from", true, "one or more files of per-run CSV made by tussle-batch", "",
                     "Read the runs from these files instead of running them, for --stats and --chart"});
    return flags;
}

std::string helptext(const Flag& f) {
    std::string out = f.purpose;
    if (!f.allowed.empty()) out += "; allowed: " + f.allowed;
    if (!f.defaulttext.empty()) out += "; default: " + f.defaulttext;
    return out;
}

// Control characters of a value written as escapes, so that the error stays
// one line and cannot drive the terminal: a line break reads \n.
std::string oneline(const std::string& text) {
    std::string out;
    for (const char c : text) {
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
    constexpr std::size_t longest = 80, kept = 60;
    const std::string text = oneline(value);
    if (text.size() <= longest) return text;
    std::size_t cut = kept;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80)
        --cut;  // not inside a character
    const auto characters = std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; });
    return text.substr(0, cut) + "... (" + std::to_string(characters) + " characters)";
}

std::string badvalue(const std::string& flag, const std::string& value, const std::string& why,
                     const std::string& allowed) {
    return std::string(program) + ": " + flag + " " + shown(value) + ": " + why + "; allowed: " + allowed;
}

// Edits (insertions, deletions, substitutions, swaps of neighbours) from a to b.
std::size_t editdistance(std::string_view a, std::string_view b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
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
    if (name.size() > 40) return "";
    std::string best;
    std::size_t bestdistance = name.size() <= 6 ? 2 : 3;
    std::vector<std::string> extending;
    for (const std::string& flag : known) {
        const std::size_t distance = editdistance(name, flag);
        if (distance < bestdistance) {
            bestdistance = distance;
            best = flag;
        }
        if (name.size() >= 4 && flag.rfind(name, 0) == 0) extending.push_back(flag);
    }
    if (best.empty() && extending.size() == 1) best = extending.front();
    return best;
}

std::string unknownflag(const std::string& token, const std::vector<std::string>& known) {
    const std::string name = token.substr(0, token.find('='));
    const std::string near = nearestflag(name, known);
    return std::string(program) + ": " + shown(token) + ": unknown flag" +
           (near.empty() ? "" : " (did you mean " + near + "?)") + "; allowed: the flags listed by --help";
}

// What is wrong with the arguments' shape, before any value is read: a stray
// argument, an unknown flag, a flag given twice (switches and valued flags
// alike), a value where none belongs or none where one does. A flag followed
// by another flag has no value: "--chart --stats" lacks the chart's name.
std::optional<std::string> shapefault(const std::vector<std::string>& args, const std::vector<Flag>& flags) {
    std::vector<std::string> known{"--help", "--version"};
    for (const Flag& f : flags) known.push_back(f.name);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& token = args[i];
        if (token.size() > 1 && token[0] == '-' && token.rfind("--", 0) != 0)
            return unknownflag(token, known);
        if (token.rfind("--", 0) != 0 || token == "--") {
            return std::string(program) + ": " + shown(token) +
                   ": unexpected argument; allowed: the flags listed by --help";
        }
        const auto equals = token.find('=');
        const std::string name = token.substr(0, equals);
        const bool inlinevalue = equals != std::string::npos;
        const auto flag =
            std::find_if(flags.begin(), flags.end(), [&](const Flag& f) { return name == f.name; });
        if (flag == flags.end() && name != "--help" && name != "--version") return unknownflag(token, known);
        if (!seen.insert(name).second) {
            return std::string(program) + ": " + name + ": given more than once; allowed: once";
        }
        const bool takesvalue = flag != flags.end() && flag->takesvalue;
        if (!takesvalue) {
            if (inlinevalue) {
                return badvalue(name, token.substr(equals + 1), "takes no value", "the flag alone");
            }
            continue;
        }
        if (inlinevalue ? equals + 1 == token.size()
                        : i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
            return std::string(program) + ": " + name + ": missing value; allowed: " + flag->allowed;
        }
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
    if (std::filesystem::equivalent(a, b, error)) return true;  // links of either kind
    const auto full = [&](const std::string& p) {
        const auto canonical = std::filesystem::weakly_canonical(p, error);
        return error ? std::filesystem::absolute(p, error).lexically_normal() : canonical;
    };
    return full(a) == full(b);
}

ParseResult parsearguments(const std::vector<std::string>& args) {
    const std::vector<Flag> flags = flagtable();
    CLI::App app{
        "Runs many seeded simulations of the Hawks and Doves contest and prints their results.\n"
        "By default: CSV, one line per run.\n"
        "Every setting flag with a value also takes a list of values and ranges first:last[:step], such as\n"
        "-50,-100,-150 or -200:0:10 for the death threshold: every combination of the lists is a point of\n"
        "its own, each with the same number of runs.",
        program};
    app.get_formatter()->column_width(24);
    app.set_version_flag("--version", std::string(program) + " " + TUSSLE_BATCH_VERSION);

    std::vector<std::string> values(flags.size());
    std::vector<std::string> statsfrom;
    std::vector<CLI::Option*> options(flags.size());
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const Flag& f = flags[i];
        if (f.name == std::string_view(manyfiles)) {
            options[i] = app.add_option(std::string(f.name), statsfrom, helptext(f))
                             ->type_name("FILE...")
                             ->expected(1, 1 << 20);
        } else if (f.takesvalue) {
            options[i] = app.add_option(std::string(f.name), values[i], helptext(f))->type_name("VALUE");
        } else {
            options[i] = app.add_flag(std::string(f.name))->description(helptext(f))->disable_flag_override();
        }
    }

    ParseResult result;
    if (const auto fault = shapefault(args, flags)) {
        result.exitcode = 2;
        result.err = *fault;
        return result;
    }
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        result.out = app.help();
        return result;
    } catch (const CLI::CallForVersion& e) {
        result.out = std::string(e.what()) + "\n";
        return result;
    } catch (const CLI::ParseError& e) {
        result.exitcode = 2;
        result.err = std::string(program) + ": " + e.what();
        return result;
    }

    const auto index = [&](std::string_view name) {
        for (std::size_t i = 0; i < flags.size(); ++i) {
            if (flags[i].name == name) return i;
        }
        return flags.size();
    };
    const auto given = [&](std::string_view name) { return options[index(name)]->count() > 0; };
    const auto refuse = [&](std::string_view name, const std::string& why) {
        const std::size_t i = index(name);
        result.exitcode = 2;
        result.err = badvalue(flags[i].name, values[i], why, flags[i].allowed);
        return result;
    };
    // Every number flag reads its text the same way, by its exact value.
    std::optional<Decimal> decimal;
    const auto read = [&](std::string_view name) -> bool {
        decimal = readdecimal(values[index(name)]);
        return decimal.has_value();
    };
    // A whole number in [low, high] on the flag's step, or empty when not given.
    std::optional<long long> number;
    const auto whole = [&](std::string_view name, long long low, long long high, long long step = 1) -> bool {
        number.reset();
        if (!given(name)) return true;
        if (!read(name) || !decimal->fraction.empty()) {
            refuse(name, "not a whole number");
            return false;
        }
        const auto value = scaled(*decimal, 0);
        if (!value || *value < low || *value > high || (*value - low) % step != 0) {
            refuse(name, "not allowed");
            return false;
        }
        number = value;
        return true;
    };

    BatchOptions o;
    o.args = args;
    o.threads = defaultthreads();
    Sweep& sweep = o.sweep;
    sweep.base.bullyon = given("--bully");
    sweep.base.retaliatoron = given("--retaliator");

    // The setting flags in the order given: a sweep's first list changes slowest.
    std::vector<Field> order;
    for (const std::string& token : args) {
        const std::string name = token.substr(0, token.find('='));
        for (const FieldInfo& f : fields()) {
            if (name == "--" + std::string(f.name) && options[index(name)]->count() > 0 &&
                std::find(order.begin(), order.end(), f.field) == order.end())
                order.push_back(f.field);
        }
    }
    std::vector<std::size_t> sizes;
    for (const Field field : order) {
        const FieldInfo& f = fieldinfo(field);
        const std::string flag = "--" + std::string(f.name);
        const std::string& text = values[index(flag)];
        const ValueList list = readvaluelist(text, f);
        const auto refuseentry = [&](const std::string& entry, const std::string& why,
                                     const std::string& allowed) {
            result.exitcode = 2;
            result.err = badvalue(flag, entry == text ? text : entry + " in " + text, why, allowed);
            return result;
        };
        if (list.values.empty()) return refuseentry(list.entry, list.why, flags[index(flag)].allowed);
        const bool bully = field == Field::Bullies1 || field == Field::Bullies2;
        const bool retaliator = field == Field::Retaliators1 || field == Field::Retaliators2;
        for (const int v : list.values) {
            if (v != 0 && ((bully && !sweep.base.bullyon) || (retaliator && !sweep.base.retaliatoron))) {
                return refuseentry(fieldtext(field, v),
                                   std::string("not allowed without ") + (bully ? "--bully" : "--retaliator"),
                                   "0");
            }
        }
        setfield(sweep.base, field, list.values.front());
        if (list.values.size() == 1) continue;
        sweep.axes.push_back({field, list.values, text});
        sizes.push_back(list.values.size());
        if (pointcount(sizes, maxpoints) < 0) {
            result.exitcode = 2;
            result.err = badvalue(flag, text, "makes more than " + std::to_string(maxpoints) + " points",
                                  "at most " + std::to_string(maxpoints) + " points in all");
            return result;
        }
    }

    if (!whole("--runs", 1, maxruns)) return result;
    if (number) o.runs = *number;
    if (!whole("--first-run", 0, maxfirstrun)) return result;
    if (number) o.firstrun = *number;
    if (!whole("--threads", 1, maxthreads)) return result;
    if (number) o.threads = static_cast<int>(*number);
    const auto readseed = [&](std::string_view name) -> std::optional<std::uint64_t> {
        if (!read(name) || !decimal->fraction.empty()) {
            refuse(name, "not a whole number");
            return std::nullopt;
        }
        const auto seed = unsignedvalue(*decimal);
        if (!seed) refuse(name, "not allowed");
        return seed;
    };
    if (given("--seed")) {
        const auto seed = readseed("--seed");
        if (!seed) return result;
        o.seed = *seed;
    }
    if (given("--part")) {
        // K/N, each a whole number.
        const std::string& text = values[index("--part")];
        const auto slash = text.find('/');
        if (slash == std::string::npos) return refuse("--part", "not K/N");
        const auto k = readdecimal(text.substr(0, slash));
        const auto n = readdecimal(text.substr(slash + 1));
        if (!k || !n || !k->fraction.empty() || !n->fraction.empty()) return refuse("--part", "not K/N");
        const long long kv = scaled(*k, 0).value_or(-1), nv = scaled(*n, 0).value_or(-1);
        if (nv < 1 || nv > maxparts || kv < 1 || kv > nv) return refuse("--part", "not allowed");
        o.part = kv;
        o.parts = nv;
    }

    const std::array<std::pair<const char*, OutputKind>, 6> outputs{{{"--table", OutputKind::Table},
                                                                     {"--stats", OutputKind::Stats},
                                                                     {"--per-turn", OutputKind::PerTurn},
                                                                     {"--theory", OutputKind::Theory},
                                                                     {"--replay", OutputKind::Replay},
                                                                     {"--stats-from", OutputKind::Stats}}};
    const char* chosen = nullptr;
    for (const auto& [name, kind] : outputs) {
        if (!given(name)) continue;
        // --stats-from makes statistics, so --stats may stand beside it.
        if (chosen && !(std::string_view(name) == "--stats-from" && std::string_view(chosen) == "--stats")) {
            result.exitcode = 2;
            result.err = std::string(program) + ": " + name + ": not allowed with " + chosen +
                         "; allowed: at most one of --table, --stats, --per-turn, --theory, --replay, "
                         "--stats-from";
            return result;
        }
        chosen = name;
        o.output = kind;
    }
    if (given("--replay")) {
        const auto seed = readseed("--replay");
        if (!seed) return result;
        o.replay = *seed;
    }
    const auto notwith = [&](const std::string& flag, const std::string& other, const std::string& allowed) {
        result.exitcode = 2;
        result.err =
            std::string(program) + ": " + flag + ": not allowed with " + other + "; allowed: " + allowed;
        return result;
    };
    const std::string firstaxis =
        sweep.axes.empty() ? "" : "--" + std::string(fieldinfo(sweep.axes[0].field).name);
    if (given("--replay")) {
        if (!sweep.axes.empty())
            return notwith(firstaxis, "--replay", "one value of each setting, those of the run");
        for (const char* flag :
             {"--runs", "--seed", "--first-run", "--part", "--threads", "--chart", "--progress"}) {
            if (given(flag)) return notwith(flag, "--replay", "the settings and --output");
        }
    }
    if (given("--stats-from")) {
        for (const FieldInfo& f : fields()) {
            const std::string flag = "--" + std::string(f.name);
            if (given(flag)) return notwith(flag, "--stats-from", "--stats, --chart, --output and --threads");
        }
        for (const char* flag :
             {"--bully", "--retaliator", "--runs", "--seed", "--first-run", "--part", "--progress"}) {
            if (given(flag)) return notwith(flag, "--stats-from", "--stats, --chart, --output and --threads");
        }
        o.statsfrom = statsfrom;
    }
    if (given("--part")) {
        // The pieces must come from one batch, and only per-run outputs have pieces.
        if (!given("--seed")) return notwith("--part", "a seed picked from the clock", "--part with --seed");
        if (o.output != OutputKind::Runs && o.output != OutputKind::Table)
            return notwith("--part", chosen, "--part with the per-run CSV or --table");
        if (given("--chart")) return notwith("--part", "--chart", "--part with the per-run CSV or --table");
    }

    if (given("--chart")) {
        std::string extension = std::filesystem::path(values[index("--chart")]).extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension != ".svg" && extension != ".png") return refuse("--chart", "not allowed");
        if (sweep.axes.size() > 2) {
            std::string swept;
            for (const Axis& a : sweep.axes)
                swept += (swept.empty() ? "--" : ", --") + std::string(fieldinfo(a.field).name);
            return notwith("--chart", std::to_string(sweep.axes.size()) + " swept settings (" + swept + ")",
                           "--chart over at most two swept settings");
        }
        o.chart = values[index("--chart")];
    }
    if (given("--output")) o.outputfile = values[index("--output")];
    o.progress = given("--progress");
    if (!o.chart.empty() && !o.outputfile.empty() && samefile(o.chart, o.outputfile))
        return refuse("--output", "the same file as --chart");
    for (const std::string& input : o.statsfrom) {
        for (const auto& [name, file] :
             {std::pair{"--output", o.outputfile}, std::pair{"--chart", o.chart}}) {
            if (!file.empty() && samefile(file, input))
                return refuse(name, "a file --stats-from reads (" + input + ")");
        }
    }
    // Files are tried now rather than after the runs, so that one that cannot
    // be written is refused before anything is printed.
    for (const char* name : {"--output", "--chart"}) {
        if (!given(name)) continue;
        const std::string why = unwritable(values[index(name)]);
        if (!why.empty()) return refuse(name, why);
    }
    result.options = o;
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
        const int error = errno;
        CPU_FREE(set);
        if (read) return std::max(1, count);
        if (error != EINVAL) break;
    }
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

ParseResult parseoptions(const std::vector<std::string>& args) {
    ParseResult result = parsearguments(args);
    result.err = oneline(result.err);
    return result;
}

std::vector<FlagDoc> flagdocs() {
    std::vector<FlagDoc> docs;
    for (const Flag& f : flagtable())
        docs.push_back({f.name, f.takesvalue, f.allowed, f.defaulttext, f.purpose});
    return docs;
}

}  // namespace tussle::batch
