/*
 * Checks the batch runner against the simulation engine and against itself. Some tests run whole
 * command lines in process through runwith and examine the text. Others parse options, call
 * simulaterun or collect directly, and replay the engine with the seed stored in the record, so
 * that both sides draw the same random numbers. A second group holds the output fixed while the
 * thread count, the split into batches or the turn sampling changes. The tests share only the busy
 * argument list, which withargs copies and extends, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "collect.h"
#include "csvtext.h"
#include "experiment/csv.h"
#include "experiment/runner.h"
#include "experiment/runvalues.h"
#include "experiment/theory.h"
#include "inprocess.h"
#include "sim/inplay.h"
#include "sim/modeltext.h"
#include "sim/resultstext.h"
#include "sim/run.h"
#include "sim/textform.h"

namespace tussle::batch {

using namespace experiment;
namespace {

using inprocess::Output;
using inprocess::runwith;

// The base list is taken by value, so callers' lists, busy among them, stay unchanged. The
// additions go at the end, after all the base arguments.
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
    // The empty string stands for the default output: no flag is added for it, since an empty
    // argument would reach the option parser as an argument of its own.
    for (const char* output : {"", "--table", "--stats", "--per-turn", "--long"}) {
        // 37 is not a multiple of 2, 5 or 16, so the runs cannot be shared out evenly among the
        // threads. With 5 threads, for instance, 2 runs are left over.
        auto args = withargs(busy, {"--runs", "37"});
        if (*output) args.push_back(output);
        const Output one = runwith(withargs(args, {"--threads", "1"}));
        // Without this stop, two command lines that failed in the same way would compare equal and
        // the test would pass.
        ASSERT_EQ(one.exitcode, 0) << one.err;
        for (const char* threads : {"2", "5", "16"}) {
            const Output many = runwith(withargs(args, {"--threads", threads}));
            EXPECT_EQ(many.out, one.out) << output << " with " << threads << " threads";
        }
    }
}

// Lines that start with "#": where the output came from.
std::string withoutcomments(const std::string& text) {
    // Each line kept gets a newline, even a last line that had none, so comparisons made through
    // this helper do not notice a missing final newline.
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        // Searching backwards from position 0 looks at the first character only, so a "#" further
        // along does not drop the line. Empty lines are kept.
        if (line.rfind('#', 0) != 0) out += line + "\n";
    }
    return out;
}

TEST(Runner, RunsComputedApartAreTheSameRuns) {
    for (const char* output : {"", "--table"}) {
        auto args = busy;
        if (*output) args.push_back(output);
        const Output whole = runwith(withargs(args, {"--runs", "10", "--threads", "3"}));
        // The three pieces cover runs 0 to 3, 4 to 8 and 9, which together are the 10 runs of the
        // whole batch. The thread counts differ as well, so neither the split nor the threads may
        // show in the result.
        const Output a = runwith(withargs(args, {"--runs", "4"}));
        const Output b = runwith(withargs(args, {"--runs", "5", "--first-run", "4", "--threads", "2"}));
        const Output c = runwith(withargs(args, {"--runs", "1", "--first-run", "9"}));
        // The leading comments say how many runs each batch has.
        EXPECT_EQ(withoutcomments(a.out + b.out + c.out), withoutcomments(whole.out)) << output;
    }
    // The header line leads only the batch that starts at run 0.
    const Output piece = runwith(withargs(busy, {"--runs", "2", "--first-run", "3"}));
    // The text has to open with the number of the first run, 3, so neither a comment line nor the
    // header may come before it.
    EXPECT_EQ(piece.out.rfind("3,", 0), 0u) << piece.out;
    const Output first = runwith(withargs(busy, {"--runs", "2"}));
    // The newlines on both sides make the header a complete line with something above it, here the
    // leading comments.
    EXPECT_NE(first.out.find("\n" + runheader(Sweep{}.columns()) + "\n"), std::string::npos);
}

TEST(Runner, RunSeedsDependOnBatchSeedSettingsAndRunOnly) {
    SimulationSettings other;
    other.deaththreshold = -50;
    const std::uint64_t key = settingskey(SimulationSettings{});
    EXPECT_EQ(runseed(5, key, 3), runseed(5, settingskey(SimulationSettings{}), 3));
    EXPECT_NE(runseed(5, key, 3), runseed(5, key, 4));
    EXPECT_NE(runseed(5, key, 3), runseed(6, key, 3));
    EXPECT_NE(runseed(5, key, 3), runseed(5, settingskey(other), 3));
    // Swapping batch seed and run number must matter. A seed formed by plain addition would give 0
    // + 1 = 1 + 0, and different batches would then share runs.
    EXPECT_NE(runseed(0, key, 1), runseed(1, key, 0));
    // Back to the defaults first, so that the switch alone can account for the different key.
    other = SimulationSettings{};
    other.bullyon = true;
    EXPECT_NE(settingskey(other), key) << "every setting, the switches too";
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
        // The command and the engine below each start from these arguments, so the seed has to be
        // fixed for them to agree. The busy settings bring their own, 77, and the other lists get
        // 123.
        if (std::find(args.begin(), args.end(), "--seed") == args.end())
            args = withargs(args, {"--seed", "123"});
        const ParseResult parsed = parseoptions(args);
        ASSERT_TRUE(parsed.options) << parsed.err;
        // The 6 must match --first-run above: the engine is given the seed of exactly that run,
        // made from batch seed, settings key and run number.
        SeededRandom random(runseed(*parsed.options->seed, settingskey(parsed.options->sweep.base), 6));
        const RunResult engine = runsimulation(parsed.options->sweep.base, random);
        std::string expected;
        appendtable(expected, engine.table);
        EXPECT_EQ(runwith(args).out, expected);
    }
}

// A run's values are the engine's for the same seed: the summary's formed
// into text give the window's texts, a value is empty exactly where its text
// is, and each population's shares are its final counts.
TEST(Runner, RunValuesAreTheEnginesRun) {
    const ParseResult parsed = parseoptions(busy);
    ASSERT_TRUE(parsed.options);
    const SimulationSettings& s = parsed.options->sweep.base;
    for (long long run = 0; run < 20; ++run) {
        // The run number goes through mix64 so that the 20 runs get well-spread seeds instead of 0
        // to 19.
        const RunRecord r =
            simulaterun(s, 0, run, mix64(static_cast<std::uint64_t>(run)), nullptr, nullptr, {});
        // The replay starts from the seed kept in the record, not from the arguments passed above,
        // which also shows that the record alone is enough to repeat a run.
        SeededRandom random(r.seed);
        const RunResult engine = runsimulation(s, random);
        const RunSummary texts = summarytexts(summarynumbers(r.outcome));
        // The two pointer lists and the first six entries of the run values must stay in the same
        // order, because the loop below pairs them by index alone. Index 5 is growth2.
        const std::string* expected[] = {&engine.summary.hawkshare,  &engine.summary.doveshare,
                                         &engine.summary.bullyshare, &engine.summary.retaliatorshare,
                                         &engine.summary.growth1,    &engine.summary.growth2};
        const std::string* got[] = {&texts.hawkshare,       &texts.doveshare, &texts.bullyshare,
                                    &texts.retaliatorshare, &texts.growth1,   &texts.growth2};
        const RunValues values = runvalues(r.outcome);
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(*got[i], *expected[i]) << "run " << run << " value " << i;
            EXPECT_EQ(values[i].has_value(), !expected[i]->empty()) << "run " << run << " value " << i;
        }
        // The last row of the window's table: each population's shares and total.
        const int last = engine.table.rows() - 1;
        // Column 0 of the table is passed over: the eight shares are in columns 1 to 8, four for
        // each population, and the two totals follow in columns 9 and 10.
        for (std::size_t i = 0; i < 8; ++i) {
            const auto& v = values[population1at + i];
            const std::string_view cell = engine.table.cell(last, 1 + static_cast<int>(i));
            // An absent share has no fraction to format, so its cell is not compared.
            if (!v) continue;
            EXPECT_EQ(cell, percenttext(v->num, v->den)) << "run " << run << " share " << i;
        }
        EXPECT_EQ(engine.table.cell(last, 9), std::to_string(values[totalsat]->num));
        EXPECT_EQ(engine.table.cell(last, 10), std::to_string(values[totalsat + 1]->num));
    }
    // The default settings have a single population, so growth2 (index 5), the second total and
    // everything from population2at on must have no value, which is different from being zero.
    const ParseResult one = parseoptions({});
    const RunRecord r = simulaterun(one.options->sweep.base, 0, 0, 1, nullptr, nullptr, {});
    const RunValues values = runvalues(r.outcome);
    EXPECT_FALSE(values[5].has_value());
    EXPECT_FALSE(values[totalsat + 1].has_value());
    for (std::size_t i = population2at; i < valuecount; ++i) EXPECT_FALSE(values[i].has_value()) << i;
}

// The per-turn record a chart reads is the counts of the engine's run after
// each turn.
TEST(Runner, PerTurnRecordsAreTheEnginesCounts) {
    // The same 300 turns with one population, where the second population's counts must not be
    // added in.
    const std::vector<std::string> onepopulation{
        "--bully", "--bullies1", "20", "--mutation", "1", "--turns", "300", "--reproduction", "50"};
    for (const auto& args : {busy, onepopulation}) {
        const ParseResult parsed = parseoptions(args);
        ASSERT_TRUE(parsed.options) << parsed.err;
        const SimulationSettings& s = parsed.options->sweep.base;
        const bool both = s.mode == PopulationMode::TwoPopulations;
        const std::vector<Strategy> strategies(codeorder.begin(), codeorder.end());
        // The record is flat: for each turn the total, then one count per strategy in the order
        // given. With four strategies, 300 turns take 300 * 5 = 1500 entries. Only a bare pointer
        // is handed over, so the size has to be right here.
        std::vector<TurnRecord> record(static_cast<std::size_t>(s.turns) * (strategies.size() + 1));
        const RunRecord r = simulaterun(s, 0, 3, 77, nullptr, record.data(), strategies);

        SeededRandom random(r.seed);
        std::size_t at = 0;
        // The index moves on in the same order as the record's layout, total first and strategies
        // after it. Changing either order alone would compare unrelated counts.
        runturns(s, random, [&](int turn, const Counts& pop1, const Counts& pop2) {
            EXPECT_EQ(record[at++], total(pop1) + (both ? total(pop2) : 0)) << "turn " << turn;
            for (const Strategy strategy : strategies) {
                EXPECT_EQ(record[at++], countof(pop1, strategy) + (both ? countof(pop2, strategy) : 0))
                    << "turn " << turn << " " << strategyname(strategy);
            }
        });
        // Catches a replay that reports too few turns, which would otherwise leave the rest of the
        // record unchecked.
        EXPECT_EQ(at, record.size());
    }
}

// The distance between the populations' mixes that a chart draws is the mean
// over the engine's runs of |h1 - h2| at each turn; points of one population
// have none.
TEST(Runner, DistanceOfPopulationsIsTheEnginesRuns) {
    // The list of modes makes two points: point 0 has one population and point 1 has two.
    const ParseResult parsed = parseoptions({"--mode", "1,2", "--turns", "150", "--hawks2", "30"});
    ASSERT_TRUE(parsed.options) << parsed.err;
    BatchPlan plan;
    plan.sweep = parsed.options->sweep;
    plan.runs = 40;
    plan.seed = 5;
    plan.threads = 3;
    plan.turnshares = sweepstrategies(plan.sweep);
    plan.perpopulation = true;
    const collecting::Collected got = collecting::collect(plan);
    // Just one entry, found under 1, shows that distances are keyed by point and that point 0 has
    // none.
    ASSERT_EQ(got.distance.size(), 1u);
    const std::vector<double>& distance = got.distance.at(1);
    ASSERT_EQ(distance.size(), 150u);

    std::vector<long double> sum(150);
    std::vector<int> counted(150);
    for (const RunRecord& r : got.records) {
        if (r.point != 1) continue;
        SeededRandom random(r.seed);
        runturns(plan.sweep.at(1), random, [&](int turn, const Counts& pop1, const Counts& pop2) {
            // A population with no members has no share, and dividing by its total would be a
            // division by zero. Such a run is left out at that turn only, so the number of runs
            // behind the mean can differ from turn to turn.
            if (total(pop1) == 0 || total(pop2) == 0) return;
            const auto share = [](const Counts& c) {
                // Only Hawks and Doves take part here, so the Hawk share fixes the whole mix.
                // Shares of 0.6 and 0.35, for example, are 0.25 apart.
                return static_cast<long double>(countof(c, Strategy::Hawk)) / total(c);
            };
            // Turns are numbered from 1 and the vectors from 0.
            sum[static_cast<std::size_t>(turn - 1)] += std::fabs(share(pop1) - share(pop2));
            ++counted[static_cast<std::size_t>(turn - 1)];
        });
    }
    // On the first turn both populations still have members in all 40 runs. This also proves that
    // the loop found the records of point 1.
    EXPECT_EQ(counted[0], 40);
    for (std::size_t t = 0; t < 150; ++t) {
        if (counted[t] == 0) {
            // Where no run has both populations left there is no mean, and the distance is NaN
            // instead of 0, which would read as equal mixes.
            EXPECT_TRUE(std::isnan(distance[t])) << "turn " << t + 1;
            continue;
        }
        // Near and not equal, because this sum is kept in long double and may be rounded
        // differently from the collected one.
        EXPECT_NEAR(distance[t], static_cast<double>(sum[t] / counted[t]), 1e-13) << "turn " << t + 1;
    }
}

TEST(Runner, DefaultLinesHoldFractionsTotalsAndSettings) {
    const Output o = runwith({"--seed", "4", "--runs", "2", "--mode", "2", "--death", "-60"});
    std::istringstream lines(o.out);
    std::string header, line;
    // The body is empty on purpose: the loop skips the comment lines and leaves the first other
    // line in header.
    while (std::getline(lines, header) && header.rfind('#', 0) == 0) {
    }
    std::getline(lines, line);
    EXPECT_EQ(header, runheader(Sweep{}.columns()));
    std::vector<std::string> names, fields;
    // getline gives no field after a trailing comma, so a line ending in an empty cell would come
    // out one field short. With the extra comma "a," becomes "a,," and yields "a" and an empty
    // field.
    std::stringstream titles(header), cells(line + ",");
    for (std::string name; std::getline(titles, name, ',');) names.push_back(name);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    ASSERT_EQ(fields.size(), names.size()) << line;
    std::map<std::string, std::string> f;
    for (std::size_t i = 0; i < names.size(); ++i) f[names[i]] = fields[i];
    EXPECT_EQ(f["run"], "0");
    SimulationSettings s;
    s.mode = PopulationMode::TwoPopulations;
    s.deaththreshold = -60;
    // The expected seed comes from settings built by hand, so it matches only if the command line
    // led to the same settings key. The number of runs has no part in it.
    EXPECT_EQ(f["seed"], std::to_string(runseed(4, settingskey(s), 0)));
    EXPECT_EQ(f["bullyshare"], "0");  // no Bullies
    EXPECT_EQ(std::stod(f["hawkshare"]) + std::stod(f["doveshare"]), 1.0);
    EXPECT_EQ(std::stod(f["hawkshare1"]) + std::stod(f["doveshare1"]), 1.0);
    EXPECT_EQ(std::stod(f["hawkshare2"]) + std::stod(f["doveshare2"]), 1.0);
    // The shares over both are the members of both over both totals.
    const double all = std::stod(f["total1"]) + std::stod(f["total2"]);
    // A mean weighted by population size, not a plain average: shares of 0.5 among 100 members and
    // 0.25 among 300 give (50 + 75) / 400 = 0.3125, not 0.375.
    EXPECT_DOUBLE_EQ(std::stod(f["hawkshare"]), (std::stod(f["hawkshare1"]) * std::stod(f["total1"]) +
                                                 std::stod(f["hawkshare2"]) * std::stod(f["total2"])) /
                                                    all);
    EXPECT_EQ(f["point"], "0");
    EXPECT_EQ(f["mode"], "2");
    EXPECT_EQ(f["death"], "-60");
    EXPECT_EQ(f["reproduction"], "100");
    EXPECT_EQ(f["mutation"], "0");
    EXPECT_EQ(f["bully"], "0");
    // Numbers are written without exponents and, as the next check shows, as fractions and not
    // percentages.
    EXPECT_EQ(line.find('e'), std::string::npos);
    EXPECT_EQ(line.find('%'), std::string::npos);
}

TEST(Runner, TurnStatisticsDoNotDependOnThreads) {
    const ParseResult parsed = parseoptions(busy);
    const auto bandsfor = [&](int threads) {
        BatchPlan plan = collecting::planof(parsed.options->sweep.base, 50, 77, threads);
        plan.turnshares = strategiesinplay(plan.sweep.base);
        return collecting::collect(plan).bands.at(0);
    };
    const ShareBands one = bandsfor(1);
    const ShareBands many = bandsfor(7);
    ASSERT_EQ(one.mean.size(), many.mean.size());
    // Compared exactly, with no tolerance. Floating-point sums depend on the order of adding, so
    // the bands must not depend on the order in which threads finish their runs.
    for (std::size_t i = 0; i < one.mean.size(); ++i) {
        EXPECT_EQ(one.mean[i], many.mean[i]);
        EXPECT_EQ(one.low[i], many.low[i]);
        EXPECT_EQ(one.high[i], many.high[i]);
    }
}

// Recording every K-th turn keeps the lines of those turns as they were and
// the last turn, whether or not K divides the turns: the busy settings have
// 300 turns, so K = 7 records 7, 14, ..., 294 and 300.
TEST(Runner, PerTurnLinesEveryKthTurnAreThoseOfEveryTurn) {
    const auto linesof = [](const std::string& every) {
        const Output o =
            runwith(withargs(busy, {"--runs", "20", "--threads", "3", "--per-turn", "--every", every}));
        EXPECT_EQ(o.exitcode, 0) << o.err;
        std::vector<std::string> lines;
        std::istringstream in(o.out);
        for (std::string line; std::getline(in, line);) {
            // Leaves the data lines alone: comments, empty lines and the header, which starts with
            // "turn,", are dropped.
            if (!line.empty() && line[0] != '#' && line.rfind("turn,", 0) != 0) lines.push_back(line);
        }
        return lines;
    };
    const std::vector<std::string> all = linesof("1");
    std::vector<std::string> kept;
    for (const std::string& line : all) {
        const int turn = std::stoi(line.substr(0, line.find(',')));
        // 300 = 42 * 7 + 6, so the last turn is kept by the second condition only.
        if (turn % 7 == 0 || turn == 300) kept.push_back(line);
    }
    const std::vector<std::string> sampled = linesof("7");
    // Three sets of lines (both, 1, 2) of four strategies at 43 turns each.
    EXPECT_EQ(sampled.size(), 3u * 4u * 43u);
    EXPECT_EQ(sampled, kept);
    EXPECT_EQ(sampled.back().rfind("300,retaliatorshare,", 0), 0u) << sampled.back();

    const Output o = runwith(withargs(busy, {"--per-turn", "--every", "7"}));
    EXPECT_NE(o.out.find("\n# settings: "), std::string::npos);
    EXPECT_NE(o.out.find("; recorded every 7 turns\n"), std::string::npos) << o.out.substr(0, 600);
    const Output plain = runwith(withargs(busy, {"--per-turn"}));
    EXPECT_EQ(plain.out.find("recorded every"), std::string::npos);
}

// The record of every K-th turn is the engine's counts at those turns.
TEST(Runner, RecordOfEveryKthTurnIsTheEnginesCounts) {
    const ParseResult parsed = parseoptions(busy);
    ASSERT_TRUE(parsed.options) << parsed.err;
    const SimulationSettings& s = parsed.options->sweep.base;
    const std::vector<Strategy> strategies(codeorder.begin(), codeorder.end());
    const std::size_t width = strategies.size() + 1;
    // These cover each way the step can meet the 300 turns: 100 and 300 divide them, so the last
    // turn must not be recorded twice; 7 leaves a remainder; 1000 is past the end, so turn 300
    // alone is recorded.
    for (const int every : {1, 7, 100, 300, 1000}) {
        const int recorded = TurnSampling{every, s.turns}.recorded();
        // The filler makes an entry that was never written stand out, where a zero could pass for
        // the count of an absent strategy.
        std::vector<TurnRecord> record(static_cast<std::size_t>(recorded) * width, 0xDEAD);
        const RunRecord r = simulaterun(s, 0, 3, 77, nullptr, record.data(), strategies, 0, false, every);
        SeededRandom random(r.seed);
        std::size_t at = 0;
        runturns(s, random, [&](int turn, const Counts& pop1, const Counts& pop2) {
            if (turn % every != 0 && turn != s.turns) return;
            // The index is at the start of a turn's group here and the record holds whole groups,
            // so this one check covers all the reads below. A failed assertion leaves only the
            // lambda, and the replay goes on.
            ASSERT_LT(at, record.size()) << "every " << every << ", turn " << turn;
            EXPECT_EQ(record[at++], total(pop1) + total(pop2)) << "every " << every << ", turn " << turn;
            for (const Strategy strategy : strategies)
                EXPECT_EQ(record[at++], countof(pop1, strategy) + countof(pop2, strategy)) << turn;
        });
        EXPECT_EQ(at, record.size()) << "every " << every;
    }
}

// Counts past 65535 over both populations are recorded whole: 80,000 members
// at the start once gave shares of 1.19.
TEST(Runner, LargePopulationsKeepTheirShares) {
    const Output o = runwith(
        {"--mode",     "2",     "--bully",        "--retaliator", "--hawks1", "10000", "--doves1", "10000",
         "--bullies1", "10000", "--retaliators1", "10000",        "--hawks2", "10000", "--doves2", "10000",
         "--bullies2", "10000", "--retaliators2", "10000",        "--turns",  "50",    "--runs",   "2",
         "--seed",     "1",     "--per-turn"});
    ASSERT_EQ(o.exitcode, 0) << o.err;
    const csvtext::Table t = csvtext::readtable(o.out);
    // 50 turns, four strategies, and three sets of lines: both populations together, the first and
    // the second.
    ASSERT_EQ(t.rows.size(), 50u * 4u * 3u);
    for (std::size_t i = 0; i < t.rows.size(); ++i)
        EXPECT_NEAR(std::stod(t.rows[i].at("mean")), 0.25, 0.01) << t.lines[i];
}

TEST(Runner, StatsLeadWithTheTheory) {
    const std::vector<std::string> args{"--stats", "--runs", "5", "--seed", "1"};
    const Output o = runwith(args);
    const std::string theory = theorytext(parseoptions(args).options->sweep.base);
    // Searched for as one string, so theory, note and header must follow each other directly, with
    // nothing in between.
    EXPECT_NE(o.out.find("\n" + theory + expectednote(false) + statsheader(Sweep{}.columns()) + "\n"),
              std::string::npos)
        << o.out;
    for (const char* name : {"hawkshare", "doveshare", "bullyshare", "retaliatorshare", "growth1", "growth2",
                             "total1", "total2"}) {
        EXPECT_NE(o.out.find(std::string("\n") + name + ","), std::string::npos) << name;
    }
    // The growth2 row is still printed for a single population, with a leading zero and empty
    // cells where the statistics would be.
    EXPECT_NE(o.out.find("\ngrowth2,0,,,,,,,,,0,"), std::string::npos) << "one population has no growth2";
    EXPECT_EQ(runwith({"--theory"}).out, theory);
}

// Standard output that takes nothing, as on a full disk.
class FullDisk : public std::streambuf {
protected:
    // The buffer has no storage, so single characters arrive here and blocks in xsputn. Both have
    // to refuse, or output written the other way would seem to succeed.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

struct NoteCase {
    std::string name;
    std::vector<std::string> args;
    bool twopopulations;  // the note says that runs drifting apart leave the path
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NoteCase. Failures then show the case's name instead of the raw bytes of the struct.
void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }

class ExpectedNote : public ::testing::TestWithParam<NoteCase> {};

// The note on the expected column stands right above the header of the
// table it describes, and names the drift wherever two populations take
// part, also at the two-population points of a sweep over the mode.
TEST_P(ExpectedNote, StandsAboveTheHeader) {
    const NoteCase& c = GetParam();
    // The first argument decides which header is expected, so each case has to put its output flag
    // first.
    const bool stats = c.args.front() == "--stats";
    const Output o = runwith(withargs(c.args, {"--runs", "2", "--turns", "50", "--seed", "1"}));
    ASSERT_EQ(o.exitcode, 0) << o.err;
    const std::string header = stats ? statsheader(Sweep{}.columns()) : perturnheader(Sweep{}.columns());
    // Note and header are looked for as one piece, which fails if any line comes between them.
    EXPECT_NE(o.out.find(expectednote(c.twopopulations) + header + "\n"), std::string::npos) << o.out;
}

// The last argument names each test after its case, so the names must be unique and made of
// letters and digits. The "1:2" case has a one-population point too, yet expects the drift to be
// named.
INSTANTIATE_TEST_SUITE_P(, ExpectedNote,
                         ::testing::Values(NoteCase{"StatsOfOnePopulation", {"--stats"}, false},
                                           NoteCase{"StatsOfTwo", {"--stats", "--mode", "2"}, true},
                                           NoteCase{"StatsOverTheMode", {"--stats", "--mode", "1:2"}, true},
                                           NoteCase{"PerTurnOfOnePopulation", {"--per-turn"}, false},
                                           NoteCase{"PerTurnOfTwo", {"--per-turn", "--mode", "2"}, true}),
                         [](const auto& info) { return info.param.name; });

TEST(Runner, OutputThatCannotBeWrittenIsAFailure) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--seed", "1", "--runs", "3"},
                                               {"--seed", "1", "--table"},
                                               {"--seed", "1", "--runs", "3", "--stats"},
                                               {"--theory"},
                                               {"--help"},
                                               {"--version"}}) {
        // A new buffer and stream for each command, since a stream that has failed stays failed
        // and would spoil the next case.
        FullDisk full;
        std::ostream out(&full);
        std::ostringstream err;
        EXPECT_EQ(runmain(args, out, err, false), 1) << args[0];
        // The whole error text is compared, so the failure must be reported exactly once, however
        // many writes were refused.
        EXPECT_EQ(err.str(), "tussle-batch: cannot write to standard output\n") << args[0];
    }
}

}  // namespace
}  // namespace tussle::batch
