// How the window answers while the chart window makes many runs: a timer
// probe due every 5 ms measures how late the event loop handles it, while
// 10,000 runs of 3000 turns (two populations, every strategy, mutation 1%)
// go on. The largest lateness is the longest any event waits; it must stay
// under 50 ms. The drawing of the runs' chart, once they are done, is timed
// on its own.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/frmchart.h"
#include "ui/frmtussle.h"
#include "ui/manyruns.h"
#include "windowsettings.h"

using windowsettings::control;
using windowsettings::setlargestrun;

namespace {

// The lateness of each probe, in milliseconds, split at the moment the runs end.
struct Lateness {
    std::vector<double> during;
    double drawing = 0;  // the wait of the first probe after the runs ended
};

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

void BM_repeat_latency(benchmark::State& state) {
    constexpr int interval = 5;
    const int runs = static_cast<int>(state.range(0));
    frmtussle window;
    setlargestrun(window);
    window.show();
    window.cmdstart_Click();
    window.findChild<QAction*>(QStringLiteral("mnuchart"))->trigger();
    auto* chart = window.findChild<frmchart*>(QStringLiteral("frmchart"));
    QApplication::processEvents();
    for (auto _ : state) {
        control<QSpinBox>(*chart, "spnruns").setValue(runs);
        control<QLineEdit>(*chart, "txtseed").setText(QStringLiteral("2026"));
        Lateness lateness;
        QElapsedTimer clock;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(interval);
        qint64 last = 0;
        bool ended = false;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            const double late = static_cast<double>(now - last) / 1e6 - interval;
            last = now;
            if (!ended) {
                lateness.during.push_back(std::max(0.0, late));
            } else {
                lateness.drawing = std::max(0.0, late);
                probe.stop();
            }
        });
        // The chart of the runs is drawn in the same handler that hears they ended.
        QObject::connect(
            chart->findChild<tussle::ui::ManyRuns*>(), &tussle::ui::ManyRuns::finished, &probe,
            [&] { ended = true; }, Qt::DirectConnection);
        clock.start();
        probe.start();
        control<QPushButton>(*chart, "cmdrepeat").click();
        while (probe.isActive()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double took = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        if (!chart->repeated() || chart->repeated()->runs != runs) {
            state.SkipWithError("the runs did not end with their numbers");
            return;
        }
        state.SetIterationTime(took);
        state.counters["late_max_ms"] = quantile(lateness.during, 1.0);
        state.counters["late_p99_ms"] = quantile(lateness.during, 0.99);
        state.counters["late_p50_ms"] = quantile(lateness.during, 0.5);
        state.counters["probes"] = static_cast<double>(lateness.during.size());
        state.counters["draw_ms"] = lateness.drawing;
    }
    state.counters["threads"] = tussle::ui::ManyRuns::threads();
}
BENCHMARK(BM_repeat_latency)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The same probe with nothing going on, for how late the machine itself makes it.
void BM_idle_latency(benchmark::State& state) {
    constexpr int interval = 5;
    for (auto _ : state) {
        std::vector<double> lateness;
        QElapsedTimer clock;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(interval);
        qint64 last = 0;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            lateness.push_back(std::max(0.0, static_cast<double>(now - last) / 1e6 - interval));
            last = now;
            if (now > 2'000'000'000) probe.stop();
        });
        clock.start();
        probe.start();
        while (probe.isActive()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        state.counters["late_max_ms"] = quantile(lateness, 1.0);
        state.counters["late_p99_ms"] = quantile(lateness, 0.99);
    }
}
BENCHMARK(BM_idle_latency)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    // Needs no display.
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    char* qtargv[] = {argv[0], platform, offscreen, nullptr};
    int qtargc = 3;
    QApplication app(qtargc, qtargv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
