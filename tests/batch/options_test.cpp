/*
 * Checks how parseoptions turns a command line into BatchOptions, or into an exit code and a
 * message, without running a batch. Lines that must be accepted mostly go through parsed, which
 * cuts them with split and hands back the options; refused lines call parseoptions directly and
 * look at exitcode, out and err. The larger tests are tables of lines with the outcome wanted,
 * walked by one loop each, and the tests share no state. Limits are tried from both sides in
 * different tables, for example 10000 recorded turns accepted and 10050 refused, so a changed
 * limit has to be followed through several tests.
 */
#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "batch/options.h"
#include "sim/settings.h"

namespace tussle::batch {

using namespace experiment;
namespace {

// Only a space separates arguments, so a line break or escape character inside a value stays part
// of it, which the control character cases rely on. An empty line gives no arguments and one
// trailing space adds none, but two spaces in a row would give an empty argument. Nothing is
// unquoted, so an argument that holds a space can't be written in these lines.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < line.size()) {
        const auto end = line.find(' ', start);
        // For the last word end is npos, and the huge length that results is clamped by substr to
        // the rest of the line. The break must follow, since npos + 1 wraps to 0 and would start
        // the line over without end.
        out.push_back(line.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// For lines that must be accepted. A refusal is recorded as a failure together with the parser's
// message, but does not stop the test: default options are returned, so the caller's comparisons
// still run and may report further failures that only follow from the first.
BatchOptions parsed(const std::string& line) {
    const ParseResult r = parseoptions(split(line));
    EXPECT_TRUE(r.options.has_value()) << line << ": " << r.err;
    return r.options.value_or(BatchOptions{});
}

// The empty line stands for a command without flags. The starting counts are compared with a
// default SimulationSettings, while turns, thresholds and the other settings are written out, so a
// default changed there shows up here. The thread count depends on the machine and is therefore
// compared with defaultthreads() and not with a number.
TEST(Options, DefaultsAreTheWindowsDefaults) {
    const BatchOptions o = parsed("");
    const SimulationSettings d;
    EXPECT_EQ(o.sweep.base.initialcount, d.initialcount);
    EXPECT_EQ(o.sweep.base.turns, 200);
    EXPECT_EQ(o.sweep.base.reproductionthreshold, 100);
    EXPECT_EQ(o.sweep.base.deaththreshold, -100);
    EXPECT_EQ(o.sweep.base.mutationrate, 0.0);
    EXPECT_EQ(o.sweep.base.mode, PopulationMode::OnePopulation);
    EXPECT_FALSE(o.sweep.base.bullyon);
    EXPECT_FALSE(o.sweep.base.retaliatoron);
    EXPECT_EQ(o.runs, 1);
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_EQ(o.firstrun, 0);
    EXPECT_EQ(o.threads, defaultthreads());
    EXPECT_EQ(o.output, OutputKind::Runs);
    EXPECT_TRUE(o.chart.empty());
}

TEST(Options, EveryFieldIsRead) {
    // The eight counts all differ, so a flag stored under the wrong strategy or population can't
    // go unnoticed. The seed is the largest value of 64 unsigned bits, which would be lost if it
    // passed through a signed integer or a double on the way.
    const BatchOptions o = parsed(
        "--mode 2 --bully --retaliator --hawks1 1 --doves1 2 --bullies1 3 --retaliators1 4 --hawks2 5 "
        "--doves2 6 --bullies2 7 --retaliators2 8 --turns 3000 --reproduction 10 --death 0 --mutation 0.35 "
        "--runs 12 --seed 18446744073709551615 --first-run 40 --threads 3 --stats --chart out.svg");
    // One row for each population, with the strategies in the order hawks, doves, bullies,
    // retaliators; --bullies2 7 thus lands in row 1, column 2.
    const InitialCounts counts{{{1, 2, 3, 4}, {5, 6, 7, 8}}};
    EXPECT_EQ(o.sweep.base.initialcount, counts);
    EXPECT_EQ(o.sweep.base.mode, PopulationMode::TwoPopulations);
    EXPECT_TRUE(o.sweep.base.bullyon);
    EXPECT_TRUE(o.sweep.base.retaliatoron);
    EXPECT_EQ(o.sweep.base.turns, 3000);
    EXPECT_EQ(o.sweep.base.reproductionthreshold, 10);
    EXPECT_EQ(o.sweep.base.deaththreshold, 0);
    // The comparison of the doubles is exact: 0.35 is step 7 of 0.05, and the text must give the
    // very value that mutationrateat gives for that step, not merely one close to it.
    EXPECT_EQ(o.sweep.base.mutationrate, mutationrateat(7));
    EXPECT_EQ(o.runs, 12);
    EXPECT_EQ(o.seed, 18446744073709551615ULL);
    EXPECT_EQ(o.firstrun, 40);
    EXPECT_EQ(o.threads, 3);
    EXPECT_EQ(o.output, OutputKind::Stats);
    EXPECT_EQ(o.chart, "out.svg");
    EXPECT_NO_THROW(validatesettings(o.sweep.base));
}

TEST(Options, ValueFormsAndLimits) {
    // Both values are checked for every line, so the one a line doesn't set must still have its
    // default: 0 for mutation, -100 for death.
    struct Case {
        const char* line;
        double mutation;
        int death;
    };
    const Case cases[] = {
        {"--mutation 1", 1.0, -100},
        {"--mutation 1.00", 1.0, -100},
        {"--mutation .05", 0.05, -100},
        {"--mutation 0.1", 0.1, -100},
        {"--mutation=0.95", 0.95, -100},
        {"--death -200", 0.0, -200},
        {"--death=-10", 0.0, -10},
        {"--death 0", 0.0, 0},
        // Any decimal text whose value is allowed, -0 included, for every number flag.
        {"--mutation 0.5000000000", 0.5, -100},
        {"--mutation 00.50", 0.5, -100},
        {"--mutation -0", 0.0, -100},
        {"--mutation +1", 1.0, -100},
        {"--mutation 1.", 1.0, -100},
        {"--death -0", 0.0, 0},
        {"--death -100.000", 0.0, -100},
    };
    for (const Case& c : cases) {
        const BatchOptions o = parsed(c.line);
        // Equality is exact here too, so 0.1 and .05 must come out as the same doubles as the
        // literals in the table. A negative zero compares equal to 0.0, so the -0 case passes with
        // either sign.
        EXPECT_EQ(o.sweep.base.mutationrate, c.mutation) << c.line;
        EXPECT_EQ(o.sweep.base.deaththreshold, c.death) << c.line;
        EXPECT_NO_THROW(validatesettings(o.sweep.base)) << c.line;
    }
    // Whole numbers take a sign, leading zeros and a fraction of zeros: +0100.0 is 100, and 007 is
    // 7 in decimal. The seed is unsigned and still takes -0, because it is the value that must be
    // in range, not the absence of a minus sign.
    const BatchOptions zeros = parsed("--hawks1 -0 --seed -0 --first-run -0 --turns +0100.0 --runs 007");
    EXPECT_EQ(zeros.sweep.base.initialcount[0][0], 0);
    EXPECT_EQ(zeros.seed, 0u);
    EXPECT_EQ(zeros.firstrun, 0);
    EXPECT_EQ(zeros.sweep.base.turns, 100);
    EXPECT_EQ(zeros.runs, 7);
    EXPECT_EQ(parsed("--table").output, OutputKind::Table);
    EXPECT_EQ(parsed("--theory").output, OutputKind::Theory);
    // The ending is recognised in capitals as well, and the path is kept as typed.
    EXPECT_EQ(parsed("--chart CHART.PNG").chart, "CHART.PNG");
    EXPECT_EQ(parsed("--chart /tmp/c.svg").chart, "/tmp/c.svg");
}

// Each bad input: exit code 2, one line naming the flag, the value and what
// is allowed, nothing for standard output.
TEST(Options, BadInputIsRefusedWithOneLine) {
    // Each string in mentions has to occur somewhere in the message, in any order; the rest of the
    // wording is left open.
    struct Case {
        const char* line;
        std::vector<const char*> mentions;
    };
    // The figures in the --every cases follow from the turns recorded. 999950 turns at every 99th
    // is 10100.5, counted as 10101 and so over 10000, while every 100th gives 10000 and fits. The
    // byte limit works the same way: 237 MB at --every 100 against 160 MB allowed asks for about
    // 1.48 times the step, hence 148, and a second point doubles the bytes and the step to 296. A
    // change to what is held for each recorded turn moves these numbers.
    const Case cases[] = {
        {"--mode 3", {"--mode", "3", "1 or 2"}},
        {"--hawks1 10001", {"--hawks1", "10001", "0 to 10000"}},
        {"--doves2 -1", {"--doves2", "-1", "0 to 10000"}},
        {"--bullies1 5", {"--bullies1", "5", "--bully"}},
        {"--retaliators2 1", {"--retaliators2", "1", "--retaliator"}},
        {"--turns 75", {"--turns", "75", "50 to 1000000 in steps of 50"}},
        {"--turns 1000050", {"--turns", "1000050", "50 to 1000000"}},
        {"--turns 2e2", {"--turns", "2e2", "whole number", "50 to 1000000"}},
        {"--reproduction 205", {"--reproduction", "205", "10 to 200 in steps of 10"}},
        {"--death 10", {"--death", "10", "0 down to -200"}},
        {"--death -105", {"--death", "-105", "0 down to -200 in steps of 10"}},
        {"--mutation 0.07", {"--mutation", "0.07", "0 to 1 in steps of 0.05"}},
        {"--mutation 1.05", {"--mutation", "1.05", "0 to 1"}},
        {"--mutation -0.05", {"--mutation", "-0.05", "0 to 1"}},
        {"--mutation half", {"--mutation", "half", "0 to 1"}},
        {"--runs 0", {"--runs", "0", "1 to"}},
        {"--runs ten", {"--runs", "ten", "whole number"}},
        {"--runs 1.5", {"--runs", "1.5", "whole number"}},
        {"--seed -1", {"--seed", "-1", "0 to 18446744073709551615"}},
        {"--seed 18446744073709551616", {"--seed", "18446744073709551616", "0 to 18446744073709551615"}},
        {"--first-run -1", {"--first-run", "-1", "0 to"}},
        {"--threads 0", {"--threads", "0", "1 to 1024"}},
        {"--chart out.jpg", {"--chart", "out.jpg", ".svg or .png"}},
        {"--chart /no/such/folder/out.svg", {"--chart", "/no/such/folder/out.svg", "folder"}},
        {"--turns", {"--turns", "missing value", "50 to 1000000"}},
        {"--turns= --runs 2", {"--turns", "missing value"}},
        {"--seed --runs 2", {"--seed", "missing value"}},
        {"--frobnicate 3", {"--frobnicate", "unknown flag", "--help"}},
        {"-x", {"-x", "unknown flag"}},
        {"stray", {"stray", "unexpected argument"}},
        {"--bully=1", {"--bully", "1", "takes no value"}},
        {"--runs 2 --runs 3", {"--runs", "more than once"}},
        {"--runs 2 --runs=2", {"--runs", "more than once"}},
        // Switches given twice are refused as valued flags are.
        {"--bully --bully", {"--bully", "more than once"}},
        {"--stats --stats", {"--stats", "more than once"}},
        {"--mutation 0.5000000001", {"--mutation", "0.5000000001", "not allowed", "0 to 1"}},
        {"--mutation 1e-1", {"--mutation", "1e-1", "not a number"}},
        {"--mutation .", {"--mutation", "not a number"}},
        {"--hawks1 -0.5", {"--hawks1", "-0.5", "not a whole number"}},
        {"--seed 1.5", {"--seed", "1.5", "not a whole number"}},
        {"--mode -1", {"--mode", "-1", "not allowed"}},
        {"--runs 99999999999999999999999", {"--runs", "not allowed", "1 to"}},
        // A flag where a value belongs: the value is missing.
        {"--chart --stats", {"--chart", "missing value", ".svg or .png"}},
        {"--runs --stats", {"--runs", "missing value", "1 to"}},
        {"--output --table", {"--output", "missing value"}},
        // A misspelt flag is named with the flag it most likely meant.
        {"--stat", {"--stat", "unknown flag", "did you mean --stats?"}},
        {"-stats", {"-stats", "did you mean --stats?"}},
        {"--hawk1 5", {"--hawk1", "did you mean --hawks1?"}},
        {"--trusn=50", {"--trusn", "did you mean --turns?"}},
        {"--repro 10", {"--repro", "did you mean --reproduction?"}},
        {"--table --stats", {"--stats", "--table", "at most one"}},
        {"--theory --table", {"--table", "--theory"}},
        // Control characters in a value are shown as escapes: still one line.
        {"--mode 1\n2", {"--mode 1\\n2", "1 or 2"}},
        {"--seed \x1b[31m", {"--seed \\x1b[31m", "0 to"}},
        {"--fo\r\to", {"--fo\\r\\to", "unknown flag"}},
        // A population-2 setting where no point has two populations would be ignored.
        {"--mode 1 --hawks2 10", {"--hawks2", "not allowed with --mode 1", "--mode 2"}},
        {"--doves2 0:100:10", {"--doves2", "not allowed with one population", "--mode 2"}},
        {"--bully --bullies2 3 --mode=1", {"--bullies2", "--mode 1"}},
        // Statistics of every turn of a million-turn point would not fit in
        // memory: a K that records more is refused with one that would not.
        {"--turns 10050 --per-turn --every 1", {"--every 1", "10050 of 10050", "10000", "--every 2 or more"}},
        {"--turns 50,20000 --per-turn --every 1", {"--every 1", "20000 turns", "--every 2 or more"}},
        {"--turns 1000000 --chart out.svg --every 50", {"--every 50", "10000", "--every 100 or more"}},
        {"--turns 999950 --per-turn --every 99", {"--every 99", "10101 of 999950", "--every 100 or more"}},
        {"--per-turn --every 0", {"--every", "0", "1 to 1000000"}},
        // Nor more bytes of statistics than a batch holds: 10,000 turns of
        // three sets of four strategies' statistics, or of two points.
        {"--mode 2 --bully --retaliator --bullies1 20 --retaliators2 30 --turns 1000000 --per-turn --every "
         "100",
         {"--every 100", "holds 237 MB of per-turn statistics", "160 MB", "--every 148 or more"}},
        {"--mode 2 --bully --retaliator --bullies1 20 --retaliators2 30 --turns 1000000 --per-turn --every "
         "200 --death -100,-200",
         {"--every 200", "MB of per-turn statistics", "--every 296 or more"}},
        {"--every 5", {"--every", "without --per-turn or a chart of the turns"}},
        {"--every 5 --death -100,-200 --chart out.svg", {"--every", "--chart of one point"}},
        // A chart's value: a known one, on the chart of a sweep that has it.
        {"--map hawks --chart /tmp/m.svg --death -50,-100",
         {"--map hawks", "not a value a chart shows", "hawkshare", "total2", "hawkcount1", "extinct2turn"}},
        {"--map total1 --death -50,-100", {"--map", "without --chart"}},
        {"--map total1 --chart /tmp/m.svg", {"--map total1", "without a swept setting", "one or two"}},
        {"--map hawkshare2 --chart /tmp/m.svg --death -50,-100", {"--map hawkshare2", "one population"}},
        {"--map dovecount2 --chart /tmp/m.svg --mode 2 --death -50,-100 --part 1/2 --seed 1", {"--part"}},
    };
    for (const Case& c : cases) {
        const ParseResult r = parseoptions(split(c.line));
        EXPECT_FALSE(r.options.has_value()) << c.line;
        EXPECT_EQ(r.exitcode, 2) << c.line;
        EXPECT_TRUE(r.out.empty()) << c.line;
        // No control character may appear, a line break included, so the message must come without
        // one at its end. The test for ch >= 0 is needed where char is signed: the bytes of a
        // multi-byte character are negative there and would otherwise count as below 0x20.
        EXPECT_TRUE(std::none_of(r.err.begin(), r.err.end(), [](char ch) { return ch >= 0 && ch < 0x20; }))
            << c.line;
        // Searching backwards from position 0 can only match at the very start, so this asks for
        // the prefix and nothing else.
        EXPECT_EQ(r.err.rfind("tussle-batch: ", 0), 0u) << r.err;
        for (const char* m : c.mentions)
            EXPECT_NE(r.err.find(m), std::string::npos) << c.line << " -> " << r.err;
    }
}

// Long runs go with every output that holds no statistics of each turn.
TEST(Options, LongRunsWithoutPerTurnStatistics) {
    // The line with --per-turn stops at 10000 turns, the most that can be recorded one by one. The
    // line with --chart sweeps two death thresholds, so its chart is not one of the turns and a
    // million of them are accepted.
    for (const char* line :
         {"--turns 1000000", "--turns 1000000 --stats", "--turns 1000000 --long", "--turns 10000 --per-turn",
          "--turns 1000000 --hawks1 10000 --theory", "--turns 1000000 --death -100,-200 --chart out.svg"}) {
        const ParseResult r = parseoptions(split(line));
        EXPECT_TRUE(r.options.has_value()) << line << " -> " << r.err;
    }
}

// Past 10000 turns the per-turn record takes every K-th turn: the least of
// 1, 2, 5, 10, 20, 50, 100 that records at most 10000, or K as given.
TEST(Options, EveryKthTurnIsRecordedPastTenThousand) {
    // The cases sit on either side of each step. 20050 turns at every 2nd would record 10025, so 5
    // is taken; 500000 at every 50th is exactly 10000 and stays, while 500050 needs 100. In a
    // sweep the longest point decides, as in 50,20000. A given K is kept as it is, even 7, or 5000
    // for a run of 1000 turns. Where bytes are the limit the steps go on past 100: 200 for the one
    // large point, and 500 for two, since 200 would again hold about 237 MB.
    const struct {
        const char* line;
        int every;
    } cases[] = {
        {"--turns 10000 --per-turn", 1},
        {"--turns 10050 --per-turn", 2},
        {"--turns 20000 --chart out.svg", 2},
        {"--turns 20050 --per-turn", 5},
        {"--turns 50050 --per-turn", 10},
        {"--turns 500000 --per-turn", 50},
        {"--turns 500050 --per-turn", 100},
        {"--turns 999950 --per-turn", 100},
        {"--turns 1000000 --per-turn", 100},
        {"--turns 50,20000 --per-turn", 2},
        {"--turns 1000000 --per-turn --every 100", 100},
        {"--turns 1000000 --per-turn --every 250", 250},
        {"--turns 1000 --chart out.svg --every 7", 7},
        {"--turns 1000 --per-turn --every 5000", 5000},
        // The least that also keeps the statistics held within their bytes:
        // up to 10,000 turns every turn, as always.
        {"--mode 2 --bully --retaliator --bullies1 20 --retaliators2 30 --turns 10000 --per-turn", 1},
        {"--mode 2 --bully --retaliator --bullies1 20 --retaliators2 30 --turns 10050 --per-turn", 2},
        {"--mode 2 --bully --retaliator --bullies1 20 --retaliators2 30 --turns 1000000 --chart out.svg",
         100},
        {"--mode 2 --bully --retaliator --bullies1 20 --retaliators2 30 --turns 1000000 --per-turn", 200},
        {"--mode 2 --bully --retaliator --bullies1 20 --retaliators2 30 --turns 1000000 --per-turn --death "
         "-100,-200",
         500},
        {"--mode 2 --bully --retaliator --bullies1 20 --retaliators2 30 --turns 1000000 --per-turn --every "
         "148",
         148},
        // Outputs without per-turn statistics record nothing each turn.
        {"--turns 1000000", 1},
        {"--turns 1000000 --death -100,-200 --chart out.svg", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(parsed(c.line).every, c.every) << c.line;
}

// Where some point has two populations, population 2's settings apply to those points.
TEST(Options, Population2SettingsNeedAPointWithTwoPopulations) {
    // The last line gives --hawks2 before --mode, so whether the flag applies can be judged only
    // after the whole command line has been read, over all values of a swept mode.
    for (const char* line : {"--mode 2 --hawks2 10", "--mode 1,2 --hawks2 10", "--hawks2 10 --mode 2,1"}) {
        const ParseResult r = parseoptions(split(line));
        // This has to be an ASSERT: the next line reads through r.options, which must not be done
        // when it is empty.
        ASSERT_TRUE(r.options.has_value()) << line << " -> " << r.err;
        EXPECT_EQ(r.options->sweep.base.initialcount[1][0], 10) << line;
    }
}

// Without --map a sweep's chart shows its own values; population 2's need a
// point with two populations, and --stats-from's files are checked once read.
TEST(Options, MapNamesTheChartsValue) {
    // An empty map means that --map was not given. total2 is accepted with --mode 1,2 because one
    // of the two points has a second population, whereas hawkshare2 in a sweep of one population
    // is among the refused inputs above.
    EXPECT_EQ(parsed("--death -50,-100 --chart /tmp/m.svg").map, "");
    EXPECT_EQ(parsed("--death -50,-100 --chart /tmp/m.svg --map hawkextinct1turn").map, "hawkextinct1turn");
    EXPECT_EQ(parsed("--mode 1,2 --chart /tmp/m.svg --map total2").map, "total2");
    EXPECT_EQ(parsed("--stats-from /tmp/none.csv --chart /tmp/m.svg --map hawkshare2").map, "hawkshare2");
}

// A shared beginning is not enough for a suggestion: --s starts both --seed and --stats, and --t
// starts --turns, --threads and others, so naming one would be arbitrary. --repro, in the refused
// inputs above, is long enough to point to --reproduction alone.
TEST(Options, FarFromEveryFlagNoneIsSuggested) {
    for (const char* line : {"--frobnicate", "--s", "--x", "--t 5"}) {
        const ParseResult r = parseoptions(split(line));
        EXPECT_EQ(r.exitcode, 2);
        EXPECT_EQ(r.err.find("did you mean"), std::string::npos) << r.err;
    }
}

// A refused value of any length is shown cut, on one short line.
TEST(Options, LongRefusedValuesAreCut) {
    const std::string value = std::string(5000, '7');
    const std::string path = "/tmp/" + std::string(300, 'x') + ".jpg";
    // The long text is tried in each place where a message quotes it: the value of a number flag,
    // a chart's path, an unknown flag and a stray argument.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--runs", value}, {"--chart", path}, {"--" + value}, {value}}) {
        const ParseResult r = parseoptions(args);
        EXPECT_EQ(r.exitcode, 2);
        EXPECT_LT(r.err.size(), 200u) << r.err;
        EXPECT_NE(r.err.find("..."), std::string::npos) << r.err;
    }
    const ParseResult chart = parseoptions({"--chart", path});
    EXPECT_NE(chart.err.find("--chart /tmp/xxx"), std::string::npos) << chart.err;
    // The length reported is that of the whole value before the cut: 5 for /tmp/, 300 for the x's
    // and 4 for .jpg make 309.
    EXPECT_NE(chart.err.find("(309 characters)"), std::string::npos) << chart.err;
    // Characters of several bytes are cut whole and counted once.
    const ParseResult wide = parseoptions({"--mode", std::string(100, 'a') + "\xc3\xa9"});
    // After 59 letters the first two-byte character takes up bytes 60 and 61, so a cut after 60
    // bytes would leave its first byte alone in front of the dots. The other value, wide, is 102
    // bytes long but must be reported as 101 characters.
    EXPECT_EQ(parseoptions({"--mode", std::string(59, 'a') + "\xc3\xa9\xc3\xa9" + std::string(40, 'b')})
                  .err.find("\xc3..."),
              std::string::npos);
    EXPECT_NE(wide.err.find("(101 characters)"), std::string::npos) << wide.err;
}

// The default thread count is the number of CPUs the program may run on.
TEST(Options, DefaultThreadsFollowTheAffinityMask) {
    int pinned = 0;
    // The mask is set in a thread of its own because it belongs to the calling thread and would
    // otherwise stay narrowed for the tests that follow. The CPU the thread is running on is
    // chosen since it is surely one it may use. If the mask can't be set, pinned stays 0 and the
    // test fails.
    std::thread probe([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(static_cast<int>(sched_getcpu()), &one);
        if (pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0) pinned = defaultthreads();
    });
    // Joining first makes the thread's write to pinned visible before it is read.
    probe.join();
    EXPECT_EQ(pinned, 1);
}

TEST(Options, HelpListsEveryFlagWithAllowedValuesAndDefault) {
    const ParseResult r = parseoptions({"--help"});
    EXPECT_EQ(r.exitcode, 0);
    EXPECT_FALSE(r.options.has_value());
    const std::vector<std::pair<const char*, const char*>> expected{
        {"--mode", "default: 1"},
        {"--hawks1", "default: 50"},
        {"--doves1", "default: 50"},
        {"--bullies1", "default: 0"},
        {"--retaliators1", "default: 0"},
        {"--hawks2", "default: 50"},
        {"--doves2", "default: 50"},
        {"--bullies2", "default: 0"},
        {"--retaliators2", "default: 0"},
        {"--turns", "default: 200"},
        {"--reproduction", "default: 100"},
        {"--death", "default: -100"},
        {"--mutation", "default: 0"},
        {"--bully", "default: off"},
        {"--retaliator", "default: off"},
        {"--runs", "default: 1"},
        {"--seed", "default: picked from the clock"},
        {"--first-run", "default: 0"},
        {"--threads", "default: every core"},
        {"--table", ""},
        {"--stats", ""},
        {"--theory", ""},
        {"--chart", ".svg or .png"},
        {"--output", "default: standard output"},
        {"--version", ""}};
    for (const auto& [flag, text] : expected) {
        // The space after the name keeps --stats from matching --stats-from. The first match is
        // taken, so the help must not mention a flag followed by a space ahead of that flag's own
        // entry.
        const auto at = r.out.find(std::string(flag) + " ");
        ASSERT_NE(at, std::string::npos) << flag;
        // The entry is read up to its line break, so a flag's allowed values and default have to
        // stay on the same line as its name. An empty expected text is found in any line, which
        // leaves only the flag's presence tested for --table, --stats, --theory and --version.
        const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
        EXPECT_NE(line.find(text), std::string::npos) << line;
        if (std::string(text).rfind("default", 0) == 0 && std::string(flag) != "--bully" &&
            std::string(flag) != "--retaliator") {
            EXPECT_NE(line.find("allowed: "), std::string::npos) << line;
        }
    }
    EXPECT_NE(r.out.find("50 to 1000000 in steps of 50"), std::string::npos);
    EXPECT_NE(r.out.find("0 down to -200 in steps of 10"), std::string::npos);
    // The switches only allow members at the start: mutants of any strategy appear either way.
    for (const char* flag : {"--bully ", "--retaliator "}) {
        // The loop above has already stopped the test if either name, with the same space after
        // it, is absent, so the position is valid for substr.
        const auto at = r.out.find(flag);
        const std::string line = r.out.substr(at, r.out.find("default", at) - at);
        EXPECT_NE(line.find("mutants of any strategy"), std::string::npos) << line;
    }
}

TEST(Options, Version) {
    // As with --help, the exit code is 0 and there are no options, so a caller has to look at
    // r.options, not at the exit code, to know whether there is a batch to run.
    const ParseResult r = parseoptions({"--version"});
    EXPECT_EQ(r.exitcode, 0);
    EXPECT_EQ(r.out.rfind("tussle-batch ", 0), 0u);
    EXPECT_FALSE(r.options.has_value());
}

}  // namespace
}  // namespace tussle::batch
