/*
 * Runs one setting through the batch runner as a plan of a single point, then turns what comes
 * back into statistics and a sentence. The runner hands its results to a sink, which counts each
 * run's final values and keeps the turn bands when the point is done. Once the runner returns,
 * repeatruns takes both out of the sink; repeattext only formats a finished result and runs
 * nothing.
 */
#include "experiment/repeat.h"

#include <charconv>

#include "experiment/runner.h"
#include "experiment/valuecounts.h"
#include "sim/inplay.h"

namespace tussle::experiment {

namespace {

// Counts each run's values as the runs come in, and keeps the point's bands.
class RepeatSink : public BatchSink {
public:
    void runs(std::span<const RunRecord> records, std::span<const std::string>) override {
        for (const RunRecord& r : records) {
            const RunValues values = runvalues(r.outcome);
            for (std::size_t i = 0; i < values.size(); ++i) {
                // A value that a run lacks is left out, not counted as zero, so a value's
                // statistics may rest on fewer runs than were made.
                if (values[i]) counts_[i].add(*values[i]);
            }
        }
    }
    void pointdone(long long, const TurnStats* turns) override {
        // Without turn statistics the bands stay empty.
        if (turns) bands_ = turns->bands();
    }

    ShareBands bands_;
    std::array<ValueCounts, valuecount> counts_;
};

std::string fixed4(double value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4).ptr;
    std::string text(buffer, end);
    // A tiny negative such as -0.00001 rounds to "-0.0000"; the sign is dropped.
    return text == "-0.0000" ? "0.0000" : text;
}

}  // namespace

RepeatResult repeatruns(const SimulationSettings& settings, long long runs, std::uint64_t seed,
                        WorkerPool& pool, const std::function<void(long long)>& progress,
                        const std::atomic<bool>& stop) {
    validatesettings(settings);
    BatchPlan plan;
    plan.sweep.base = settings;
    plan.runs = runs;
    plan.seed = seed;
    plan.threads = pool.threads();
    plan.turnshares = strategiesinplay(settings);
    plan.turnspread = false;  // the chart window draws bands, no deviation
    RepeatSink sink;
    // A stop is noticed at the next report of progress; the runner then drops
    // what waits and waits for what runs before the exception leaves it.
    runbatch(plan, pool, sink, [&](long long done) {
        if (stop.load()) throw RepeatStopped();
        if (progress) progress(done);
    });
    // Progress may not be reported again after the last runs, so a stop set that late is caught
    // here and no result is returned.
    if (stop.load()) throw RepeatStopped();
    RepeatResult result;
    result.settings = settings;
    result.runs = runs;
    result.seed = seed;
    result.bands = std::move(sink.bands_);
    for (std::size_t i = 0; i < valuecount; ++i) result.values[i] = describe(sink.counts_[i]);
    return result;
}

std::string repeattext(const RepeatResult& result) {
    std::string out = std::to_string(result.runs) + (result.runs == 1 ? " run" : " runs") + " from seed " +
                      std::to_string(result.seed) + ": mean final shares";
    if (result.settings.mode == PopulationMode::TwoPopulations) out += " over both populations";
    out += result.runs > 1 ? ", with their 95% confidence intervals:" : ":";
    bool first = true;
    for (Strategy s : strategiesinplay(result.settings)) {
        // The slot of a strategy is used directly as an index into the values, so the final shares
        // must stay first in the value order, in slot order.
        const Statistics& st = result.values[static_cast<std::size_t>(slot(s))];
        out += first ? " " : ", ";
        first = false;
        out += std::string(strategyname(s));
        if (!st.mean) {
            out += " none, since no run ends with members";
            continue;
        }
        out += " " + fixed4(*st.mean);
        if (st.ciLow && st.ciHigh) out += " (" + fixed4(*st.ciLow) + " to " + fixed4(*st.ciHigh) + ")";
    }
    return out + ".";
}

}  // namespace tussle::experiment
