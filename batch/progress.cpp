#include "batch/progress.h"

#include <unistd.h>

#include <string>

namespace tussle::batch {

ProgressBar::ProgressBar(bool enabled, long long total, std::FILE* out, std::chrono::milliseconds delay)
    : enabled_(enabled), total_(total), out_(out), delay_(delay) {}

ProgressBar::~ProgressBar() { clear(); }

void ProgressBar::update(long long done) {
    if (!enabled_ || total_ <= 0) return;
    if (!shown_ && std::chrono::steady_clock::now() - start_ < delay_) return;
    shown_ = true;
    constexpr int width = 40;
    const long long filled = done * width / total_;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(width, '.');
    std::fprintf(out_, "\r[%s] %3lld%% %lld/%lld runs", bar.c_str(), done * 100 / total_, done, total_);
    std::fflush(out_);
}

void ProgressBar::clear() {
    if (!shown_) return;
    std::fprintf(out_, "\r\033[K");
    std::fflush(out_);
    shown_ = false;
}

bool stderristerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace tussle::batch
