#include "experiment/optionread.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <stdexcept>

#include "experiment/batchplan.h"
#include "experiment/decimal.h"
#include "experiment/flags.h"
#include "experiment/flagvalues.h"
#include "experiment/mapvalues.h"
#include "experiment/payoffflag.h"
#include "experiment/refusal.h"
#include "experiment/safefile.h"
#include "experiment/settingfields.h"
#include "experiment/turnsampling.h"
#include "experiment/valuelist.h"
#include "sim/payoffrules.h"

namespace tussle::experiment {

namespace {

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

// The value flags of the settings in the order given: a sweep's first list
// changes slowest.
std::vector<Field> givenorder(const FlagValues& r, const std::vector<std::string>& args) {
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
void readsetting(const FlagValues& r, Field field, Sweep& sweep, std::vector<std::size_t>& sizes) {
    const FieldInfo& f = fieldinfo(field);
    const std::string flag = "--" + std::string(f.name);
    const std::string& text = r.value(flag);
    const ValueList list = readvaluelist(text, f);
    const auto refuseentry = [&](const std::string& entry, const std::string& why,
                                 const std::string& allowed) {
        throw Refusal{badvalue(flag, entry == text ? text : entry + " in " + text, why, allowed)};
    };
    if (list.values.empty()) refuseentry(list.entry, list.why, r.flag(flag).allowed);
    for (const int v : list.values) {
        if (v != 0 && f.needs && fieldvalue(sweep.base, *f.needs) == 0) {
            refuseentry(fieldtext(field, v), "not allowed without --" + std::string(fieldinfo(*f.needs).name),
                        "0");
        }
    }
    setfield(sweep.base, field, list.values.front());
    if (list.values.size() == 1) return;
    sweep.axes.push_back({field, list.values, text});
    sizes.push_back(list.values.size());
    if (pointcount(sizes, maxpoints) < 0) {
        throw Refusal{badvalue(flag, text, "makes more than " + std::to_string(maxpoints) + " points",
                               "at most " + std::to_string(maxpoints) + " points in all")};
    }
}

Sweep readsweep(const FlagValues& r, const std::vector<std::string>& args) {
    Sweep sweep;
    // The switches first: the counts they allow are read after them.
    for (const FieldInfo& f : fields()) {
        if (f.kind == FieldKind::Switch)
            setfield(sweep.base, f.field, r.given("--" + std::string(f.name)) ? 1 : 0);
    }
    std::vector<std::size_t> sizes;
    for (const Field field : givenorder(r, args)) readsetting(r, field, sweep, sizes);
    return sweep;
}

// --runs, --first-run, --threads, --seed and --part.
void readnumbers(const FlagValues& r, BatchOptions& o) {
    if (const auto n = r.whole("--runs", 1, maxruns)) o.runs = *n;
    if (const auto n = r.whole("--first-run", 0, maxfirstrun)) o.firstrun = *n;
    if (const auto n = r.whole("--threads", 1, maxthreads)) o.threads = static_cast<int>(*n);
    if (r.given("--seed")) o.seed = r.seed("--seed");
    if (!r.given("--part")) return;
    // K/N, each a whole number.
    const std::string& text = r.value("--part");
    const auto slash = text.find('/');
    if (slash == std::string::npos) r.refuse("--part", "not K/N");
    const auto k = readdecimal(text.substr(0, slash));
    const auto n = readdecimal(text.substr(slash + 1));
    if (!k || !n || !k->fraction.empty() || !n->fraction.empty()) r.refuse("--part", "not K/N");
    const long long kv = scaled(*k, 0).value_or(-1), nv = scaled(*n, 0).value_or(-1);
    if (nv < 1 || nv > maxparts || kv < 1 || kv > nv) r.refuse("--part", "not allowed");
    o.part = kv;
    o.parts = nv;
}

// The one output asked for; the flag that asked for it, or null for the
// per-run CSV.
const char* readoutput(const FlagValues& r, BatchOptions& o) {
    const std::array<std::pair<const char*, OutputKind>, 7> outputs{{{"--table", OutputKind::Table},
                                                                     {"--stats", OutputKind::Stats},
                                                                     {"--per-turn", OutputKind::PerTurn},
                                                                     {"--theory", OutputKind::Theory},
                                                                     {"--replay", OutputKind::Replay},
                                                                     {"--long", OutputKind::Long},
                                                                     {manyfilesflag, OutputKind::Stats}}};
    const char* chosen = nullptr;
    for (const auto& [name, kind] : outputs) {
        if (!r.given(name)) continue;
        // --stats-from makes statistics, so --stats may stand beside it.
        if (chosen && !(std::string_view(name) == manyfilesflag && std::string_view(chosen) == "--stats")) {
            notwith(name, chosen,
                    "at most one of --table, --stats, --per-turn, --theory, --replay, --long, --stats-from");
        }
        chosen = name;
        o.output = kind;
    }
    if (r.given("--replay")) o.replay = r.seed("--replay");
    return chosen;
}

// The flags that cannot stand beside --replay, --stats-from or --part.
void checkcompanions(const FlagValues& r, BatchOptions& o, const char* chosen) {
    const Sweep& sweep = o.sweep;
    if (r.given("--replay")) {
        if (!sweep.axes.empty()) {
            notwith("--" + std::string(fieldinfo(sweep.axes[0].field).name), "--replay",
                    "one value of each setting, those of the run");
        }
        for (const char* flag :
             {"--runs", "--seed", "--first-run", "--part", "--threads", "--chart", "--progress"}) {
            if (r.given(flag)) notwith(flag, "--replay", "the settings and --output");
        }
    }
    if (r.given(manyfilesflag)) {
        for (const FieldInfo& f : fields()) {
            const std::string flag = "--" + std::string(f.name);
            if (r.given(flag)) notwith(flag, manyfilesflag, "--stats, --chart, --output and --threads");
        }
        for (const char* flag : {"--runs", "--seed", "--first-run", "--part", "--progress"}) {
            if (r.given(flag)) notwith(flag, manyfilesflag, "--stats, --chart, --output and --threads");
        }
        o.statsfrom = r.statsfrom();
    }
    if (r.given("--part")) {
        // The pieces must come from one batch, and only per-run outputs have pieces.
        if (!r.given("--seed")) notwith("--part", "a seed picked from the clock", "--part with --seed");
        if (o.output != OutputKind::Runs && o.output != OutputKind::Table && o.output != OutputKind::Long)
            notwith("--part", chosen, "--part with the per-run CSV, --table or --long");
        if (r.given("--chart"))
            notwith("--part", "--chart", "--part with the per-run CSV, --table or --long");
    }
    // The chart's per-turn shares come from a record that the long lines replace.
    if (o.output == OutputKind::Long && r.given("--chart"))
        notwith("--chart", "--long", "--chart with the per-run CSV, --stats or --per-turn");
}

void readchart(const FlagValues& r, BatchOptions& o) {
    if (!r.given("--chart")) return;
    const std::string& file = r.value("--chart");
    std::string extension = std::filesystem::path(file).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension.empty() || std::find(chartextensions().begin(), chartextensions().end(),
                                       extension.substr(1)) == chartextensions().end())
        r.refuse("--chart", "not allowed");
    const std::vector<Axis>& axes = o.sweep.axes;
    if (axes.size() > 2) {
        std::string swept;
        for (const Axis& a : axes)
            swept += (swept.empty() ? "--" : ", --") + std::string(fieldinfo(a.field).name);
        notwith("--chart", std::to_string(axes.size()) + " swept settings (" + swept + ")",
                "--chart over at most two swept settings");
    }
    o.chart = file;
}

// The value the chart of a sweep shows: one that it can show, on a chart
// asked for. The sweep of --stats-from's files is checked once they are read.
void readmap(const FlagValues& r, BatchOptions& o) {
    if (!r.given("--map")) return;
    const MapValue* value = findmapvalue(r.value("--map"));
    if (!value) r.refuse("--map", "not a value a chart shows");
    if (!r.given("--chart"))
        throw Refusal{std::string(programname) +
                      ": --map: not allowed without --chart; allowed: --map with --chart"};
    if (!r.given(manyfilesflag)) {
        if (const std::string misfit = mapmisfit(*value, o.sweep); !misfit.empty()) throw Refusal{misfit};
    }
    o.map = value->name;
}

// No output over another or over an input, and each one writable.
void readfiles(const FlagValues& r, BatchOptions& o) {
    readchart(r, o);
    readmap(r, o);
    if (r.given("--output")) o.outputfile = r.value("--output");
    o.progress = r.given("--progress");
    if (!o.chart.empty() && !o.outputfile.empty() && samefile(o.chart, o.outputfile))
        r.refuse("--output", "the same file as --chart");
    for (const std::string& input : o.statsfrom) {
        for (const auto& [name, file] :
             {std::pair{"--output", o.outputfile}, std::pair{"--chart", o.chart}}) {
            if (!file.empty() && samefile(file, input))
                r.refuse(name, "a file --stats-from reads (" + input + ")");
        }
    }
    // Files are tried now rather than after the runs, so that one that cannot
    // be written is refused before anything is printed.
    for (const char* name : {"--output", "--chart"}) {
        if (!r.given(name)) continue;
        const std::string why = unwritable(r.value(name));
        if (!why.empty()) r.refuse(name, why);
    }
}

// A setting of population 2 is read only by the points with two populations:
// with none of them it would be silently ignored.
void checkpopulation2(const FlagValues& r, const Sweep& sweep) {
    if (sweep.twopopulations()) return;
    for (const FieldInfo& f : fields()) {
        const std::string flag = "--" + std::string(f.name);
        if (f.population != 2 || !r.given(flag)) continue;
        notwith(flag, r.given("--mode") ? "--mode 1" : "one population (--mode 1, the default)",
                flag + " with --mode 2, or with a --mode list that holds 2");
    }
}

// A table given whole, for every point; value, cost and display do not apply then.
void readpayofftable(const FlagValues& r, Sweep& sweep) {
    if (!r.given(payoffsflag)) return;
    for (const char* flag : {"--value", "--cost", "--display"}) {
        if (r.given(flag)) notwith(flag, payoffsflag, "--value, --cost and --display, or --payoffs");
    }
    const std::string& text = r.value(payoffsflag);
    sweep.base.payoffs = readpayoffs(text);
    if (!sweep.base.payoffs) {
        throw Refusal{badvalue(payoffsflag, text, "not 16 whole numbers separated by commas",
                               r.flag(payoffsflag).allowed)};
    }
}

// Each point's payoffs, which value, cost and display give together: whole
// numbers that the run's pools can hold.
void checkpayoffpoints(const Sweep& sweep) {
    for (long long p = 0; p < sweep.points(); ++p) {
        try {
            checkpayoffs(sweep.at(p));
        } catch (const std::invalid_argument& e) {
            throw Refusal{std::string(programname) + ": " + e.what()};
        }
    }
}

// --per-turn and a chart of the shares per turn hold statistics of each
// recorded turn of a point, some kilobytes each: past maxrecordedturns turns
// a run records every K-th turn, K chosen by itself unless given. The files
// of --stats-from hold their own turns: their K is chosen once they are read.
void readevery(const FlagValues& r, BatchOptions& o) {
    const bool turnchart = !o.chart.empty() && (o.sweep.axes.empty() || !o.statsfrom.empty());
    const bool records = o.output == OutputKind::PerTurn || turnchart;
    if (r.given("--every") && !records) {
        throw Refusal{std::string(programname) +
                      ": --every: not allowed without --per-turn or a chart of the turns; allowed: --every "
                      "with --per-turn, or with --chart of one point"};
    }
    if (!records) return;
    if (r.given("--every")) o.every = static_cast<int>(*r.whole("--every", 1, turnsrange.last));
    if (!o.statsfrom.empty()) {
        if (!r.given("--every")) o.every = 0;
        return;
    }
    const BatchPlan plan = batchplan(o, 0);
    if (!r.given("--every")) {
        o.every = everyfor(plan);
        return;
    }
    if (const std::string misfit = everymisfit(plan, r.value("--every"), o.every); !misfit.empty())
        throw Refusal{misfit};
}

BatchOptions optionsof(const FlagValues& r, const std::vector<std::string>& args) {
    BatchOptions o;
    o.args = args;
    o.threads = defaultthreads();
    o.sweep = readsweep(r, args);
    readpayofftable(r, o.sweep);
    checkpayoffpoints(o.sweep);
    checkpopulation2(r, o.sweep);
    readnumbers(r, o);
    const char* chosen = readoutput(r, o);
    checkcompanions(r, o, chosen);
    readfiles(r, o);
    readevery(r, o);
    return o;
}

}  // namespace

namespace {

// Why K does not fit the plan's per-turn statistics; empty where it does.
std::string everyfault(BatchPlan plan, int every) {
    const int most = plan.sweep.mostturns();
    if (most <= maxrecordedturns) return "";
    plan.every = every;
    const int recorded = TurnSampling{every, most}.recorded();
    if (recorded > maxrecordedturns) {
        return "records " + std::to_string(recorded) + " of " + std::to_string(most) +
               " turns, more than the " + std::to_string(maxrecordedturns) + " a batch holds";
    }
    const std::size_t bytes = heldturnbytes(plan);
    if (bytes <= maxheldturnbytes) return "";
    const auto megabytes = [](std::size_t b) { return std::to_string((b + (1u << 20) - 1) >> 20) + " MB"; };
    return "holds " + megabytes(bytes) + " of per-turn statistics, more than the " +
           megabytes(maxheldturnbytes) + " a batch holds";
}

}  // namespace

std::string everymisfit(const BatchPlan& plan, const std::string& text, int every) {
    const std::string fault = everyfault(plan, every);
    if (fault.empty()) return "";
    const int most = plan.sweep.mostturns();
    int least = (most + maxrecordedturns - 1) / maxrecordedturns;
    while (least < most && !everyfault(plan, least).empty()) ++least;
    return badvalue("--every", text, fault,
                    "--every " + std::to_string(least) + " or more for " + std::to_string(most) +
                        " turns of these settings and outputs");
}

int everyfor(const BatchPlan& plan) {
    const int most = plan.sweep.mostturns();
    for (long long scale = 1;; scale *= 10) {
        for (const long long k : {scale, 2 * scale, 5 * scale}) {
            if (k >= most || everyfault(plan, static_cast<int>(k)).empty()) return static_cast<int>(k);
        }
    }
}

OptionsRead readoptions(const std::vector<std::string>& args) {
    std::vector<FlagDoc> flags = flagdocs();
    OptionsRead result;
    if (const auto fault = shapefault(args, flags)) {
        result.err = oneline(*fault);
        return result;
    }
    try {
        result.options = optionsof(FlagValues(args, std::move(flags)), args);
    } catch (const Refusal& refusal) {
        result.err = oneline(refusal.line);
    }
    return result;
}

}  // namespace tussle::experiment
