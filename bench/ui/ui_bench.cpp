// What a press of Start costs on the largest run, beside the engine's run at
// the same settings: the difference is the price of filling the grid and the
// summary panel.
#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTableView>

#include <stdexcept>
#include <string>

#include "sim/run.h"
#include "ui/frmtussle.h"
#include "windowsettings.h"

using windowsettings::control;
using windowsettings::setlargestrun;

namespace {

constexpr int turns = 3000;

tussle::SimulationSettings largestrun() {
    tussle::SimulationSettings s;
    s.initialcount = {{{50, 50, 50, 50}, {50, 50, 50, 50}}};
    s.turns = turns;
    s.mode = tussle::PopulationMode::TwoPopulations;
    s.bullyon = s.retaliatoron = true;
    s.mutationrate = 1.0;
    return s;
}

bool samesettings(const tussle::SimulationSettings& a, const tussle::SimulationSettings& b) {
    return a.initialcount == b.initialcount && a.turns == b.turns &&
           a.reproductionthreshold == b.reproductionthreshold && a.deaththreshold == b.deaththreshold &&
           a.mutationrate == b.mutationrate && a.mode == b.mode && a.bullyon == b.bullyon &&
           a.retaliatoron == b.retaliatoron;
}

// Guards the figures: the window must run what the engine's benchmark runs,
// and fill the grid with it.
bool filledforlargestrun(frmtussle& window, benchmark::State& state) {
    if (!samesettings(window.readsettings(), largestrun())) {
        state.SkipWithError("the controls do not hold the settings of the engine's run");
        return false;
    }
    const QAbstractItemModel* grid = control<QTableView>(window, "grdresults").model();
    const auto cell = [grid](int row, int column) { return grid->data(grid->index(row, column)).toString(); };
    if (grid->rowCount() != turns || cell(0, 0) != "1" || cell(turns - 1, 0) != QString::number(turns) ||
        cell(turns - 1, 7).isEmpty() || cell(turns - 1, 8).isEmpty() || cell(turns - 1, 10).isEmpty()) {
        state.SkipWithError("the grid does not hold a 3000-turn two-population run");
        return false;
    }
    return true;
}

void BM_cmdstart_Click(benchmark::State& state) {
    frmtussle window;
    setlargestrun(window);
    window.cmdstart_Click();
    if (!filledforlargestrun(window, state)) return;
    for (auto _ : state) window.cmdstart_Click();
}
BENCHMARK(BM_cmdstart_Click)->Unit(benchmark::kMillisecond);

// The same with the window on screen, until the new results are painted.
void BM_cmdstart_Click_painted(benchmark::State& state) {
    frmtussle window;
    setlargestrun(window);
    window.show();
    QApplication::processEvents();
    window.cmdstart_Click();
    QApplication::processEvents();
    if (!filledforlargestrun(window, state)) return;
    for (auto _ : state) {
        window.cmdstart_Click();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_cmdstart_Click_painted)->Unit(benchmark::kMillisecond);

void BM_runsimulation(benchmark::State& state) {
    const tussle::SimulationSettings settings = largestrun();
    for (auto _ : state) benchmark::DoNotOptimize(tussle::runsimulation(settings));
}
BENCHMARK(BM_runsimulation)->Unit(benchmark::kMillisecond);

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
