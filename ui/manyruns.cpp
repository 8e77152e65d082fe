#include "ui/manyruns.h"

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <exception>

#include "experiment/command.h"
#include "experiment/pool.h"
#include "ui/runcharts.h"

namespace tussle::ui {

namespace {

// The runs give way to the window: the calling thread, and the pool's threads
// it starts, which take its priority, run ten steps nicer. On Linux the nice
// value is each thread's own.
void giveway() {
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, 0);
    if (errno == 0) setpriority(PRIO_PROCESS, 0, std::min(19, now + 10));
}

}  // namespace

bool samesettings(const SimulationSettings& a, const SimulationSettings& b) {
    return experiment::commandwords(a) == experiment::commandwords(b);
}

ManyRuns::ManyRuns(QObject* parent) : QObject(parent) {
    poll_.setInterval(100);
    connect(&poll_, &QTimer::timeout, this, [this] { emit progressed(done_.load(), runs_); });
}

ManyRuns::~ManyRuns() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

int ManyRuns::threads() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1); }

void ManyRuns::start(const SimulationSettings& settings, long long runs, std::uint64_t seed) {
    if (running()) return;
    stop_ = false;
    done_ = 0;
    runs_ = runs;
    settings_ = settings;
    poll_.start();
    worker_ = std::thread([this, settings, runs, seed] {
        std::shared_ptr<const experiment::RepeatResult> result;
        std::shared_ptr<const experiment::ChartReferences> references;
        QString reason;
        bool halted = false;
        giveway();
        try {
            // The pool's threads end before the window hears of the result.
            experiment::WorkerPool pool(threads());
            result = std::make_shared<const experiment::RepeatResult>(experiment::repeatruns(
                settings, runs, seed, pool, [this](long long done) { done_ = done; }, stop_));
            references = std::make_shared<const experiment::ChartReferences>(repeatreferences(*result));
        } catch (const experiment::RepeatStopped&) {
            halted = true;
        } catch (const std::exception& e) {
            reason = QString::fromStdString(e.what());
        }
        // Queued to the window's thread; dropped if this object goes first,
        // which joins this thread before it goes.
        QMetaObject::invokeMethod(
            this,
            [this, result, references, reason, halted] {
                ended();
                if (result) {
                    emit progressed(result->runs, result->runs);
                    emit finished(result, references);
                } else if (halted) {
                    emit stopped();
                } else {
                    emit failed(reason);
                }
            },
            Qt::QueuedConnection);
    });
}

void ManyRuns::cancel() { stop_ = true; }

void ManyRuns::ended() {
    poll_.stop();
    if (worker_.joinable()) worker_.join();
}

}  // namespace tussle::ui
