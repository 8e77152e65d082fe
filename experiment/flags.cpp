/*
 * Builds the table from which the flags are checked and explained, one FlagDoc per flag, and works
 * out how many threads a batch gets by default. The table is put together afresh at each call from
 * the settings' own table, the limits' constants and the list of map values, so the texts follow
 * those sources when they change. The CPU count found for this process goes into the text of the
 * thread flag. The chart's extensions live in one list, which feeds both that flag's text and its
 * list of endings.
 */
#include "experiment/flags.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "experiment/batchoptions.h"
#include "experiment/mapvalues.h"
#include "experiment/payoffflag.h"
#include "experiment/settingfields.h"
#include "sim/settings.h"

namespace tussle::experiment {

namespace {

// The braces fill FlagDoc in the order its members are declared: name, takesvalue, allowed,
// defaulttext, purpose, values. A member inserted among those would shift the rest. A field of
// another kind than Value becomes a switch, and file and extensions keep their defaults, so no
// setting is marked as taking file names.
FlagDoc settingflag(const FieldInfo& f) {
    return {"--" + std::string(f.name),
            f.kind == FieldKind::Value,
            allowedtext(f),
            defaulttext(f),
            f.help,
            allowedvalues(f)};
}

// A flag whose value is a file name. Leaving out extensions means that a name with any ending will
// do.
FlagDoc fileflag(const char* name, const std::string& allowed, const std::string& defaulttext,
                 const char* purpose, const std::vector<std::string>& extensions = {}) {
    FlagDoc flag{name, true, allowed, defaulttext, purpose};
    flag.file = true;
    flag.extensions = extensions;
    return flag;
}

// The settings first, from their table, then the flags of the batch and of
// its output.
std::vector<FlagDoc> flagtable() {
    // Names must differ across the settings and the batch's flags: FlagValues takes the first
    // entry whose name matches, so a second one of the same name would never be reached.
    std::vector<FlagDoc> flags;
    for (const FieldInfo& f : fields()) flags.push_back(settingflag(f));
    // The 16 numbers are a four by four table: the first four are what Hawk earns against Hawk,
    // Dove, Bully and Retaliator, the next four what Dove earns.
    flags.push_back({payoffsflag, true,
                     "16 whole numbers from -" + std::to_string(payoffbound) + " to " +
                         std::to_string(payoffbound) + ", separated by commas",
                     "from --value, --cost and --display",
                     "Payoff table of any other game: what the row strategy earns against the column "
                     "strategy, row by row, both in the order Hawk, Dove, Bully, Retaliator"});
    flags.push_back({"--runs", true, "1 to " + std::to_string(maxruns), "1", "Number of runs of each point"});
    // The upper bound is 2^64 - 1, the largest 64-bit unsigned number. It is more than a long long
    // holds, which is why FlagValues::seed reads seeds apart from the other whole numbers.
    flags.push_back(
        {"--seed", true, "0 to 18446744073709551615", "picked from the clock and shown on stderr",
         "Seed of the batch; each run's seed derives from it, the run's settings and its number"});
    flags.push_back({"--first-run", true, "0 to " + std::to_string(maxfirstrun), "0",
                     "Number of the first run of each point, to compute one piece of a larger batch"});
    flags.push_back({"--part", true, "K/N with 1 <= K <= N <= " + std::to_string(maxparts), "1/1",
                     "Print piece K of N of the per-run output; the pieces in order are the whole output; "
                     "needs --seed"});
    // The default depends on the process: the same program confined to 4 CPUs shows 4 here.
    flags.push_back({"--threads", true, "1 to " + std::to_string(maxthreads),
                     "every core the program may run on (" + std::to_string(defaultthreads()) + ")",
                     "Threads to spread the runs over"});
    // For a switch the default text tells what happens without it, as there is no value to name.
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
    // The shift by 20 divides the byte limit by 1048576 and rounds down, so a limit that is not a
    // multiple of it is shown slightly low.
    flags.push_back({"--every", true,
                     "1 to " + std::to_string(turnsrange.last) + ", recording at most " +
                         std::to_string(maxrecordedturns) + " turns and " +
                         std::to_string(maxheldturnbytes >> 20) + " MB of their statistics",
                     "1 up to " + std::to_string(maxrecordedturns) +
                         " turns, past them the least of 1, 2, 5, 10, 20, 50, 100, 200, ... that fits",
                     "Record every K-th turn for --per-turn and the chart of the turns: turns K, 2K, 3K and "
                     "so on, and always the last turn; changes no run, seed or per-run column"});
    flags.push_back({"--theory", false, "", "", "Print the game's equilibria and this model's rest points"});
    flags.push_back({"--replay", true, "0 to 18446744073709551615", "",
                     "Print the table of the run with this seed, as the seed column gives it, under the "
                     "same settings"});
    // The text names the first two extensions by position, so the list must hold at least two, and
    // a third would need adding here by hand.
    flags.push_back(fileflag("--chart",
                             "a new or writable file ending in ." + chartextensions()[0] + " or ." +
                                 chartextensions()[1] + ", in a folder that exists",
                             "",
                             "Write a chart: the mean shares per turn; over one swept setting the mean final "
                             "shares against it; over two a map of the mean final Hawk share",
                             chartextensions()));
    // The names go in twice, from the same table: joined as the allowed text and one by one as
    // values, so the two cannot disagree.
    FlagDoc map{"--map", true, "one of " + mapvaluelist(),
                "the Hawk share (hawkshare) over two swept settings, every strategy's share over one",
                "The value the chart of a sweep shows for each point: the map over two swept settings, "
                "the line over one; any per-run value, each population's final count of each strategy "
                "(hawkcount1), the share of runs in which a strategy or population died out "
                "(hawkextinct1) or the mean turn at which it did (hawkextinct1turn); needs --chart"};
    for (const MapValue& v : mapvalues()) map.values.push_back(v.name);
    flags.push_back(map);
    flags.push_back(fileflag("--output", "a new or writable file, in a folder that exists", "standard output",
                             "Write the output to this file, complete or not at all"));
    flags.push_back(
        fileflag(manyfilesflag, "one or more files of per-run CSV made by tussle-batch", "",
                 "Read the runs from these files instead of running them, for --stats and --chart: "
                 "the pieces of one batch, the first among them"));
    return flags;
}

}  // namespace

std::vector<FlagDoc> flagdocs() { return flagtable(); }

// Built at the first call and kept until the program ends, so callers may hold on to the
// reference.
const std::vector<std::string>& chartextensions() {
    static const std::vector<std::string> extensions{"svg", "png"};
    return extensions;
}

// Tries masks of 1024, 2048 and so on up to 1048576 CPUs, and falls back on the standard library's
// count when none of them can be read.
int defaultthreads() {
    // The CPUs this process may run on (taskset, cgroups' cpusets), not every
    // CPU of the machine; the mask grows until it holds them all.
    for (int cpus = 1024; cpus <= 1 << 20; cpus *= 2) {
        cpu_set_t* set = CPU_ALLOC(static_cast<std::size_t>(cpus));
        if (set == nullptr) break;
        // The call takes the mask's size in bytes, rounded up to whole words: 1024 CPUs need 128
        // bytes.
        const std::size_t size = CPU_ALLOC_SIZE(static_cast<std::size_t>(cpus));
        const bool read = sched_getaffinity(0, size, set) == 0;
        // CPU_ALLOC does not clear the mask, so its bits mean something only after a successful
        // read.
        const int count = read ? CPU_COUNT_S(size, set) : 0;
        // Saved before CPU_FREE, since freeing memory may change errno.
        const int error = errno;
        CPU_FREE(set);
        if (read) return std::max(1, count);
        // EINVAL is what the kernel answers when the mask is too small for its CPUs, which a
        // doubled mask can cure. Another error would come back at each size.
        if (error != EINVAL) break;
    }
    // hardware_concurrency returns 0 where the count is unknown, hence the floor of 1.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace tussle::experiment
