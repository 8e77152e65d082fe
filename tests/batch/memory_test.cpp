// Peak memory of the built program: bounded whatever the number of threads,
// runs and points, for every output.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>

#include "program.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

class PeakMemory : public ::testing::Test {
protected:
    void SetUp() override {
        if (sanitized) GTEST_SKIP() << "the sanitizers' own memory would be measured";
        if (tussle::programrun::runscript("test -x /usr/bin/time").exitcode != 0)
            GTEST_SKIP() << "no /usr/bin/time (scripts/deps installs it)";
        ASSERT_TRUE(folder.isValid());
    }
    QString in(QString args) const { return "--seed 1 " + args.replace("%1", folder.path()); }

    // Kilobytes at the peak, from /usr/bin/time.
    long long peakkilobytes(const QString& args) const {
        const QString peak = "'" + folder.filePath("peak.txt") + "'";
        const auto o = tussle::programrun::runscript("/usr/bin/time -f '%M' \"$PROGRAM\" " + args +
                                                     " > /dev/null 2> " + peak + "; tail -n 1 " + peak);
        EXPECT_EQ(o.exitcode, 0) << o.err;
        return std::stoll(o.out.empty() ? "0" : o.out);
    }

    QTemporaryDir folder;
};

// The chart's per-turn record of 1024 threads' worth of runs once took 424 MB.
TEST_F(PeakMemory, DoesNotGrowWithThreads) {
    for (const QString& output : {QString("--chart %1/c.png"), QString("--per-turn"), QString("--table")}) {
        const QString args = in("--turns 3000 --runs 20000 " + output);
        const long long few = peakkilobytes(args + " --threads 16");
        const long long many = peakkilobytes(args + " --threads 1024");
        EXPECT_LT(many, few + 48 * 1024)
            << output.toStdString() << ": " << few << " KB on 16 threads, " << many << " KB on 1024";
    }
}

// A million turns per turn record every 100th or 200th: within 256 MB for the chart
// and --per-turn, with Hawks and Doves and with every strategy in two
// populations, with enough runs to fill the blocks of records in flight.
TEST_F(PeakMemory, MillionTurnsPerTurnStayWithin256MB) {
    const QString busy = "--mode 2 --bully --retaliator --bullies1 20 --retaliators1 10 --retaliators2 30 ";
    const QString cases[] = {"--runs 400 --chart %1/c.png", "--runs 400 --per-turn",
                             "--runs 100 --chart %1/c.png " + busy, "--runs 100 --per-turn " + busy};
    for (const QString& c : cases) {
        const long long peak = peakkilobytes(in("--turns 1000000 --threads 4 " + c));
        EXPECT_LT(peak, 256 * 1024) << c.toStdString() << ": " << peak << " KB";
    }
}

// The long lines of a run of 3000 turns are held only while its block is.
TEST_F(PeakMemory, LongLinesDoNotGrowWithThreads) {
    const QString args = in("--mode 2 --turns 3000 --runs 400 --long");
    const long long few = peakkilobytes(args + " --threads 4");
    const long long many = peakkilobytes(args + " --threads 1024");
    EXPECT_LT(many, few + 48 * 1024) << few << " KB on 4 threads, " << many << " KB on 1024";
    EXPECT_LT(many, 128 * 1024) << "the whole batch's lines would take 100 MB";
}

// A sweep of ten thousand points holds no more than a batch of one.
TEST_F(PeakMemory, DoesNotGrowWithPoints) {
    for (const QString& output : {QString(""), QString("--stats"), QString("--per-turn")}) {
        const long long one = peakkilobytes(in("--turns 50 --runs 20000 --threads 8 " + output));
        const long long many =
            peakkilobytes(in("--turns 50 --hawks1 0:99 --doves1 1:100 --runs 2 --threads 8 " + output));
        EXPECT_LT(many, one + 32 * 1024)
            << output.toStdString() << ": " << one << " KB for one point, " << many << " KB for ten thousand";
    }
}

// This model's path at a million turns keeps what its reader needs, the last
// turn: keeping every turn took 170 MB a point.
TEST_F(PeakMemory, ExpectedValuesDoNotGrowWithTurns) {
    for (const QString& output : {QString("--theory"), QString("--runs 1 --stats"),
                                  QString("--death -100:-70:10 --runs 1 --stats")}) {
        const long long few = peakkilobytes(in("--threads 4 --turns 1000 " + output));
        const long long many = peakkilobytes(in("--threads 4 --turns 1000000 " + output));
        EXPECT_LT(many, few + 32 * 1024)
            << output.toStdString() << ": " << few << " KB at 1000 turns, " << many << " KB at 1,000,000";
    }
}

// Statistics of pieces read back hold each point's counts only until its runs
// are read, and read the files in the batch's order whatever order they are
// given in: 100,000 points with the header piece last once took 2 GB, against
// 25 MB for the batch's own statistics.
TEST_F(PeakMemory, ReadingPiecesBackHoldsNoMoreThanTheBatch) {
    const QString sweep = in("--turns 50 --hawks1 0:99 --doves1 1:100 --reproduction 10:100:10 --threads 8");
    QString files;
    for (const int k : {2, 3, 4, 1}) {
        const QString piece = folder.filePath(QString("piece-%1.csv").arg(k));
        const auto o = tussle::programrun::runscript(
            "\"$PROGRAM\" " + sweep + QString(" --part %1/4").arg(k) + " --output '" + piece + "'");
        ASSERT_EQ(o.exitcode, 0) << o.err;
        files += " '" + piece + "'";
    }
    const long long batch = peakkilobytes(sweep + " --stats");
    const long long combined = peakkilobytes("--threads 8 --stats-from" + files);
    EXPECT_LT(combined, 2 * batch) << combined << " KB read back, " << batch << " KB for the batch";
}

}  // namespace
