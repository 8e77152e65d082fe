#include "batch/options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <set>
#include <thread>

#include <unistd.h>

namespace tussle::batch {

namespace {

constexpr const char* program = "tussle-batch";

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

const std::array<const char*, 8> countflags{"--hawks1", "--doves1", "--bullies1", "--retaliators1",
                                            "--hawks2", "--doves2", "--bullies2", "--retaliators2"};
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
    flags.push_back({"--bully", false, "", "off", "Switch on the Bully strategy"});
    flags.push_back({"--retaliator", false, "", "off", "Switch on the Retaliator strategy"});
    flags.push_back({"--runs", true, "1 to " + std::to_string(maxruns), "1", "Number of runs"});
    flags.push_back({"--seed", true, "0 to 18446744073709551615", "picked from the clock and shown on stderr",
                     "Seed of the batch; each run's seed derives from it and the run number"});
    flags.push_back({"--first-run", true, "0 to " + std::to_string(maxfirstrun), "0",
                     "Number of the first run, to compute one piece of a larger batch"});
    flags.push_back({"--threads", true, "1 to " + std::to_string(maxthreads),
                     "every core (" + std::to_string(defaultthreads()) + ")",
                     "Threads to spread the runs over"});
    flags.push_back({"--table", false, "", "", "Print each run's full results table as CSV"});
    flags.push_back({"--stats", false, "", "", "Print statistics over the runs"});
    flags.push_back({"--theory", false, "", "", "Print the game theory of the strategies in play"});
    flags.push_back({"--chart", true,
                     "a new or writable file ending in .svg or .png, in a folder that exists", "",
                     "Write a chart of the mean shares per turn"});
    return flags;
}

std::string helptext(const Flag& f) {
    std::string out = f.purpose;
    if (!f.allowed.empty()) out += "; allowed: " + f.allowed;
    if (!f.defaulttext.empty()) out += "; default: " + f.defaulttext;
    return out;
}

std::string badvalue(const std::string& flag, const std::string& value, const std::string& why,
                     const std::string& allowed) {
    return std::string(program) + ": " + flag + " " + value + ": " + why + "; allowed: " + allowed;
}

std::optional<long long> wholenumber(const std::string& text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// k with text == k / 20, for the 21 mutation rates.
std::optional<int> mutationstep(const std::string& text) {
    const auto dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string part = dot == std::string::npos ? "" : text.substr(dot + 1);
    const auto digits = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.empty() && part.empty()) return std::nullopt;
    if (!digits(whole) || !digits(part) || whole.size() > 3 || part.size() > 9) return std::nullopt;
    long long den = 1;
    for (std::size_t i = 0; i < part.size(); ++i) den *= 10;
    const long long num =
        (whole.empty() ? 0 : std::stoll(whole)) * den + (part.empty() ? 0 : std::stoll(part));
    if ((num * 20) % den != 0) return std::nullopt;
    const long long k = num * 20 / den;
    if (k > 20) return std::nullopt;
    return static_cast<int>(k);
}

// Why the parser refused the arguments, named by flag and value.
std::string diagnose(const std::vector<std::string>& args, const std::vector<Flag>& flags,
                     const std::string& fallback) {
    std::set<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& token = args[i];
        if (token.size() > 1 && token[0] == '-' && token.rfind("--", 0) != 0) {
            return std::string(program) + ": " + token +
                   ": unknown flag; allowed: the flags listed by --help";
        }
        if (token.rfind("--", 0) != 0 || token == "--") {
            return std::string(program) + ": " + token +
                   ": unexpected argument; allowed: the flags listed by --help";
        }
        const auto equals = token.find('=');
        const std::string name = token.substr(0, equals);
        const bool inlinevalue = equals != std::string::npos;
        const auto flag =
            std::find_if(flags.begin(), flags.end(), [&](const Flag& f) { return name == f.name; });
        if (flag == flags.end() && name != "--help" && name != "--version") {
            return std::string(program) + ": " + token +
                   ": unknown flag; allowed: the flags listed by --help";
        }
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
    }
    return std::string(program) + ": " + fallback;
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

ParseResult parsearguments(const std::vector<std::string>& args) {
    const std::vector<Flag> flags = flagtable();
    CLI::App app{
        "Runs many seeded simulations of the Hawks and Doves contest and prints their results.\n"
        "By default: CSV, one line per run.",
        program};
    app.get_formatter()->column_width(24);
    app.set_version_flag("--version", std::string(program) + " " + TUSSLE_BATCH_VERSION);

    std::vector<std::string> values(flags.size());
    std::vector<char> switches(flags.size(), 0);
    std::vector<CLI::Option*> options(flags.size());
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const Flag& f = flags[i];
        if (f.takesvalue) {
            options[i] = app.add_option(std::string(f.name), values[i], helptext(f))->type_name("VALUE");
        } else {
            options[i] = app.add_flag(std::string(f.name))->description(helptext(f))->disable_flag_override();
        }
    }

