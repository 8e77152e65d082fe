// How far a batch has come, for the person waiting on it: a bar on a
// terminal, a plain line every few seconds for a log, and a word before a
// batch that will take long.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "experiment/sweep.h"

namespace tussle::batch {

using ProgressTime = std::chrono::steady_clock::time_point;
// Where the time comes from; the tests move one by hand.
using ProgressClock = std::function<ProgressTime()>;

// A run's time grows with its turns, and other settings change it little:
// the part of a sweep's work done is the part of its turns played.
class SweepWork {
public:
    SweepWork(const experiment::Sweep& sweep, long long runs);
    // The turns of the batch's runs before run `run`, counted point by point.
    long long turnsbefore(long long run) const;

private:
    long long pointturnsbefore(long long point) const;
    int turnsat(long long point) const;

    experiment::Sweep sweep_;
    long long runs_;
    int turnsaxis_ = -1;  // the swept turns' axis, if any
};

// How far a batch's runs have come and how long the rest may take, at the
// pace since the first of them ended, so that the start-up does not count.
class ProgressEstimate {
public:
    struct Reading {
        long long done = 0;
        long long total = 0;
        double elapsed = 0;          // seconds since the start
        std::optional<double> left;  // seconds, once a few runs are done
    };

    // `share(done)` is the part of the work done once `done` runs are, from 0
    // to 1; without one, done / total.
    explicit ProgressEstimate(long long total, ProgressClock clock = {},
                              std::function<double(long long)> share = {});
    Reading read(long long done);
    ProgressTime now() const { return clock_(); }
    long long total() const { return total_; }

private:
    long long total_;
    ProgressClock clock_;
    std::function<double(long long)> share_;
    ProgressTime start_;
    std::optional<std::pair<ProgressTime, double>> first_;  // when runs were first seen done, and their share
};

class ProgressBar {
public:
    // Draws nothing unless enabled (standard error is a terminal), and only
    // once the batch has taken longer than the delay; then at most once an
    // interval, however often it is updated.
    ProgressBar(bool enabled, long long total, std::FILE* out = stderr,
                std::chrono::milliseconds delay = std::chrono::seconds(1),
                std::chrono::milliseconds interval = std::chrono::milliseconds(100));
    ProgressBar(bool enabled, ProgressEstimate estimate, std::FILE* out = stderr,
                std::chrono::milliseconds delay = std::chrono::seconds(1),
                std::chrono::milliseconds interval = std::chrono::milliseconds(100));
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void update(long long done);
    // Clears the bar's line, so that other output can start on a clean line;
    // the next update draws the bar again.
    void clear();
    void finish() { clear(); }

private:
    bool enabled_;
    bool shown_ = false;
    ProgressEstimate estimate_;
    std::FILE* out_;
    std::chrono::milliseconds delay_;
    std::chrono::milliseconds interval_;
    ProgressTime start_;
    ProgressTime drawn_{};  // when the bar was last drawn
    bool everdrawn_ = false;
};

// The bar's line, fitted to a terminal of `columns` columns: "[###...]  12%
// 1.23M/8.00T runs, 2 h 05 min left".
std::string barline(const ProgressEstimate::Reading& reading, int columns);

// For logs (Slurm, nohup): a plain line on standard error every interval,
// and one at the end.
class ProgressLog {
public:
    ProgressLog(bool enabled, ProgressEstimate estimate, std::ostream& out,
                std::chrono::milliseconds interval = std::chrono::seconds(10));
    void update(long long done);
    // The line that says the runs are done, and how long they took.
    void finish(long long done);

private:
    void write(const std::string& line);

    bool enabled_;
    ProgressEstimate estimate_;
    std::ostream& out_;
    std::chrono::milliseconds interval_;
    ProgressTime next_;
};

// "tussle-batch: 1,234,567 of 8,000,000,000,000 runs (0.01%), 10 s elapsed,
// about 3 months left"
std::string logline(const ProgressEstimate::Reading& reading);

// A batch of more runs than this says so before its first run.
inline constexpr long long manyruns = 1'000'000'000;

// How long some runs of a batch took, to judge the whole by.
struct Pace {
    long long runs = 0;    // timed
    long long points = 0;  // they were spread over
    double seconds = 0;    // they took
    double share = 0;      // of the batch's work
    int threads = 1;
};

// "tussle-batch: 8,000,000,000,000 runs; about 3 months on 16 threads,
// judged from 131,072 runs at 16 points of the sweep", and how to follow them
// where no bar shows.
std::string manyrunsnotice(long long runs, const std::optional<Pace>& pace, bool followed);

// Whether standard error, or standard output, is a terminal.
bool stderristerminal();
bool stdoutisterminal();

}  // namespace tussle::batch
