#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "batch/options.h"
#include "batch/progress.h"
#include "batch/progresstext.h"
#include "program.h"

namespace tussle::batch {

using namespace experiment;
namespace {

std::string written(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    return text;
}

TEST(Progress, DrawsOnlyWhenEnabledAndSlow) {
    struct Case {
        bool enabled;
        std::chrono::milliseconds delay;
        bool drawn;
    };
    const Case cases[] = {{false, std::chrono::milliseconds(0), false},
                          {true, std::chrono::hours(1), false},
                          {true, std::chrono::milliseconds(0), true}};
    for (const Case& c : cases) {
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        {
            ProgressBar bar(c.enabled, 200, file, c.delay);
            bar.update(50);
        }
        const std::string text = written(file);
        std::fclose(file);
        if (!c.drawn) {
            EXPECT_TRUE(text.empty()) << text;
            continue;
        }
        EXPECT_NE(text.find(" 25% 50/200 runs"), std::string::npos) << text;
        EXPECT_EQ(text.substr(text.size() - 4), "\r\033[K") << "the bar's line is cleared at the end";
    }
}

// Before other output goes to the same terminal the bar's line is cleared; the
// next update draws it again, without waiting out the delay a second time.
TEST(Progress, ClearedForOtherOutputThenDrawnAgain) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        ProgressBar bar(true, 100, file, std::chrono::milliseconds(0), std::chrono::milliseconds(0));
        bar.clear();  // nothing drawn yet: nothing to clear
        bar.update(10);
        bar.clear();
        bar.update(20);
        bar.finish();
    }
    const std::string text = written(file);
    std::fclose(file);
    const std::string cleared = "\r\033[K";
    const auto first = text.find(" 10% 10/100 runs");
    const auto gap = text.find(cleared);
    const auto second = text.find(" 20% 20/100 runs");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_LT(first, gap) << "nothing is cleared before the first bar";
    EXPECT_LT(gap, second);
    EXPECT_EQ(text.substr(text.size() - cleared.size()), cleared);
}

// However often it is told of progress, the bar is drawn about ten times a
// second at most.
TEST(Progress, RedrawsAtMostTenTimesASecond) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const auto start = std::chrono::steady_clock::now();
    {
        ProgressBar bar(true, 100000, file, std::chrono::milliseconds(0));
        for (long long done = 1; done <= 100000; ++done) bar.update(done);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const std::string text = written(file);
    std::fclose(file);
    std::size_t draws = 0;
    for (auto at = text.find("runs"); at != std::string::npos; at = text.find("runs", at + 1)) ++draws;
    EXPECT_GE(draws, 1u);
    EXPECT_LE(draws, 1 + static_cast<std::size_t>(elapsed / std::chrono::milliseconds(100))) << text.size();
}

