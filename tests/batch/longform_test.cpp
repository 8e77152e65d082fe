// The long form of the per-turn counts, through the built program: its lines
// against the runs they come from, its pieces, and pandas and R reading it.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "csvtext.h"
#include "program.h"

namespace {

using tussle::csvtext::readtable;
using tussle::csvtext::Table;
using tussle::programrun::Outcome;

Outcome ran(const QStringList& args) {
    const Outcome o = tussle::programrun::runprogram(args);
    EXPECT_EQ(o.exitcode, 0) << args.join(' ').toStdString() << ": " << o.err;
    return o;
}

const std::vector<std::string> header{"point", "run",   "seed",    "turn",       "population",
                                      "hawks", "doves", "bullies", "retaliators"};

// Two points of one population and two of two, with a strategy that dies out.
const QStringList sweep{"--mode", "1,2",     "--death",    "-50,-200", "--hawks2",
                        "30",     "--bully", "--bullies1", "5",        "--turns",
                        "50",     "--runs",  "3",          "--seed",   "12"};

// Every run has a line for each turn from 0 and each population it has, in
// order; its first lines hold the counts at the start, its last the counts the
// per-run CSV ends with.
TEST(LongForm, HoldsEveryTurnOfEveryRunOfTheSweep) {
    const Table lines = readtable(ran(sweep + QStringList{"--long"}).out);
    const Table runs = readtable(ran(sweep).out);
    ASSERT_EQ(lines.header, header);
    ASSERT_EQ(runs.rows.size(), 4u * 3u);
    std::size_t at = 0;
    for (const auto& run : runs.rows) {
        const int populations = run.at("mode") == "2" ? 2 : 1;
        for (int turn = 0; turn <= 50; ++turn) {
            for (int p = 1; p <= populations; ++p, ++at) {
                ASSERT_LT(at, lines.rows.size());
                const auto& line = lines.rows[at];
                const std::string where = "line " + std::to_string(at);
                EXPECT_EQ(line.at("point"), run.at("point")) << where;
                EXPECT_EQ(line.at("run"), run.at("run")) << where;
                EXPECT_EQ(line.at("seed"), run.at("seed")) << where;
                EXPECT_EQ(line.at("turn"), std::to_string(turn)) << where;
                EXPECT_EQ(line.at("population"), std::to_string(p)) << where;
                const std::string n = std::to_string(p);
                if (turn == 0) {
                    EXPECT_EQ(line.at("hawks"), run.at("hawks" + n)) << where;
                    EXPECT_EQ(line.at("doves"), run.at("doves" + n)) << where;
                    EXPECT_EQ(line.at("bullies"), run.at("bullies" + n)) << where;
                    EXPECT_EQ(line.at("retaliators"), run.at("retaliators" + n)) << where;
                }
                if (turn == 50) {
                    const long long total = std::stoll(line.at("hawks")) + std::stoll(line.at("doves")) +
                                            std::stoll(line.at("bullies")) +
                                            std::stoll(line.at("retaliators"));
                    EXPECT_EQ(std::to_string(total), run.at("total" + n)) << where;
                }
            }
        }
    }
    EXPECT_EQ(at, lines.rows.size());
    // The lines say where they came from, as every output does.
    ASSERT_GE(lines.comments.size(), 3u);
    EXPECT_EQ(lines.comments[2], " seed: 12");
}

// Each turn's counts give the run's table, as --replay prints it: each
// population's total and, to the table's two decimals, its shares.
TEST(LongForm, CountsGiveTheRunsTable) {
    const QStringList settings{"--mode", "2", "--death", "-30", "--turns", "50"};
    const Table lines = readtable(ran(settings + QStringList{"--seed", "3", "--runs", "2", "--long"}).out);
    ASSERT_EQ(lines.rows.size(), 2u * 51u * 2u);
    const std::size_t run1 = 51 * 2;
    const std::string seed = lines.rows[run1].at("seed");
    const Table table = readtable(ran(settings + QStringList{"--replay", QString::fromStdString(seed)}).out);
    ASSERT_EQ(table.rows.size(), 50u) << "turns 1 to 50";
    const char* names[] = {"hawks", "doves", "bullies", "retaliators"};
    for (std::size_t turn = 1; turn <= 50; ++turn) {
        // Turn, four shares of each population, each population's total.
        const std::vector<std::string> cells = tussle::csvtext::fields(table.lines[turn - 1]);
        ASSERT_EQ(cells.size(), 11u);
        for (std::size_t p = 0; p < 2; ++p) {
            const auto& line = lines.rows[run1 + turn * 2 + p];
            const std::string where =
                "turn " + std::to_string(turn) + ", population " + std::to_string(p + 1);
            ASSERT_EQ(line.at("turn"), std::to_string(turn)) << where;
            long long total = 0;
            for (const char* n : names) total += std::stoll(line.at(n));
            EXPECT_EQ(std::to_string(total), cells[9 + p]) << where;
            for (std::size_t k = 0; k < 4; ++k) {
                const std::string& share = cells[1 + 4 * p + k];
                if (share.empty()) continue;  // a strategy switched off
                EXPECT_NEAR(std::stod(share),
                            100.0 * std::stod(line.at(names[k])) / static_cast<double>(total), 0.005 + 1e-9)
                    << where << ", " << names[k];
            }
        }
    }
}

// The extinction columns of the per-run CSV, against the long lines of the
// same runs: the first turn after which a strategy that had members has none,
// and that after which its whole population has none.
TEST(LongForm, GivesTheTurnsOfTheExtinctionColumns) {
    // Hawks alone die out whole; beside Doves they die out as a strategy.
    const QStringList args{"--mode",   "1,2", "--hawks1", "10", "--doves1",       "0,20", "--hawks2",   "6",
                           "--doves2", "0",   "--death",  "0",  "--reproduction", "50",   "--mutation", "1",
                           "--turns",  "300", "--runs",   "5",  "--seed",         "4"};
    const Table lines = readtable(ran(args + QStringList{"--long"}).out);
    const Table runs = readtable(ran(args).out);
    ASSERT_EQ(runs.rows.size(), 4u * 5u);
    const char* strategies[] = {"hawk", "dove", "bully", "retaliator"};
    const char* counts[] = {"hawks", "doves", "bullies", "retaliators"};
    std::size_t at = 0, seen = 0, died = 0;
    for (const auto& run : runs.rows) {
        const int populations = run.at("mode") == "2" ? 2 : 1;
        // Per population: the turns found, strategies then the population.
        std::vector<std::vector<std::string>> found(2, std::vector<std::string>(5));
        std::vector<std::vector<bool>> had(2, std::vector<bool>(5));
        for (; at < lines.rows.size() && lines.rows[at].at("run") == run.at("run") &&
               lines.rows[at].at("point") == run.at("point");
             ++at) {
            const auto& line = lines.rows[at];
            const std::size_t p = std::stoul(line.at("population")) - 1;
            long long total = 0;
            for (std::size_t k = 0; k < 5; ++k) {
                const long long n = k < 4 ? std::stoll(line.at(counts[k])) : total;
                total += k < 4 ? n : 0;
                if (n > 0) had[p][k] = true;
                if (n == 0 && had[p][k] && found[p][k].empty()) found[p][k] = line.at("turn");
            }
        }
        for (int p = 0; p < 2; ++p) {
            const std::string n = std::to_string(p + 1);
            for (std::size_t k = 0; k < 4; ++k) {
                const std::string column = std::string(strategies[k]) + "extinct" + n;
                EXPECT_EQ(run.at(column), p < populations ? found[p][k] : "")
                    << column << " of " << run.at("seed");
                seen += !run.at(column).empty();
            }
            EXPECT_EQ(run.at("extinct" + n), p < populations ? found[p][4] : "") << run.at("seed");
            died += !run.at("extinct" + n).empty();
        }
    }
    EXPECT_EQ(at, lines.rows.size());
    EXPECT_GE(seen, 20u) << "the settings should empty many strategies";
    EXPECT_GE(died, 10u) << "and whole populations";
}

TEST(LongForm, IsRefusedBesideAChartAndAnotherOutput) {
    QTemporaryDir folder;
    const struct {
        QStringList args;
        const char* mentions;
    } cases[] = {
        {{"--long", "--chart", folder.filePath("c.svg")}, "--chart: not allowed with --long"},
        {{"--long", "--stats"}, "at most one of"},
        {{"--long", "--table"}, "at most one of"},
    };
    for (const auto& c : cases) {
        const Outcome o = tussle::programrun::runprogram(c.args);
        EXPECT_EQ(o.exitcode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(o.out.empty());
        EXPECT_NE(o.err.find(c.mentions), std::string::npos) << o.err;
    }
}

// One call of pandas or of R reads the whole sweep, and the pieces of a batch
// written one after the other, as whole numbers in every column.
TEST(LongForm, PandasAndRReadItInOneCall) {
    QTemporaryDir folder;
    const bool pandas = tussle::programrun::runscript("/usr/bin/python3 -c 'import pandas'").exitcode == 0;
    const bool r = tussle::programrun::runscript("Rscript -e 'invisible(0)'").exitcode == 0;
    if (!pandas || !r) GTEST_SKIP() << "pandas or R missing (scripts/deps installs both)";
    const QString whole = folder.filePath("whole.csv"), pieces = folder.filePath("pieces.csv");
    ran(sweep + QStringList{"--long", "--output", whole});
    QFile joined(pieces);
    ASSERT_TRUE(joined.open(QIODevice::WriteOnly));
    for (const char* part : {"1/3", "2/3", "3/3"})
        joined.write(ran(sweep + QStringList{"--long", "--part", part}).out.c_str());
    joined.close();
    // Two points of 3 runs of one population, two of two populations: 51 turns each.
    const std::string shape = std::to_string(2 * 3 * 51 + 2 * 3 * 51 * 2) + " 9 ";
    for (const QString& file : {whole, pieces}) {
        const auto p = tussle::programrun::runscript(
            "/usr/bin/python3 -c \"import pandas; d = pandas.read_csv('" + file +
            "', comment='#'); print(len(d), len(d.columns), set(t.kind for t in d.dtypes) <= set('iu'), "
            "d.groupby('population').size().to_dict())\"");
        EXPECT_EQ(p.out, shape + "True {1: 612, 2: 306}\n") << p.err;
        const auto rr = tussle::programrun::runscript(
            "Rscript -e \"d <- read.csv('" + file +
            "', comment.char = '#', colClasses = c(seed = 'character')); "
            "cat(nrow(d), ncol(d), unique(sapply(d[-3], class)), table(d[['population']]), '\\n')\"");
        EXPECT_EQ(rr.out, shape + "integer 612 306 \n") << rr.err;
    }
}

}  // namespace
