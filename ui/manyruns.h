// The chart window's many runs: the settings of the run shown, repeated on
// worker threads while the window goes on, with their progress, a stop on
// demand and their numbers when done.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "experiment/chartdata.h"
#include "experiment/repeat.h"
#include "sim/settings.h"

namespace tussle::ui {

// The same runs come of both: every setting a run reads is the same.
bool samesettings(const SimulationSettings& a, const SimulationSettings& b);

class ManyRuns : public QObject {
    Q_OBJECT
public:
    explicit ManyRuns(QObject* parent);
    // Stops the runs and waits for their threads.
    ~ManyRuns() override;

    bool running() const { return worker_.joinable(); }
    // Starts the runs, unless some are running. The numbers come from
    // experiment::repeatruns, on every processor but one, which is left to
    // the window.
    void start(const SimulationSettings& settings, long long runs, std::uint64_t seed);
    // Stops the runs; `stopped` follows once their threads are idle.
    void cancel();
    // The settings of the runs going on or last made.
    const SimulationSettings& settings() const { return settings_; }
    // The threads the runs use.
    static int threads();

signals:
    // About ten times a second while the runs go on.
    void progressed(long long done, long long runs);
    // With what their chart draws beside them, worked out on the runs' thread.
    void finished(std::shared_ptr<const tussle::experiment::RepeatResult> result,
                  std::shared_ptr<const tussle::experiment::ChartReferences> references);
    void stopped();
    void failed(const QString& reason);

private:
    // In the window's thread, once the worker has ended.
    void ended();

    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<long long> done_{0};
    long long runs_ = 0;
    SimulationSettings settings_;
    QTimer poll_;
};

}  // namespace tussle::ui
