// The built program, started as a user would start it.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <utility>

namespace {

struct Outcome {
    int exitcode = -1;
    std::string out;
    std::string err;
};

Outcome run(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(TUSSLE_BATCH_PROGRAM), args);
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

TEST(Program, BadInputExitsWithCodeTwoAndWritesNothing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString chart = folder.filePath("chart.svg");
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
        ASSERT_FALSE(o.err.empty()) << shown;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << shown << ": " << o.err;
        EXPECT_FALSE(QFile::exists(chart)) << shown;
    }
}

// A chart file that cannot be written is bad input too: refused before any
// run, so nothing reaches standard output.
TEST(Program, UnwritableChartIsRefusedBeforeAnyOutput) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString directory = folder.filePath("folder.svg");
    ASSERT_TRUE(QDir().mkdir(directory));
    const std::pair<QString, const char*> cases[] = {
        {directory, "is a folder"},
        {QStringLiteral("/proc/self/chart.png"), "cannot be written"},
    };
    for (const auto& [chart, why] : cases) {
        const Outcome o = run({"--seed", "1", "--runs", "3", "--chart", chart});
        const std::string shown = chart.toStdString();
        EXPECT_EQ(o.exitcode, 2) << shown;
        EXPECT_TRUE(o.out.empty()) << shown << ": " << o.out;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
        EXPECT_NE(o.err.find("--chart " + shown + ": " + why), std::string::npos) << o.err;
    }
    EXPECT_TRUE(QDir(directory).isEmpty());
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
    ASSERT_EQ(first.err.rfind(prefix, 0), 0u) << first.err;
    const std::string seed = first.err.substr(prefix.size(), first.err.find('\n') - prefix.size());
    const Outcome again = run({"--runs", "3", "--seed", QString::fromStdString(seed)});
    EXPECT_EQ(again.exitcode, 0);
    EXPECT_EQ(again.out, first.out);
    EXPECT_TRUE(again.err.empty()) << "no progress bar or seed line when stderr is not a terminal";
}

TEST(Program, WritesTheChartFile) {
    QTemporaryDir folder;
    const QString chart = folder.filePath("chart.png");
    const Outcome o = run({"--runs", "4", "--seed", "9", "--chart", chart});
    EXPECT_EQ(o.exitcode, 0) << o.err;
    EXPECT_TRUE(o.err.empty()) << o.err;
    EXPECT_TRUE(QFile::exists(chart));
}

}  // namespace