    ParseResult result;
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
        result.err = diagnose(args, flags, e.what());
        return result;
    }

    const auto given = [&](const char* name) {
        for (std::size_t i = 0; i < flags.size(); ++i) {
            if (std::string_view(flags[i].name) == name) return options[i]->count() > 0;
        }
        return false;
    };
    const auto index = [&](std::string_view name) {
        for (std::size_t i = 0; i < flags.size(); ++i) {
            if (flags[i].name == name) return i;
        }
        return flags.size();
    };
    const auto refuse = [&](std::string_view name, const std::string& why) {
        const std::size_t i = index(name);
        result.exitcode = 2;
        result.err = badvalue(flags[i].name, values[i], why, flags[i].allowed);
        return result;
    };
    // A whole number in [low, high] on the flag's step, or empty when not given.
    std::optional<long long> number;
    const auto whole = [&](std::string_view name, long long low, long long high, long long step = 1) -> bool {
        const std::size_t i = index(name);
        number.reset();
        if (options[i]->count() == 0) return true;
        const auto value = wholenumber(values[i]);
        if (!value) {
            refuse(name, "not a whole number");
            return false;
        }
        if (*value < low || *value > high || (*value - low) % step != 0) {
            refuse(name, "not allowed");
            return false;
        }
        number = value;
        return true;
    };

    BatchOptions o;
    o.threads = defaultthreads();
    SimulationSettings& s = o.settings;

    if (!whole("--mode", 1, 2)) return result;
    if (number) s.mode = *number == 2 ? PopulationMode::TwoPopulations : PopulationMode::OnePopulation;
    s.bullyon = given("--bully");
    s.retaliatoron = given("--retaliator");
    for (std::size_t i = 0; i < countflags.size(); ++i) {
        if (!whole(countflags[i], countrange.first, countrange.last)) return result;
        if (!number) continue;
        const bool bully = i % 4 == 2, retaliator = i % 4 == 3;
        if (*number != 0 && ((bully && !s.bullyon) || (retaliator && !s.retaliatoron))) {
            result.exitcode = 2;
            result.err =
                badvalue(countflags[i], values[index(countflags[i])],
                         std::string("not allowed without ") + (bully ? "--bully" : "--retaliator"), "0");
            return result;
        }
        s.initialcount[i / 4][i % 4] = static_cast<int>(*number);
    }
    if (!whole("--turns", turnsrange.first, turnsrange.last, turnsrange.step)) return result;
    if (number) s.turns = static_cast<int>(*number);
    if (!whole("--reproduction", reproductionrange.first, reproductionrange.last, reproductionrange.step))
        return result;
    if (number) s.reproductionthreshold = static_cast<int>(*number);
    if (!whole("--death", deathrange.last, deathrange.first, -deathrange.step)) return result;
    if (number) s.deaththreshold = static_cast<int>(*number);
    if (given("--mutation")) {
        const auto k = mutationstep(values[index("--mutation")]);
        if (!k) return refuse("--mutation", "not allowed");
        s.mutationrate = mutationrateat(*k);
    }

    if (!whole("--runs", 1, maxruns)) return result;
    if (number) o.runs = *number;
    if (!whole("--first-run", 0, maxfirstrun)) return result;
    if (number) o.firstrun = *number;
    if (!whole("--threads", 1, maxthreads)) return result;
    if (number) o.threads = static_cast<int>(*number);
    if (given("--seed")) {
        const std::string& text = values[index("--seed")];
        std::uint64_t seed = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
            return refuse("--seed", "not allowed");
        }
        o.seed = seed;
    }

    const std::array<std::pair<const char*, OutputKind>, 3> outputs{
        {{"--table", OutputKind::Table}, {"--stats", OutputKind::Stats}, {"--theory", OutputKind::Theory}}};
    const char* chosen = nullptr;
    for (const auto& [name, kind] : outputs) {
        if (!given(name)) continue;
        if (chosen) {
            result.exitcode = 2;
            result.err = std::string(program) + ": " + name + ": not allowed with " + chosen +
                         "; allowed: at most one of --table, --stats, --theory";
            return result;
        }
        chosen = name;
        o.output = kind;
    }

    if (given("--chart")) {
        const std::string& file = values[index("--chart")];
        std::string extension = std::filesystem::path(file).extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension != ".svg" && extension != ".png") return refuse("--chart", "not allowed");
        const auto folder = std::filesystem::path(file).parent_path();
        std::error_code error;
        if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
            return refuse("--chart", "no such folder");
        }
        // Found now rather than after the runs, so that a chart that cannot be
        // written is refused before anything is printed.
        if (std::filesystem::is_directory(file, error)) return refuse("--chart", "is a folder");
        const bool exists = std::filesystem::exists(file, error);
        const std::string target = exists ? file : folder.empty() ? std::string(".") : folder.string();
        if (access(target.c_str(), exists ? W_OK : W_OK | X_OK) != 0)
            return refuse("--chart", "cannot be written");
        o.chart = file;
    }
    result.options = o;
    return result;
}

}  // namespace

int defaultthreads() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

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
