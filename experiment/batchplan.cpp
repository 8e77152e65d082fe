#include "experiment/batchplan.h"

#include <chrono>

#include "experiment/pieces.h"
#include "sim/random.h"

namespace tussle::experiment {

std::uint64_t clockseed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return mix64(
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

BatchPlan batchplan(const BatchOptions& options, std::uint64_t seed) {
    BatchPlan plan;
    plan.sweep = options.sweep;
    plan.firstrun = options.firstrun;
    plan.runs = options.runs;
    plan.seed = seed;
    plan.threads = options.threads;
    const long long total = options.sweep.points() * options.runs;
    plan.from = piecestart(total, options.part - 1, options.parts);
    plan.to = piecestart(total, options.part, options.parts);
    if (options.output == OutputKind::Runs) plan.text = RunText::Lines;
    if (options.output == OutputKind::Table) plan.text = RunText::Tables;
    if (options.output == OutputKind::Long) plan.text = RunText::Long;
    const bool turncharts = !options.chart.empty() && options.sweep.axes.empty();
    if (options.output == OutputKind::PerTurn || turncharts) plan.turnshares = sweepstrategies(options.sweep);
    plan.every = options.every;
    // A chart of two populations draws each one's shares and their distance.
    plan.perpopulation =
        options.output == OutputKind::PerTurn || (turncharts && options.sweep.twopopulations());
    // The chart draws each one's alone: over both only for --per-turn.
    plan.pooled = options.output == OutputKind::PerTurn;
    // Statistics keep each point's counts of values until the point is done.
    if (options.output == OutputKind::Stats || !options.chart.empty()) plan.pointsheld = 256;
    return plan;
}

}  // namespace tussle::experiment
