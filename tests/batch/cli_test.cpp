// The built program, started as a user would start it.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <string>
#include <utility>

#include "program.h"

namespace {

using tussle::programrun::drawscharts;
using tussle::programrun::Outcome;

// Runs the built program with given arguments and checks what a caller sees: exit code, stdout,
// stderr and the chart file. The tests share no state, and each one that needs a chart path makes
// its own temporary folder. Refused input must give code 2 and a single error line, while accepted
// input gives 0. Batches whose exact numbers matter fix the seed or read it back from stderr.
Outcome run(const QStringList& args) { return tussle::programrun::runprogram(args); }

TEST(Program, BadInputExitsWithCodeTwoAndWritesNothing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString chart = folder.filePath("chart.svg");
    // Every case names the same valid chart path, so a chart found afterwards means that a refused
    // call still drew one.
    const QStringList cases[] = {
        {"--turns", "57", "--chart", chart},      {"--runs", "0", "--chart", chart},
        {"--chart", chart, "--unknown"},          {"--chart", chart, "--turns"},
        {"--chart", chart, "--hawks1", "many"},   {"--chart", chart, "surplus"},
        {"--chart", chart, "--stats", "--table"},
    };
    for (const QStringList& args : cases) {
        const Outcome o = run(args);
        const std::string shown = args.join(' ').toStdString();
        EXPECT_EQ(o.exitcode, 2) << shown;
        EXPECT_TRUE(o.out.empty()) << shown;
        // Must stop the test here: for an empty string, size() - 1 wraps round to npos, which is
        // also what find returns, so the next check would pass.
        ASSERT_FALSE(o.err.empty()) << shown;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << shown << ": " << o.err;
        EXPECT_FALSE(QFile::exists(chart)) << shown;
    }
}

TEST(Program, HelpAndVersionExitWithZero) {
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.exitcode, 0);
    EXPECT_NE(help.out.find("--mutation"), std::string::npos);
    EXPECT_TRUE(help.err.empty());
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.exitcode, 0);
    EXPECT_EQ(version.out.rfind("tussle-batch ", 0), 0u);
}

TEST(Program, WithoutSeedTheClockSeedIsShownAndRepeatsTheBatch) {
    const Outcome first = run({"--runs", "3"});
    ASSERT_EQ(first.exitcode, 0) << first.err;
    const std::string prefix = "tussle-batch: seed ";
    // Asserted because the next line cuts by the prefix's length and would throw on a shorter
    // text.
    ASSERT_EQ(first.err.rfind(prefix, 0), 0u) << first.err;
    // The digits between prefix and line break: with "tussle-batch: seed 42" the break is at 21
    // and the prefix has 19 characters, so two are taken.
    const std::string seed = first.err.substr(prefix.size(), first.err.find('\n') - prefix.size());
    const Outcome again = run({"--runs", "3", "--seed", QString::fromStdString(seed)});
    EXPECT_EQ(again.exitcode, 0);
    // The same but for the command, which now names the seed.
    const auto withoutcommand = [](std::string text) {
        const auto at = text.find("# command: ");
        // Erases through the line break, so that no blank line is left to differ.
        return at == std::string::npos ? text : text.erase(at, text.find('\n', at) + 1 - at);
    };
    EXPECT_EQ(withoutcommand(again.out), withoutcommand(first.out));
    EXPECT_NE(first.out.find("\n# seed: " + seed + "\n"), std::string::npos) << first.out;
    EXPECT_TRUE(again.err.empty()) << "no progress bar or seed line when stderr is not a terminal";
}

// Percentiles are exact quotients rounded once: 0.95 of the way from -0.2 to
// 0 reads -0.01, from 5 to 6 reads 5.95, with no floating-point trace.
TEST(Program, StatsPercentilesReadAsExactDecimals) {
    const Outcome o =
        run({"--hawks1", "5", "--doves1", "1", "--turns", "100", "--runs", "500", "--seed", "15", "--stats"});
    ASSERT_EQ(o.exitcode, 0) << o.err;
    const auto field = [&](const std::string& value, int column) {
        // The line break and comma make the name match a whole first field, not part of a longer
        // name.
        const auto at = o.out.find("\n" + value + ",");
        if (at == std::string::npos) return std::string("(no line)");
        std::string line = o.out.substr(at + 1, o.out.find('\n', at + 1) - at - 1);
        // Each pass drops one leading field, so columns count from 0: column 2 of "a,b,c" is "c".
        // Past the last comma nothing more is erased, and the last field is returned.
        for (int i = 0; i < column; ++i) line.erase(0, line.find(',') + 1);
        return line.substr(0, line.find(','));
    };
    EXPECT_EQ(field("growth1", 7), "-0.01");
    EXPECT_EQ(field("total1", 7), "5.95");
    EXPECT_EQ(field("total1", 2), "12.092");
}

TEST(Program, WritesTheChartFile) {
    if (!drawscharts) GTEST_SKIP() << "built without charts";
    QTemporaryDir folder;
    const QString chart = folder.filePath("chart.png");
    const Outcome o = run({"--runs", "4", "--seed", "9", "--chart", chart});
    EXPECT_EQ(o.exitcode, 0) << o.err;
    // With --seed given there is no seed line to report, so stderr stays empty.
    EXPECT_TRUE(o.err.empty()) << o.err;
    EXPECT_TRUE(QFile::exists(chart));
}

}  // namespace
