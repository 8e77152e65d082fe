// A progress bar on standard error, for batches that take over a second.
#pragma once

#include <chrono>
#include <cstdio>

namespace tussle::batch {

class ProgressBar {
public:
    // Draws nothing unless enabled (standard error is a terminal), and only
    // once the batch has taken longer than the delay; then at most once an
    // interval, however often it is updated.
    ProgressBar(bool enabled, long long total, std::FILE* out = stderr,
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
    using Clock = std::chrono::steady_clock;

    bool enabled_;
    bool shown_ = false;
    long long total_;
    std::FILE* out_;
    std::chrono::milliseconds delay_;
    std::chrono::milliseconds interval_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point drawn_{};  // when the bar was last drawn
    bool everdrawn_ = false;
};

// Whether standard error, or standard output, is a terminal.
bool stderristerminal();
bool stdoutisterminal();

}  // namespace tussle::batch
