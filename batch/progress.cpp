/*
 * Turns the number of finished runs into a share of the work, an estimate of the time left, and
 * text for people to read. ProgressBar redraws one terminal line, while ProgressLog writes
 * separate lines at intervals; both pass the count to ProgressEstimate::read and format the
 * Reading it returns. Elapsed time counts from construction of the estimate, so it has to be made
 * when the work starts. SweepWork converts a run number into turns, since points with different
 * turns are unequal amounts of work.
 */
#include "batch/progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "batch/interrupt.h"
#include "batch/progresstext.h"

namespace tussle::batch {

using namespace experiment;

namespace {

double seconds(ProgressTime::duration d) { return std::chrono::duration<double>(d).count(); }

// Hundredths of a percent, cut, so that 100% means every run is done.
std::string percenttext(long long done, long long total) {
    const long long hundredths = total > 0 ? done * 10000 / total : 10000;
    std::string fraction = std::to_string(hundredths % 100);
    // Pads to two digits: 1 of 2000 gives 5 hundredths, which must read 0.05% and not 0.5%.
    if (fraction.size() < 2) fraction.insert(0, "0");
    return std::to_string(hundredths / 100) + "." + fraction + "%";
}

// The columns of the terminal the bar is drawn on; 80 where it does not say.
int terminalcolumns(std::FILE* out) {
    // Asked anew for each drawing, so the bar follows a resized window.
    winsize size{};
    if (ioctl(fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

}  // namespace

SweepWork::SweepWork(const Sweep& sweep, long long runs) : sweep_(sweep), runs_(runs) {
    for (std::size_t i = 0; i < sweep.axes.size(); ++i) {
        if (sweep.axes[i].field == Field::Turns) turnsaxis_ = static_cast<int>(i);
    }
}

// Runs are numbered point by point, runs_ to each. With runs_ 10, run 25 has points 0 and 1
// complete and 5 runs of point 2. When run is the total, within is 0 and turnsat is not asked for
// a point past the end.
long long SweepWork::turnsbefore(long long run) const {
    const long long point = run / runs_, within = run % runs_;
    return runs_ * pointturnsbefore(point) + (within > 0 ? within * turnsat(point) : 0);
}

int SweepWork::turnsat(long long point) const { return sweep_.at(point).turns; }

// The points before `point` are, axis by axis from the slowest, the blocks of
// points whose value on that axis comes before the point's while the slower
// axes hold the point's values; each block's turns follow from where the
// turns' axis lies. `point` may be the number of points: every point then.
long long SweepWork::pointturnsbefore(long long point) const {
    const std::vector<Axis>& axes = sweep_.axes;
    const std::size_t k = axes.size();
    if (k == 0) return point * sweep_.base.turns;
    std::vector<long long> stride(k, 1);
    // The last axis varies fastest. Axes of 2, 3 and 4 values get strides 12, 4 and 1.
    for (std::size_t j = k - 1; j-- > 0;)
        stride[j] = stride[j + 1] * static_cast<long long>(axes[j + 1].values.size());
    // Splits the point into one index per axis: with strides 12, 4 and 1, point 17 becomes 1, 1,
    // 1. The number of points itself gives the slowest axis an index one past its end and zeros
    // elsewhere.
    std::vector<long long> digit(k);
    long long rest = point;
    for (std::size_t j = 0; j < k; ++j) {
        digit[j] = rest / stride[j];
        rest %= stride[j];
    }
    const auto t = static_cast<std::size_t>(turnsaxis_);
    long long everyturns = 0;
    if (turnsaxis_ >= 0) {
        for (const int v : axes[t].values) everyturns += v;
    }
    long long sum = 0;
    for (std::size_t j = 0; j < k; ++j) {
        // Besides adding nothing, a zero index must not reach the lookup of digit[t] below: for
        // the point past the end, digit[0] is no valid index.
        if (digit[j] == 0) continue;
        // For example, turns of 10 and 20 on the slow axis and three values on the fast one: point
        // 4 has indexes 1, 1. The slow axis adds 3 * 10, the fast one 1 * 20, and 50 is the turns
        // of points 0 to 3.
        if (turnsaxis_ < 0) {
            sum += digit[j] * stride[j] * sweep_.base.turns;
        } else if (j == t) {
            for (long long d = 0; d < digit[j]; ++d)
                sum += stride[j] * axes[t].values[static_cast<std::size_t>(d)];
        } else if (t < j) {
            sum += digit[j] * stride[j] * axes[t].values[static_cast<std::size_t>(digit[t])];
        } else {
            // Each block holds every turns value equally often.
            sum += digit[j] * (stride[j] / static_cast<long long>(axes[t].values.size())) * everyturns;
        }
    }
    return sum;
}

// An empty clock means the steady clock, and an empty share means that runs count equally. start_
// is read through clock_, so clock_ must be declared before it.
ProgressEstimate::ProgressEstimate(long long total, ProgressClock clock,
                                   std::function<double(long long)> share)
    : total_(total),
      clock_(clock ? std::move(clock) : ProgressClock([] { return std::chrono::steady_clock::now(); })),
      share_(std::move(share)),
      start_(clock_()) {}

ProgressEstimate::Reading ProgressEstimate::read(long long done) {
    const ProgressTime now = clock_();
    Reading r;
    r.done = done;
    r.total = total_;
    r.elapsed = seconds(now - start_);
    // This also catches a total of 0, which the division below could not take.
    if (done >= total_) {
        r.left = 0;
        return r;
    }
    const double share = share_ ? share_(done) : static_cast<double>(done) / static_cast<double>(total_);
    // The first reading with a finished run becomes the base for the pace, which keeps the
    // start-up out of it.
    if (done > 0 && !first_) first_.emplace(now, share);
    // Half a second of runs is enough to judge their pace by.
    constexpr double judged = 0.5;
    const double since = first_ ? seconds(now - first_->first) : 0;
    const double gained = first_ ? share - first_->second : 0;
    if (since >= judged && gained > 0) {
        // If the share went from 0.1 to 0.3 in 4 seconds, the remaining 0.7 takes 4 * 0.7 / 0.2 =
        // 14 seconds.
        r.left = since * (1 - share) / gained;
    } else if (share > 0 && r.elapsed >= judged) {
        r.left = r.elapsed * (1 - share) / share;  // the start-up counts, until runs have ended since
    }
    // Keeps a share above 1 from giving a negative time. Until there is enough to judge by, left
    // stays empty.
    if (r.left) r.left = std::max(0.0, *r.left);
    return r;
}

ProgressBar::ProgressBar(bool enabled, long long total, std::FILE* out, std::chrono::milliseconds delay,
                         std::chrono::milliseconds interval)
    : ProgressBar(enabled, ProgressEstimate(total), out, delay, interval) {}

ProgressBar::ProgressBar(bool enabled, ProgressEstimate estimate, std::FILE* out,
                         std::chrono::milliseconds delay, std::chrono::milliseconds interval)
    : enabled_(enabled),
      estimate_(std::move(estimate)),
      out_(out),
      delay_(delay),
      interval_(interval),
      start_(estimate_.now()) {}

ProgressBar::~ProgressBar() { clear(); }

// The estimate is read before the delay and interval checks, so that it notes the first finished
// run even when nothing is drawn. The delay applies only until the first drawing; after clear()
// the bar may return as soon as the interval has passed.
void ProgressBar::update(long long done) {
    if (!enabled_ || estimate_.total() <= 0) return;
    const ProgressEstimate::Reading reading = estimate_.read(done);
    const ProgressTime now = estimate_.now();
    if (!everdrawn_ && now - start_ < delay_) return;
    // A terminal redrawn more often only costs the batch time.
    if (everdrawn_ && now - drawn_ < interval_) return;
    // The rest of the line is cleared: a shorter line leaves nothing behind.
    const std::string line = "\r" + barline(reading, terminalcolumns(out_)) + "\033[K";
    // Lives to the end of the function, so it spans both the output and the call to setopenline.
    const LineDrawing drawing;
    if (!drawing.allowed()) return;
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fflush(out_);
    shown_ = everdrawn_ = true;
    drawn_ = now;
    setopenline(fileno(out_));
}

// Does nothing unless a bar is showing, so repeated calls, the destructor's included, print
// nothing more.
void ProgressBar::clear() {
    if (!shown_) return;
    setopenline(-1);
    std::fprintf(out_, "\r\033[K");
    std::fflush(out_);
    shown_ = false;
}

std::string barline(const ProgressEstimate::Reading& reading, int columns) {
    const long long done = std::min(reading.done, reading.total);
    char percent[8];
    std::snprintf(percent, sizeof percent, "%3lld%%", reading.total > 0 ? done * 100 / reading.total : 100);
    const std::string runs =
        std::string(percent) + " " + shortcount(done) + "/" + shortcount(reading.total) + " runs";
    std::string text = runs;
    if (reading.left) text += ", " + durationtext(*reading.left) + " left";
    // The last column stays free: a line that fills it wraps on some terminals.
    if (static_cast<int>(text.size()) >= columns) text = runs;
    constexpr int widest = 40, narrowest = 10;
    // Takes off the free last column and 3 for the brackets and the space. With 60 columns and 30
    // characters of text the bar gets 26; below 10 only the text is shown.
    const int width = std::min(widest, columns - 1 - static_cast<int>(text.size()) - 3);
    if (width < narrowest) return text;
    const long long filled = reading.total > 0 ? done * width / reading.total : width;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(static_cast<std::size_t>(width), '.');
    return "[" + bar + "] " + text;
}

ProgressLog::ProgressLog(bool enabled, ProgressEstimate estimate, std::ostream& out,
                         std::chrono::milliseconds interval)
    : enabled_(enabled), estimate_(std::move(estimate)), out_(out), interval_(interval) {
    // The first line is due one full interval after construction.
    next_ = estimate_.now() + interval_;
}

void ProgressLog::update(long long done) {
    if (!enabled_) return;
    const ProgressEstimate::Reading reading = estimate_.read(done);
    const ProgressTime now = estimate_.now();
    if (now < next_) return;
    // Lines keep to the original schedule: with a 10 second interval, one written at 34 seconds is
    // followed by one due at 40. The interval must be above zero for the loop below to end.
    write(logline(reading));
    // A late line does not bring the next one closer.
    while (next_ <= now) next_ += interval_;
}

// Writes whatever the interval says. A batch that stopped early gets an ordinary progress line
// instead of the closing one.
void ProgressLog::finish(long long done) {
    if (!enabled_) return;
    const ProgressEstimate::Reading reading = estimate_.read(done);
    if (done < reading.total) {
        write(logline(reading));
        return;
    }
    write("tussle-batch: all " + groupeddigits(reading.total) + " runs done in " +
          durationtext(reading.elapsed) + "\n");
}

void ProgressLog::write(const std::string& line) {
    // Whole lines only, even when a signal ends the program meanwhile.
    const LineDrawing drawing;
    if (!drawing.allowed()) return;
    out_ << line << std::flush;
}

std::string logline(const ProgressEstimate::Reading& reading) {
    const long long done = std::min(reading.done, reading.total);
    std::string line = "tussle-batch: " + groupeddigits(done) + " of " + groupeddigits(reading.total) +
                       " runs (" + percenttext(done, reading.total) + "), " + durationtext(reading.elapsed) +
                       " elapsed, ";
    line += reading.left ? "about " + durationtext(*reading.left) + " left" : "time left not yet known";
    return line + "\n";
}

std::string manyrunsnotice(long long runs, const std::optional<Pace>& pace, bool followed) {
    std::string line = "tussle-batch: " + groupeddigits(runs) + " runs";
    // The whole time is the measured time over the share it covered: 3 seconds for 0.01 of the
    // work gives 300. Without a usable pace the notice gives just the number of runs.
    if (pace && pace->share > 0 && pace->runs > 0) {
        line += "; about " + durationtext(pace->seconds / pace->share) + " on " +
                std::to_string(pace->threads) + (pace->threads == 1 ? " thread" : " threads") +
                ", judged from " + groupeddigits(pace->runs) + " runs at " + groupeddigits(pace->points) +
                (pace->points == 1 ? " point" : " points");
    }
    if (!followed) line += "; --progress reports on them every 10 seconds";
    return line + "\n";
}

bool stderristerminal() { return isatty(STDERR_FILENO) == 1; }
bool stdoutisterminal() { return isatty(STDOUT_FILENO) == 1; }

}  // namespace tussle::batch
