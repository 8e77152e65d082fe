// A progress bar on standard error, for batches that take over a second.
#pragma once

#include <chrono>
#include <cstdio>

namespace tussle::batch {

class ProgressBar {
public:
    // Draws nothing unless enabled (standard error is a terminal), and only
    // once the batch has taken longer than the delay.
    ProgressBar(bool enabled, long long total, std::FILE* out = stderr,
                std::chrono::milliseconds delay = std::chrono::seconds(1));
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
    long long total_;
    std::FILE* out_;
    std::chrono::milliseconds delay_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Whether standard error is a terminal.
bool stderristerminal();

}  // namespace tussle::batch