TEST(ProgressText, CountsAndTimesReadAtAGlance) {
    const std::pair<long long, const char*> counts[] = {
        {0, "0"},
        {999, "999"},
        {12'345, "12,345"},
        {99'999, "99,999"},
        {100'000, "100k"},
        {123'456, "123k"},
        {1'239'999, "1.23M"},
        {12'345'678, "12.3M"},
        {999'999'999, "999M"},
        {4'200'000'000, "4.20G"},
        {8'000'000'000'000, "8.00T"},
    };
    for (const auto& [n, text] : counts) EXPECT_EQ(shortcount(n), text) << n;
    EXPECT_EQ(groupeddigits(8'000'000'000'000), "8,000,000,000,000");
    EXPECT_EQ(groupeddigits(100), "100");
    EXPECT_EQ(groupeddigits(1000), "1,000");

    constexpr double minute = 60, hour = 3600, day = 86400;
    const std::pair<double, const char*> times[] = {
        {0, "0 s"},
        {44.6, "45 s"},
        {125, "2 min 05 s"},
        {599.6, "10 min"},
        {12 * minute + 20, "12 min"},
        {59 * minute + 40, "1 h 00 min"},
        {2 * hour + 5 * minute, "2 h 05 min"},
        {day - 20, "1 day"},
        {3 * day + 4 * hour, "3 days 4 h"},
        {25 * day, "25 days"},
        {91 * day, "3 months"},
        {500 * day, "1.4 years"},
        {40 * 365.25 * day, "40 years"},
        {-1, "0 s"},
    };
    for (const auto& [seconds, text] : times) EXPECT_EQ(durationtext(seconds), text) << seconds;
}

// A clock the test moves by hand.
struct HandClock {
    ProgressTime now{};
    ProgressClock clock() {
        return [this] { return now; };
    }
    void pass(double seconds) {
        now += std::chrono::duration_cast<ProgressTime::duration>(std::chrono::duration<double>(seconds));
    }
};

// The time left is the pace since the first runs ended, so that the start-up
// does not count; until then, the pace since the start.
TEST(Progress, TimeLeftAtThePaceSinceTheFirstRuns) {
    HandClock hand;
    ProgressEstimate estimate(1000, hand.clock());
    EXPECT_FALSE(estimate.read(0).left);
    hand.pass(0.2);
    EXPECT_FALSE(estimate.read(50).left) << "too soon to judge";
    hand.pass(0.8);
    const auto early = estimate.read(100);  // 1 s in, 10% done
    ASSERT_TRUE(early.left);
    EXPECT_NEAR(*early.left, 0.8 * 900 / 50, 1e-9) << "50 runs in the 0.8 s since the first";
    hand.pass(4);
    const auto later = estimate.read(300);
    EXPECT_NEAR(later.elapsed, 5, 1e-9);
    ASSERT_TRUE(later.left);
    EXPECT_NEAR(*later.left, 4.8 * 700 / 250, 1e-9);
    EXPECT_EQ(estimate.read(1000).left, 0.0);
}

TEST(Progress, TimeLeftWeighsTheRunsByTheirWork) {
    HandClock hand;
    // The first half of the runs holds a tenth of the work.
    ProgressEstimate estimate(1000, hand.clock(), [](long long done) {
        return done <= 500 ? done * 0.1 / 500 : 0.1 + (done - 500) * 0.9 / 500;
    });
    estimate.read(1);
    hand.pass(10);
    const auto reading = estimate.read(500);
    ASSERT_TRUE(reading.left);
    EXPECT_NEAR(*reading.left, 10 * 0.9 / (0.1 - 0.0002), 1e-6);
}

// The turns before a run, worked out from the sweep's shape, are the sum of
// every earlier run's turns, wherever the turns are swept.
TEST(Progress, SweepWorkCountsTheTurnsOfTheRunsBefore) {
    const Axis turns{Field::Turns, {3000, 50, 1000}, "3000,50,1000"};
    const Axis death{Field::Death, {-100, -50}, "-100,-50"};
    const Axis hawks{Field::Hawks1, {10, 20, 30, 40}, "10:40:10"};
    const std::vector<std::vector<Axis>> shapes{
        {}, {death}, {turns}, {turns, death, hawks}, {death, turns, hawks}, {death, hawks, turns}};
    for (const std::vector<Axis>& axes : shapes) {
        Sweep sweep;
        sweep.base.turns = 200;
        sweep.axes = axes;
        for (const Axis& a : axes) setfield(sweep.base, a.field, a.values.front());
        const long long runs = 3;
        const SweepWork work(sweep, runs);
        long long sum = 0;
        for (long long run = 0; run <= sweep.points() * runs; ++run) {
            ASSERT_EQ(work.turnsbefore(run), sum) << "run " << run << " of " << axes.size() << " axes";
            if (run < sweep.points() * runs) sum += sweep.at(run / runs).turns;
        }
    }
}

// A plain line every interval, never more often however often it is told,
// and one line at the end; no carriage return, for a log.
TEST(Progress, LogWritesALineEveryIntervalAndOneAtTheEnd) {
    HandClock hand;
    std::ostringstream out;
    ProgressLog log(true, ProgressEstimate(8'000'000'000'000, hand.clock()), out, std::chrono::seconds(10));
    log.update(0);
    for (int tick = 1; tick <= 250; ++tick) {  // 25 s in steps of 0.1 s
        hand.pass(0.1);
        log.update(tick * 1'000'000LL);
    }
    hand.pass(40);  // a late tick brings one line, not four
    log.update(400'000'000);
    hand.pass(4);  // the next line is due 70 s in, not 75
    log.update(410'000'000);
    const std::string lines = out.str();
    std::vector<std::string> each;
    for (std::istringstream in(lines); std::getline(in, each.emplace_back());) {
    }
    each.pop_back();
    ASSERT_EQ(each.size(), 3u) << lines;
    EXPECT_EQ(
        each[0].rfind("tussle-batch: 100,000,000 of 8,000,000,000,000 runs (0.00%), 10 s elapsed, about ", 0),
        0u)
        << each[0];
    EXPECT_NE(each[1].find(" 200,000,000 of "), std::string::npos) << each[1];
    EXPECT_NE(each[1].find(" 20 s elapsed, about "), std::string::npos) << each[1];
    // 399,000,000 runs in the 64.9 s since the first million: 15 days for the rest.
    EXPECT_EQ(
        each[2],
        "tussle-batch: 400,000,000 of 8,000,000,000,000 runs (0.00%), 1 min 05 s elapsed, about 15 days "
        "left");
    EXPECT_EQ(lines.find('\r'), std::string::npos);

    std::ostringstream end;
    HandClock quick;
    ProgressLog short_(true, ProgressEstimate(2000, quick.clock()), end);
    quick.pass(3);
    short_.update(1000);
    short_.finish(2000);
    EXPECT_EQ(end.str(), "tussle-batch: all 2,000 runs done in 3 s\n");
    std::ostringstream none;
    ProgressLog off(false, ProgressEstimate(2000, quick.clock()), none);
    quick.pass(30);
    off.update(1000);
    off.finish(2000);
    EXPECT_TRUE(none.str().empty());
}

TEST(Progress, LogSaysWhenTheTimeLeftIsNotYetKnown) {
    ProgressEstimate::Reading reading;
    reading.done = 0;
    reading.total = 3;
    reading.elapsed = 10;
    EXPECT_EQ(logline(reading), "tussle-batch: 0 of 3 runs (0.00%), 10 s elapsed, time left not yet known\n");
    reading.done = 2;
    reading.left = 7260;
    EXPECT_EQ(logline(reading), "tussle-batch: 2 of 3 runs (66.66%), 10 s elapsed, about 2 h 01 min left\n");
}

// The bar's line leaves the terminal's last column free, so that it never
// wraps: the bar narrows, then goes, then the time left goes.
TEST(Progress, BarFitsTheTerminal) {
    ProgressEstimate::Reading reading;
    reading.done = 960'000'000'000;
    reading.total = 8'000'000'000'000;
    reading.left = 2 * 3600 + 5 * 60;
    EXPECT_EQ(barline(reading, 80),
              "[####" + std::string(35, '.') + "]  12% 960G/8.00T runs, 2 h 05 min left");
    for (const int columns : {120, 80, 60, 45, 30, 21}) {
        const std::string line = barline(reading, columns);
        EXPECT_LT(static_cast<int>(line.size()), columns) << line;
        EXPECT_NE(line.find(" 12% 960G/8.00T runs"), std::string::npos) << line;
    }
    EXPECT_EQ(barline(reading, 30), " 12% 960G/8.00T runs");
    EXPECT_EQ(barline(reading, 40), " 12% 960G/8.00T runs, 2 h 05 min left");
}

TEST(Progress, ManyRunsNoticeGivesTheCountAndWhatItMayTake) {
    Pace pace;
    pace.runs = 131'072;
    pace.points = 16;
    pace.seconds = 0.3;
    pace.share = 0.3 / (91 * 86400.0);
    pace.threads = 16;
    EXPECT_EQ(
        manyrunsnotice(8'000'000'000'000, pace, true),
        "tussle-batch: 8,000,000,000,000 runs; about 3 months on 16 threads, judged from 131,072 runs at "
        "16 points\n");
    EXPECT_EQ(manyrunsnotice(1'000'000'001, std::nullopt, false),
              "tussle-batch: 1,000,000,001 runs; --progress reports on them every 10 seconds\n");
}

// Started as a user starts it, with standard error not a terminal: the notice
// of a batch over 10^9 runs comes before its first run; a piece of it that
// holds fewer runs starts without one. The output's header shows that the
// batch has started.
TEST(Progress, ProgramNamesTheRunsOfALargeBatchBeforeItsFirstRun) {
    const struct {
        const char* part;
        bool notice;
    } cases[] = {{"1/4", true}, {"1/5", false}};
    for (const auto& c : cases) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);  // in the order written
        process.start(QStringLiteral(TUSSLE_BATCH_PROGRAM),
                      {"--runs", "10000000", "--death", "-200:0:10", "--reproduction", "10:200:10", "--seed",
                       "1", "--part", c.part, "--threads", "2"});
        std::string text;
        while (text.find("\nrun,seed,") == std::string::npos && text.rfind("run,seed,", 0) != 0 &&
               process.waitForReadyRead(60000))
            text += process.readAll().toStdString();
        process.kill();
        process.waitForFinished();
        const auto header = text.find("# tussle-batch ");
        ASSERT_NE(header, std::string::npos) << text;
        const std::string before = text.substr(0, header);
        if (c.notice) {
            EXPECT_EQ(before.rfind("tussle-batch: 1,050,000,000 runs; about ", 0), 0u) << before;
            EXPECT_NE(before.find(" on 2 threads, judged from "), std::string::npos) << before;
            EXPECT_NE(before.find("; --progress reports on them every 10 seconds\n"), std::string::npos)
                << before;
        } else {
            EXPECT_EQ(before, "") << c.part;
        }
    }
}

TEST(Progress, ProgramWritesLogLinesWhereNoTerminalIs) {
    const programrun::Outcome done = programrun::runprogram({"--runs", "20", "--seed", "1", "--progress"});
    EXPECT_EQ(done.exitcode, 0);
    EXPECT_EQ(done.err.rfind("tussle-batch: all 20 runs done in ", 0), 0u) << done.err;
    EXPECT_TRUE(programrun::oneline(done.err)) << done.err;
    EXPECT_EQ(done.err.find('\r'), std::string::npos);
    for (const QStringList& args : {QStringList{"--replay", "5", "--progress"},
                                    QStringList{"--stats-from", "runs.csv", "--progress"}}) {
        const programrun::Outcome refused = programrun::runprogram(args);
        EXPECT_EQ(refused.exitcode, 2) << args.join(' ').toStdString();
        EXPECT_NE(refused.err.find("--progress: not allowed with "), std::string::npos) << refused.err;
    }
}

}  // namespace
}  // namespace tussle::batch
