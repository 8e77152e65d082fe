#include "batch/progress.h"

#include <unistd.h>

#include <string>

#include "batch/interrupt.h"

namespace tussle::batch {

ProgressBar::ProgressBar(bool enabled, long long total, std::FILE* out, std::chrono::milliseconds delay,
                         std::chrono::milliseconds interval)
    : enabled_(enabled), total_(total), out_(out), delay_(delay), interval_(interval) {}

ProgressBar::~ProgressBar() { clear(); }

void ProgressBar::update(long long done) {
    if (!enabled_ || total_ <= 0) return;
    const auto now = Clock::now();
    if (!everdrawn_ && now - start_ < delay_) return;
    // A terminal redrawn more often only costs the batch time.
    if (everdrawn_ && now - drawn_ < interval_) return;
    constexpr int width = 40;
    const long long filled = done * width / total_;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(width, '.');
    const LineDrawing drawing;
    if (!drawing.allowed()) return;
    std::fprintf(out_, "\r[%s] %3lld%% %lld/%lld runs", bar.c_str(), done * 100 / total_, done, total_);
    std::fflush(out_);
    shown_ = everdrawn_ = true;
    drawn_ = now;
    setopenline(fileno(out_));
}

void ProgressBar::clear() {
    if (!shown_) return;
    setopenline(-1);
    std::fprintf(out_, "\r\033[K");
    std::fflush(out_);
    shown_ = false;
}

bool stderristerminal() { return isatty(STDERR_FILENO) == 1; }
bool stdoutisterminal() { return isatty(STDOUT_FILENO) == 1; }

}  // namespace tussle::batch
