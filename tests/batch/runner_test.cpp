#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/csv.h"
#include "batch/runner.h"
#include "batch/theory.h"
#include "sim/resultstext.h"
#include "sim/run.h"

namespace tussle::batch {
namespace {

struct Output {
    int exitcode;
    std::string out;
    std::string err;
};

Output runwith(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = runmain(args, out, err, false);
    return {code, out.str(), err.str()};
}

std::vector<std::string> withargs(std::vector<std::string> base, const std::vector<std::string>& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// Settings that exercise every strategy, both populations and mutation.
const std::vector<std::string> busy{
    "--mode",         "2",  "--bully",        "--retaliator", "--bullies1", "20",
    "--retaliators1", "10", "--retaliators2", "30",           "--turns",    "300",
    "--mutation",     "1",  "--reproduction", "50",           "--seed",     "77"};

TEST(Runner, OutputIsTheSameWhateverTheThreads) {
    for (const char* output : {"", "--table", "--stats"}) {
        auto args = withargs(busy, {"--runs", "37"});
        if (*output) args.push_back(output);
        const Output one = runwith(withargs(args, {"--threads", "1"}));
        ASSERT_EQ(one.exitcode, 0) << one.err;
        for (const char* threads : {"2", "5", "16"}) {
            const Output many = runwith(withargs(args, {"--threads", threads}));
            EXPECT_EQ(many.out, one.out) << output << " with " << threads << " threads";
        }
    }
}

TEST(Runner, SplitBatchesConcatenateToTheWholeBatch) {
    for (const char* output : {"", "--table"}) {
        auto args = busy;
        if (*output) args.push_back(output);
        const Output whole = runwith(withargs(args, {"--runs", "10", "--threads", "3"}));
        const Output a = runwith(withargs(args, {"--runs", "4"}));
        const Output b = runwith(withargs(args, {"--runs", "5", "--first-run", "4", "--threads", "2"}));
        const Output c = runwith(withargs(args, {"--runs", "1", "--first-run", "9"}));
        EXPECT_EQ(a.out + b.out + c.out, whole.out) << output;
    }
    // The header line leads only the piece that starts at run 0.
    const Output piece = runwith(withargs(busy, {"--runs", "2", "--first-run", "3"}));
    EXPECT_EQ(piece.out.rfind("3,", 0), 0u) << piece.out;
    const Output first = runwith(withargs(busy, {"--runs", "2"}));
    EXPECT_EQ(first.out.substr(0, first.out.find('\n')), runheader);
}

TEST(Runner, RunSeedsDependOnBatchSeedAndRunOnly) {
    EXPECT_EQ(runseed(5, 3), runseed(5, 3));
    EXPECT_NE(runseed(5, 3), runseed(5, 4));
    EXPECT_NE(runseed(5, 3), runseed(6, 3));
    EXPECT_NE(runseed(0, 1), runseed(1, 0));
}

TEST(Runner, TableOfOneRunIsTheEnginesTable) {
    const std::vector<std::vector<std::string>> settings{
        {},
        busy,
        {"--bully", "--bullies1", "30", "--death", "0", "--turns", "100"},
        {"--mode", "2", "--hawks2", "0", "--doves2", "0", "--turns", "50"},  // population 2 empty
    };
    for (const auto& base : settings) {
        auto args = withargs(base, {"--table", "--first-run", "6"});
        if (std::find(args.begin(), args.end(), "--seed") == args.end())
            args = withargs(args, {"--seed", "123"});
        const ParseResult parsed = parseoptions(args);
        ASSERT_TRUE(parsed.options) << parsed.err;
        SeededRandom random(runseed(*parsed.options->seed, 6));
        const RunResult engine = runsimulation(parsed.options->settings, random);
        std::string expected;
        appendtable(expected, engine.table);
        EXPECT_EQ(runwith(args).out, expected);
    }
}

// A run's summary numbers are the engine's for the same seed: formed into text
// they give the window's texts, and a value is empty exactly where its text is.
TEST(Runner, SummaryNumbersAreTheEnginesRun) {
    const ParseResult parsed = parseoptions(busy);
    ASSERT_TRUE(parsed.options);
    const SimulationSettings& s = parsed.options->settings;
    for (long long run = 0; run < 20; ++run) {
        const RunRecord r = simulaterun(s, run, 77, false, nullptr, {});
        SeededRandom random(r.seed);
        const RunSummary engine = runsimulation(s, random).summary;
        const RunSummary texts = summarytexts(r.summary);
        const std::string* expected[] = {&engine.hawkshare,       &engine.doveshare, &engine.bullyshare,
                                         &engine.retaliatorshare, &engine.growth1,   &engine.growth2};
        const std::string* got[] = {&texts.hawkshare,       &texts.doveshare, &texts.bullyshare,
                                    &texts.retaliatorshare, &texts.growth1,   &texts.growth2};
        const auto values = summaryvalues(r.summary);
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_EQ(*got[i], *expected[i]) << "run " << run << " value " << i;
            EXPECT_EQ(values[i].has_value(), !expected[i]->empty()) << "run " << run << " value " << i;
        }
    }
    const ParseResult one = parseoptions({});
    const RunRecord r = simulaterun(one.options->settings, 0, 1, false, nullptr, {});
    EXPECT_FALSE(summaryvalues(r.summary)[5].has_value());
    EXPECT_FALSE(r.totals[1].has_value());
}

// The per-turn shares a chart reads are the counts of the engine's run after
// each turn, also where they are copied from the turn before.
TEST(Runner, PerTurnSharesAreTheEnginesCounts) {
    const std::vector<std::string> onepopulation{
        "--bully", "--bullies1", "20", "--mutation", "1", "--turns", "300", "--reproduction", "50"};
    for (const auto& args : {busy, onepopulation}) {
        const ParseResult parsed = parseoptions(args);
        ASSERT_TRUE(parsed.options) << parsed.err;
        const SimulationSettings& s = parsed.options->settings;
        const bool both = s.mode == PopulationMode::TwoPopulations;
        const std::vector<Strategy> strategies(codeorder.begin(), codeorder.end());
        std::vector<float> shares(static_cast<std::size_t>(s.turns) * strategies.size());
        const RunRecord r = simulaterun(s, 3, 77, false, shares.data(), strategies);

        SeededRandom random(r.seed);
        std::size_t at = 0;
        runturns(s, random, [&](int turn, const Counts& pop1, const Counts& pop2) {
            const int all = total(pop1) + (both ? total(pop2) : 0);
            for (const Strategy strategy : strategies) {
                const int members = countof(pop1, strategy) + (both ? countof(pop2, strategy) : 0);
                EXPECT_EQ(shares[at++], static_cast<float>(static_cast<double>(members) / all))
                    << "turn " << turn << " " << strategyname(strategy);
            }
        });
        EXPECT_EQ(at, shares.size());
    }
}

TEST(Runner, DefaultLinesHoldFractionsAndTotals) {
    const Output o = runwith({"--seed", "4", "--runs", "2", "--mode", "2"});
    std::istringstream lines(o.out);
    std::string header, line;
    std::getline(lines, header);
    std::getline(lines, line);
    EXPECT_EQ(header, runheader);
    std::vector<std::string> fields;
    std::stringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    ASSERT_EQ(fields.size(), 10u) << line;
    EXPECT_EQ(fields[0], "0");
    EXPECT_EQ(fields[1], std::to_string(runseed(4, 0)));
    EXPECT_EQ(fields[4], "0");  // no Bullies
    EXPECT_EQ(std::stod(fields[2]) + std::stod(fields[3]), 1.0);
    EXPECT_EQ(line.find('e'), std::string::npos);
    EXPECT_EQ(line.find('%'), std::string::npos);
}

TEST(Runner, ShareAggregatesDoNotDependOnThreads) {
    const ParseResult parsed = parseoptions(busy);
    const auto strategies = strategiesinplay(parsed.options->settings);
    const auto bandsfor = [&](int threads) {
        ShareAggregate shares(strategies, parsed.options->settings.turns);
        BatchPlan plan{parsed.options->settings, 0, 50, 77, threads, false};
        runbatch(
            plan, [](const std::vector<RunRecord>&) {}, &shares, nullptr);
        return shares.bands();
    };
    const ShareBands one = bandsfor(1);
    const ShareBands many = bandsfor(7);
    ASSERT_EQ(one.mean.size(), many.mean.size());
    for (std::size_t i = 0; i < one.mean.size(); ++i) {
        EXPECT_EQ(one.mean[i], many.mean[i]);
        EXPECT_EQ(one.low[i], many.low[i]);
        EXPECT_EQ(one.high[i], many.high[i]);
    }
}

TEST(Runner, StatsLeadWithTheTheory) {
    const std::vector<std::string> args{"--stats", "--runs", "5", "--seed", "1"};
    const Output o = runwith(args);
    const std::string theory = theorytext(parseoptions(args).options->settings);
    EXPECT_EQ(o.out.rfind(theory, 0), 0u) << o.out;
    EXPECT_NE(o.out.find(std::string("\n") + statsheader + "\n"), std::string::npos);
    for (const char* name : {"hawkshare", "doveshare", "bullyshare", "retaliatorshare", "growth1", "growth2",
                             "total1", "total2"}) {
        EXPECT_NE(o.out.find(std::string("\n") + name + ","), std::string::npos) << name;
    }
    EXPECT_NE(o.out.find("\ngrowth2,0,,,,,,,,\n"), std::string::npos) << "one population has no growth2";
    EXPECT_EQ(runwith({"--theory"}).out, theory);
}

// Standard output that takes nothing, as on a full disk.
class FullDisk : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(Runner, OutputThatCannotBeWrittenIsAFailure) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--seed", "1", "--runs", "3"},
                                               {"--seed", "1", "--table"},
                                               {"--seed", "1", "--runs", "3", "--stats"},
                                               {"--theory"},
                                               {"--help"},
                                               {"--version"}}) {
        FullDisk full;
        std::ostream out(&full);
        std::ostringstream err;
        EXPECT_EQ(runmain(args, out, err, false), 1) << args[0];
        EXPECT_EQ(err.str(), "tussle-batch: cannot write to standard output\n") << args[0];
    }
}

}  // namespace
}  // namespace tussle::batch
