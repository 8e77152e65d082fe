// Experiments through the built program: sweeps and their statistics,
// pieces, the lines that say where an output came from, replays and the
// per-turn numbers.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "csvtext.h"
#include "experiment/sweep.h"
#include "program.h"

namespace {

using namespace tussle;
using namespace tussle::experiment;
using tussle::csvtext::readtable;
using tussle::csvtext::Table;
using tussle::csvtext::withoutcomments;
using tussle::programrun::oneline;
using tussle::programrun::Outcome;

// Each test starts the built program through run or ran with a list of arguments and judges it by
// exit code, standard output and standard error. CSV output goes through readtable, so that cells
// can be looked up by column name. Most expectations compare one invocation with another that must
// give the same runs, such as a sweep against a single point or a whole output against its pieces.
// These comparisons depend on a fixed --seed in both invocations. The tests share no changing
// state, only the constant argument list sweep.
Outcome run(const QStringList& args) { return tussle::programrun::runprogram(args); }

// EXPECT_EQ is not fatal, so a failing run is recorded and its outcome still returned. A caller
// that goes on to index rows needs its own ASSERT on their number, or a failed run ends in an
// access past the end.
Outcome ran(const QStringList& args) {
    const Outcome o = run(args);
    EXPECT_EQ(o.exitcode, 0) << args.join(' ').toStdString() << ": " << o.err;
    return o;
}

// A file that cannot be opened reads as an empty string, the same as an empty file. Callers notice
// it by what is then lacking, for example the number of comment lines.
std::string readall(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

// A row without its point number: the same run wherever its point stands.
std::string withoutpoint(std::map<std::string, std::string> row) {
    // The row was passed by value, so the caller's copy keeps its point. The map is walked in
    // order of column name, which makes the text independent of the order of columns in the file.
    row.erase("point");
    std::string out;
    for (const auto& [k, v] : row) out += k + "=" + v + ";";
    return out;
}

// Two death values times three reproduction values (90:110 stands for 90, 100 and 110) make 6
// points, and 3 runs of each make 18 rows.
const QStringList sweep{"--death", "-50,-100", "--reproduction", "90:110", "--runs", "3", "--seed", "5"};

TEST(Sweeps, EveryCombinationRunsWithEverySettingInItsRows) {
    const Table t = readtable(ran(sweep).out);
    ASSERT_EQ(t.rows.size(), 6u * 3u);
    // The reproduction values change fastest and the death values slowest, with the runs of a
    // point next to each other. Row 7, for example, is point 7 / 3 = 2 and run 7 % 3 = 1, so it
    // must show death -50 and reproduction 110.
    const int death[] = {-50, -50, -50, -100, -100, -100};
    const int reproduction[] = {90, 100, 110, 90, 100, 110};
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        const auto& row = t.rows[i];
        const std::size_t point = i / 3;
        EXPECT_EQ(row.at("point"), std::to_string(point));
        EXPECT_EQ(row.at("run"), std::to_string(i % 3));
        EXPECT_EQ(row.at("death"), std::to_string(death[point]));
        EXPECT_EQ(row.at("reproduction"), std::to_string(reproduction[point]));
        // Settings that the command line leaves out must still have their columns, filled with the
        // defaults.
        EXPECT_EQ(row.at("turns"), "200");
        EXPECT_EQ(row.at("hawks1"), "50");
        EXPECT_EQ(row.at("mode"), "1");
        EXPECT_EQ(row.at("mutation"), "0");
        EXPECT_EQ(row.at("bully"), "0");
        // Only the two swept fields are set here, so the other defaults of SimulationSettings must
        // agree with those the program uses, or the keys and with them the seeds differ. The run
        // number counts from 0 within the point: row 7 uses batch seed 5, the key of its settings
        // and run 1.
        SimulationSettings s;
        s.deaththreshold = death[point];
        s.reproductionthreshold = reproduction[point];
        EXPECT_EQ(row.at("seed"), std::to_string(runseed(5, settingskey(s), static_cast<long long>(i % 3))));
    }
}

// A run's seed follows from the batch seed, its settings and its number, so a
// point keeps its runs when values are added to the sweep or taken away.
TEST(Sweeps, AddingAValueLeavesTheOtherPointsRunsAsTheyWere) {
    // The set drops the order of the rows, and withoutpoint drops the number that shifts when a
    // value is inserted: death -100 is point 1 of two values but point 2 of three.
    const auto runsof = [](const QStringList& args) {
        std::set<std::string> rows;
        for (const auto& row : readtable(ran(args).out).rows) rows.insert(withoutpoint(row));
        return rows;
    };
    const QStringList common{"--runs", "4", "--seed", "11", "--turns", "100"};
    const auto two = runsof(common + QStringList{"--death", "-50,-100"});
    const auto three = runsof(common + QStringList{"--death", "-50,-60,-100"});
    const auto alone = runsof(common + QStringList{"--death", "-100"});
    // Two points of 4 runs give 8 rows. Identical rows would collapse in the set, so this also
    // shows that all the runs differ.
    EXPECT_EQ(two.size(), 8u);
    // std::includes needs both ranges sorted, which the sets guarantee.
    EXPECT_TRUE(std::includes(three.begin(), three.end(), two.begin(), two.end()));
    EXPECT_TRUE(std::includes(two.begin(), two.end(), alone.begin(), alone.end()));
    // In another order the sweep numbers its points otherwise, with the same runs.
    EXPECT_EQ(runsof(common + QStringList{"--death", "-100,-60,-50"}), three);
}

// Each point's statistics are those of its runs alone, whatever other points
// the batch has.
TEST(Sweeps, StatisticsOfAPointAreThoseOfItsRunsAlone) {
    // With a fixed batch seed the swept and the lone point must draw the same 40 runs, so their
    // statistics can be compared as text, without a tolerance.
    const QStringList common{"--runs", "40", "--seed", "3", "--turns", "150", "--stats"};
    const Table swept = readtable(ran(common + QStringList{"--death", "-50,-100", "--mutation", "0,1"}).out);
    // The sixteen run values, then two lines for each of ten extinctions.
    constexpr std::size_t lines = 16 + 2 * 10;
    ASSERT_EQ(swept.rows.size(), 4u * lines);
    const Table alone = readtable(ran(common + QStringList{"--death", "-100", "--mutation", "1"}).out);
    ASSERT_EQ(alone.rows.size(), lines);
    for (std::size_t i = 0; i < lines; ++i) {
        // Two lists of two values make points 0 to 3, and the last one is death -100 with mutation
        // 1. With 36 lines for each point its block starts at row 3 * 36 = 108.
        const auto& row = swept.rows[3 * lines + i];
        EXPECT_EQ(row.at("point"), "3");
        EXPECT_EQ(withoutpoint(row), withoutpoint(alone.rows[i])) << alone.lines[i];
    }
    // These names pin down the layout that the line count relies on: rows 0 to 15 are the run
    // values and rows 16 to 35 the extinctions. A new statistic moves them and needs a new count
    // above.
    EXPECT_EQ(swept.rows[0].at("value"), "hawkshare");
    EXPECT_EQ(swept.rows[15].at("value"), "retaliatorshare2");
    EXPECT_EQ(swept.rows[16].at("value"), "hawkextinct1");
    EXPECT_EQ(swept.rows[lines - 1].at("value"), "extinct2turn");
}

// In several cases the first value of the list is good and a later one is bad, so checking only
// the first would let the batch start. The last case is about size: each range 0:100 has 101
// values, and 101 * 101 * 101 = 1030301 points is over the limit.
TEST(Sweeps, EveryValueOfEveryListIsCheckedBeforeAnyRun) {
    QTemporaryDir folder;
    const QString chart = folder.filePath("c.svg");
    const struct {
        QStringList args;
        std::vector<std::string> mentions;
    } cases[] = {
        {{"--death", "-50,-105"}, {"--death -105 in -50,-105: not allowed", "0 down to -200"}},
        {{"--turns", "50:3000:70"}, {"--turns 50:3000:70", "steps of 50"}},
        {{"--death", "-50", "--bullies1", "0,5"}, {"--bullies1 5 in 0,5", "without --bully"}},
        {{"--mutation", "0,0.07,1"}, {"--mutation 0.07 in 0,0.07,1", "not allowed"}},
        {{"--reproduction", "10:200", "--reproduction", "20"}, {"--reproduction", "more than once"}},
        {{"--hawks1", "0:100", "--doves1", "0:100", "--hawks2", "0:100"},
         {"--hawks2 0:100", "more than 1000000 points"}},
    };
    for (const auto& c : cases) {
        // The chart and the thousand runs give a late refusal something to leave behind. A proper
        // one exits with code 2, prints nothing on standard output and creates no chart.
        const Outcome o = run(c.args + QStringList{"--chart", chart, "--runs", "1000"});
        const std::string shown = c.args.join(' ').toStdString();
        EXPECT_EQ(o.exitcode, 2) << shown;
        EXPECT_TRUE(o.out.empty()) << shown;
        EXPECT_TRUE(oneline(o.err)) << shown << ": " << o.err;
        for (const std::string& m : c.mentions) EXPECT_NE(o.err.find(m), std::string::npos) << o.err;
        EXPECT_FALSE(QFile::exists(chart));
    }
}

// Piece K of N holds the runs from (K - 1) / N to K / N of the whole, the
// header with the first: the pieces in order are the whole output's bytes.
TEST(Pieces, ConcatenateToExactlyTheWholeOutput) {
    // The first case has 2 * 3 * 7 = 42 runs. Five pieces cannot be equal, so their borders fall
    // inside points, and fifty pieces are more than there are runs, so at least eight hold none
    // and must add nothing to the result.
    const struct {
        QStringList output;
        std::vector<int> parts;
    } cases[] = {{{}, {1, 5, 50}}, {{"--table", "--turns", "50"}, {4}}, {{"--long", "--turns", "50"}, {3}}};
    for (const auto& [output, counts] : cases) {
        const QStringList args =
            QStringList{"--death", "-50,-100", "--reproduction", "90:110", "--runs", "7", "--seed", "5"} +
            output;
        const Outcome whole = ran(args);
        for (const int parts : counts) {
            std::string joined;
            for (int k = 1; k <= parts; ++k) {
                const QString part = QString("%1/%2").arg(k).arg(parts);
                // The thread count goes round 2, 3, 1 as k grows, so the bytes must not depend on
                // it either.
                joined +=
                    ran(args + QStringList{"--part", part, "--threads", QString::number(1 + k % 3)}).out;
            }
            // The whole output starts with its comment lines and header, so these must come
            // exactly once, and the command they show cannot mention --part.
            EXPECT_EQ(joined, whole.out) << output.join(' ').toStdString() << " in " << parts << " pieces";
        }
    }
    // A piece that starts past the first run has no header.
    const Outcome second = ran(sweep + QStringList{"--part", "2/3"});
    // Piece 2 of 3 covers runs 6 to 11 of the 18, and run 6 is run 0 of point 2. The output must
    // open with that row's data, not with a comment sign or a column name.
    EXPECT_EQ(second.out.rfind("0,", 0), 0u) << second.out;
}

// Without --seed each piece would take a seed from the clock, and the pieces would belong to
// different batches. Statistics, per-turn numbers and charts sum up many runs, so joining their
// pieces gives no whole. Of the malformed values, 0/3, 4/3 and 1/0 can be read as K/N but are out
// of range, while 3, a/b and 1.5/3 cannot be read at all.
TEST(Pieces, AreRefusedWhereTheyCannotMakeAWhole) {
    QTemporaryDir folder;
    const struct {
        QStringList args;
        const char* mentions;
    } cases[] = {
        {{"--part", "1/2"}, "--seed"},
        {{"--part", "1/2", "--seed", "1", "--stats"}, "per-run"},
        {{"--part", "1/2", "--seed", "1", "--per-turn"}, "per-run"},
        {{"--part", "1/2", "--seed", "1", "--chart", folder.filePath("c.svg")}, "--chart"},
        {{"--part", "0/3", "--seed", "1"}, "not allowed"},
        {{"--part", "4/3", "--seed", "1"}, "not allowed"},
        {{"--part", "1/0", "--seed", "1"}, "not allowed"},
        {{"--part", "3", "--seed", "1"}, "not K/N"},
        {{"--part", "a/b", "--seed", "1"}, "not K/N"},
        {{"--part", "1.5/3", "--seed", "1"}, "not K/N"},
    };
    for (const auto& c : cases) {
        const Outcome o = run(c.args);
        EXPECT_EQ(o.exitcode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(oneline(o.err)) << o.err;
        EXPECT_NE(o.err.find(c.mentions), std::string::npos) << o.err;
    }
}

TEST(Provenance, LeadsEveryOutputWithItsHeader) {
    QTemporaryDir folder;
    const QStringList args{"--death", "-50,-100", "--runs", "3", "--seed", "8", "--turns", "50"};
    for (const char* kind : {"", "--stats", "--per-turn"}) {
        QStringList flags = args + QStringList{"--threads", "2", "--output", folder.filePath("o.csv")};
        if (*kind) flags << kind;
        ASSERT_EQ(run(flags).exitcode, 0);
        const Table t = readtable(readall(folder.filePath("o.csv")));
        // This has to be fatal, because the lines below index the first five comments.
        ASSERT_GE(t.comments.size(), 5u) << kind;
        // readtable removes only the comment sign, so the expected texts begin with the space that
        // followed it.
        EXPECT_EQ(t.comments[0], " tussle-batch 1.0.0");
        std::string command = " command: tussle-batch --death -50,-100 --runs 3 --seed 8 --turns 50";
        if (*kind) command += std::string(" ") + kind;
        EXPECT_EQ(t.comments[1], command) << "without --threads and --output, which change no byte";
        EXPECT_EQ(t.comments[2], " seed: 8");
        // The line lists defaults next to given values, and a swept setting appears as the list
        // that was typed.
        EXPECT_EQ(
            t.comments[3],
            " settings: mode 1, hawks1 50, doves1 50, bullies1 0, retaliators1 0, hawks2 50, doves2 50, "
            "bullies2 0, retaliators2 0, turns 50, reproduction 100, death -50,-100, mutation 0, bully "
            "off, retaliator off");
        EXPECT_EQ(t.comments[4], " runs: 3 of each of 2 points, from run 0");
        EXPECT_FALSE(t.rows.empty());
        // No data line holds a comment sign a reader could stop at.
        for (const std::string& line : t.lines) EXPECT_EQ(line.find('#'), std::string::npos) << line;
    }
    // A clock seed is shown, as it is needed to make the batch again.
    const Table clock = readtable(ran({"--runs", "2"}).out);
    ASSERT_GE(clock.comments.size(), 3u);
    EXPECT_EQ(clock.comments[2].rfind(" seed: ", 0), 0u);
    EXPECT_NE(clock.comments[2], " seed: unknown");
}

// Every output a seed can make again names the seeded stream its runs come
// from, after the other leading lines.
TEST(Provenance, NamesTheSeededStream) {
    for (const char* kind : {"", "--stats", "--per-turn"}) {
        QStringList flags{"--runs", "2", "--seed", "3", "--turns", "50"};
        if (*kind) flags << kind;
        const Table t = readtable(ran(flags).out);
        // The stream line has index 5, right after the runs line at index 4, so six lines are
        // needed before it is read.
        ASSERT_GE(t.comments.size(), 6u) << kind;
        EXPECT_EQ(t.comments[5], " stream: 2") << kind;
    }
}

// pandas and R read past the leading comments, as their own options tell them to.
TEST(Provenance, PandasAndRReadTheOutputs) {
    QTemporaryDir folder;
    // Each reader is probed on its own, and the test is skipped only when both are lacking. With
    // one present, the loop checks that one.
    const bool pandas = tussle::programrun::runscript("/usr/bin/python3 -c 'import pandas'").exitcode == 0;
    const bool r = tussle::programrun::runscript("Rscript -e 'invisible(0)'").exitcode == 0;
    if (!pandas && !r) GTEST_SKIP() << "neither pandas nor R here (scripts/deps installs pandas)";
    const QStringList args{"--death", "-50,-100", "--runs", "3", "--seed", "8", "--turns", "50"};
    // Rows, then columns. The arguments give 2 points of 3 runs over 50 turns: 2 * 3 = 6 runs, 2 *
    // 36 = 72 statistics, 2 * 50 * 2 = 200 per-turn lines for two shares, and 6 * 51 = 306 long
    // lines, one more for each run than it has turns. A new column or statistic changes these
    // numbers.
    const struct {
        const char* kind;
        const char* rowscolumns;
    } cases[] = {{"", "6 44"}, {"--stats", "72 26"}, {"--per-turn", "200 27"}, {"--long", "306 9"}};
    for (const auto& c : cases) {
        const QString file = folder.filePath("out.csv");
        QStringList flags = args + QStringList{"--output", file};
        if (*c.kind) flags << c.kind;
        ASSERT_EQ(run(flags).exitcode, 0);
        if (pandas) {
            const auto o =
                tussle::programrun::runscript("/usr/bin/python3 -c \"import pandas; d = pandas.read_csv('" +
                                              file + "', comment='#'); print(len(d), len(d.columns))\"");
            EXPECT_EQ(o.out, std::string(c.rowscolumns) + "\n") << c.kind << ": " << o.err;
        }
        if (r) {
            const auto o =
                tussle::programrun::runscript("Rscript -e \"d <- read.csv('" + file +
                                              "', comment.char = '#'); cat(nrow(d), ncol(d), '\\n')\"");
            // R's cat puts a space between its arguments, also before the line break, hence the
            // space that the pandas check does not have.
            EXPECT_EQ(o.out, std::string(c.rowscolumns) + " \n") << c.kind << ": " << o.err;
        }
    }
}

// The table of one run of a sweep, found by its seed and settings.
TEST(Replay, PrintsTheTableOfTheRunWithThatSeed) {
    const QStringList args{"--death", "-50,-100", "--mutation", "0,1",     "--runs",
                           "3",       "--seed",   "4",          "--turns", "50"};
    const Table runs = readtable(ran(args).out);
    // Four points of 3 runs are written point by point, so index 3 * 2 + 2 = 8 is the last run of
    // point 2, which has death -100 and mutation 0.
    const auto& row = runs.rows.at(3 * 2 + 2);  // point 2, run 2
    ASSERT_EQ(row.at("point"), "2");
    const std::string tables = ran(args + QStringList{"--table"}).out;
    const std::string note = "# point 2 (death -100, mutation 0), run 2, seed " + row.at("seed") + "\n";
    const auto at = tables.find(note);
    ASSERT_NE(at, std::string::npos) << "each table of a sweep is named by a comment line";
    const auto start = at + note.size();
    // The block lies between this note and the next one. There is a next one, since point 3
    // follows the last run of point 2.
    const std::string block = tables.substr(start, tables.find("# point", start) - start);
    // The replay takes the run's own seed from its row, not the batch seed 4. It needs the
    // settings that differ from the defaults, so mutation 0 can be left out.
    const Outcome replay =
        ran({"--replay", QString::fromStdString(row.at("seed")), "--death", "-100", "--turns", "50"});
    EXPECT_EQ(replay.out, block);
    EXPECT_TRUE(replay.err.empty()) << replay.err;
    EXPECT_EQ(std::count(block.begin(), block.end(), '\n'), 51);

    // A replay is one run with its seed already known, so lists of values, a number of runs, a
    // batch seed and statistics contradict it, and x is no seed.
    for (const QStringList& bad :
         {QStringList{"--replay", "5", "--death", "-50,-100"}, QStringList{"--replay", "5", "--runs", "3"},
          QStringList{"--replay", "5", "--seed", "3"}, QStringList{"--replay", "5", "--stats"},
          QStringList{"--replay", "x"}}) {
        const Outcome o = run(bad);
        EXPECT_EQ(o.exitcode, 2) << bad.join(' ').toStdString();
        EXPECT_TRUE(oneline(o.err)) << o.err;
        EXPECT_TRUE(o.out.empty());
    }
}

// The numbers behind the chart: at the last turn they are the statistics of
// the final shares, the percentiles to within the histogram's bin.
TEST(PerTurn, GivesTheStatisticsOfEachShareAtEachTurn) {
    // Both outputs below come from these same arguments, so they describe the same 60 runs and can
    // be compared number by number.
    const QStringList args{"--runs", "60", "--seed", "2", "--turns", "100", "--death", "-60"};
    const Table turns = readtable(ran(args + QStringList{"--per-turn"}).out);
    ASSERT_EQ(turns.rows.size(), 100u * 2u) << "Hawks and Doves at each turn";
    EXPECT_EQ(turns.rows[0].at("turn"), "1");
    EXPECT_EQ(turns.rows[1].at("value"), "doveshare");
    const Table stats = readtable(ran(args + QStringList{"--stats"}).out);
    for (std::size_t s = 0; s < 2; ++s) {
        // Each turn has two rows, Hawks before Doves, so turn t and share s stand at 2 * (t - 1) +
        // s. Turn 100 is at 198 and 199, and the first two statistics rows are the final shares in
        // the same order.
        const auto& last = turns.rows[198 + s];
        const auto& final = stats.rows[s];
        ASSERT_EQ(last.at("value"), final.at("value"));
        EXPECT_EQ(last.at("turn"), "100");
        EXPECT_EQ(last.at("n"), final.at("n"));
        EXPECT_EQ(last.at("expected"), final.at("expected"));
        EXPECT_EQ(last.at("death"), "-60");
        // These four may differ by rounding alone, while the percentiles below are read from a
        // histogram and need the wider tolerance.
        for (const char* exact : {"mean", "sd", "ci95low", "ci95high"})
            EXPECT_NEAR(std::stod(last.at(exact)), std::stod(final.at(exact)), 1e-12) << exact;
        for (const char* p : {"p5", "p50", "p95"})
            EXPECT_NEAR(std::stod(last.at(p)), std::stod(final.at(p)), 0.0025) << p;
    }
}

}  // namespace
