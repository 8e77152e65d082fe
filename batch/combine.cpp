/*
 * Rebuilds the statistics of a batch, and its chart if asked, from per-run files. combineprogram
 * first refuses what the header alone rules out, then streams each point's value counts into
 * Combined, which writes statistics lines to a held output and gathers the points of a sweep
 * chart. Meanwhile the worker pool computes the expected models of the points ahead. For a chart
 * of an unswept batch the runs are replayed by their seeds to regain the shares per turn. The
 * output is released after reading and replay have succeeded, and the chart is written last.
 */
#include "batch/combine.h"

#include <chrono>
#include <map>
#include <optional>

#include "batch/chartfiles.h"
#include "batch/mainoutput.h"
#include "experiment/chartdata.h"
#include "experiment/csv.h"
#include "experiment/extinction.h"
#include "experiment/optionread.h"
#include "experiment/pointmodel.h"
#include "experiment/pool.h"
#include "experiment/provenance.h"
#include "experiment/readback.h"
#include "experiment/runner.h"
#include "experiment/statistics.h"
#include "experiment/theory.h"
#include "sim/inplay.h"
#include "sim/modeltext.h"
#include "sim/random.h"

namespace tussle::batch {

using namespace experiment;

namespace {

// The statistics lines and the chart's points of each point handed on, the
// models of the points to come worked out meanwhile.
class Combined {
public:
    // Keeps references to the batch, the pool and the output, so all three must outlive this
    // object.
    Combined(const BatchHeader& batch, const BatchOptions& options, WorkerPool& pool, MainOutput& main)
        : batch_(batch), pool_(pool), main_(main) {
        const Sweep& sweep = batch.sweep;
        sweepchart_ = !options.chart.empty() && !sweep.axes.empty();
        if (sweepchart_) {
            chart_ =
                sweepchartframe(sweep, batch.runs, batch.firstrun, batch.seed, chosenmapvalue(options.map));
            // Must be set before the first call of model(), which copies needs_ into its task:
            // models queued earlier would lack the rest shares that the chart over one setting
            // asks for.
            if (sweep.axes.size() == 1 && !chart_.value) needs_.restshares = chart_.strategies;
        }
        // Fills the window of models in advance: with 2 threads the points 0 to 7 are queued, or
        // fewer in a smaller sweep.
        for (long long p = 0; p < lookahead() && p < sweep.points(); ++p) model(p);
    }

    void point(long long number, const PointValueCounts& counts) {
        const PointModel model = takemodel(number);
        // Slides the window by one: with 2 threads, point 3 queues the model of point 11, unless
        // the sweep ends before it.
        if (number + lookahead() < batch_.sweep.points()) this->model(number + lookahead());
        const std::string columns = settingcolumns(number, batch_.sweep.at(number), batch_.sweep.columns());
        std::string text;
        for (std::size_t i = 0; i < valuecount; ++i)
            appendstatsline(text, valuenames[i], describe(counts[i]), model.values[i], columns);
        // The counts of the extinction statistics follow the first valuecount entries in the same
        // array.
        appendextinctionstats(text, counts.data() + valuecount, columns);
        main_.put(text);
        if (sweepchart_) addsweeppoint(chart_, batch_.sweep, number, counts, &model);
    }

    const SweepChart& chart() const { return chart_; }

private:
    // Four models per thread, so that workers have points waiting while the files are read, yet a
    // long sweep does not hold all its models at once.
    long long lookahead() const { return 4LL * pool_.threads(); }

    void model(long long point) {
        const SimulationSettings settings = batch_.sweep.at(point);
        const ModelNeeds needs = needs_;
        // Settings and needs are captured by value, as the task runs on a worker after this call
        // has returned.
        models_[point] = pool_.compute([settings, needs] { return pointmodel(settings, needs); });
    }

    PointModel takemodel(long long point) {
        // A point outside the queued window is queued now, so the order in which points arrive
        // affects the speed and not the result.
        if (!models_.count(point)) model(point);
        // The future is copied before its entry is erased, so that models_ holds just the points
        // still to come.
        const std::shared_future<PointModel> future = models_.at(point);
        models_.erase(point);
        // The wait of zero seconds only polls whether the model is ready. After it get() returns
        // at once, or rethrows an exception stored in the future.
        pool_.waituntil([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                        nullptr);
        return future.get();
    }

    const BatchHeader& batch_;
    WorkerPool& pool_;
    MainOutput& main_;
    bool sweepchart_ = false;
    ModelNeeds needs_;
    std::map<long long, std::shared_future<PointModel>> models_;
    SweepChart chart_;
};

// Hands the replayed runs' per-turn statistics to the chart.
class Bands : public BatchSink {
public:
    void runs(std::span<const RunRecord>, std::span<const std::string>) override {}
    void populationsdone(long long, const TurnStats& pop1, const TurnStats& pop2) override {
        // Only the addresses are kept and pointdone reads through them, so this call must come
        // before pointdone and the statistics must live until then. The same holds for the
        // distance below.
        populations = {&pop1, &pop2};
    }
    void distancedone(long long, const TurnDistance& d) override { distance = &d; }
    void pointdone(long long, const TurnStats* turns) override {
        chart = turnchart(turns, populations, distance, sampling);
    }
    std::optional<TurnChart> chart;
    std::array<const TurnStats*, 2> populations{};
    const TurnDistance* distance = nullptr;
    TurnSampling sampling;
};

// The plan that replays one point's runs by their seeds for their per-turn
// statistics, K of --every not yet chosen.
BatchPlan turnplan(const BatchHeader& batch, const BatchOptions& options) {
    BatchPlan plan;
    plan.sweep = batch.sweep;
    plan.firstrun = batch.firstrun;
    plan.runs = batch.runs;
    plan.seed = batch.seed;
    plan.threads = options.threads;
    plan.turnshares = strategiesinplay(batch.sweep.base);
    plan.perpopulation = batch.sweep.twopopulations();
    plan.pooled = false;  // the chart of two populations draws each one's alone
    return plan;
}

// The per-turn statistics of one point's runs, replayed by their seeds.
std::optional<TurnChart> turnbands(const BatchPlan& plan, WorkerPool& pool) {
    Bands sink;
    // Set before the batch runs, because pointdone passes the sampling on to turnchart during
    // runbatch.
    sink.sampling = {plan.every, plan.sweep.base.turns};
    runbatch(plan, pool, sink, nullptr);
    return sink.chart;
}

}  // namespace

int combineprogram(const BatchOptions& options, std::ostream& out, std::ostream& err) {
    const auto refuse = [&](const std::string& why) {
        err << "tussle-batch: " << why << "\n";
        return 2;
    };
    // Optional so that the constructor's InputError can be caught here while the object outlives
    // the try block; `batch` below refers into it.
    std::optional<ReadBack> files;
    try {
        files.emplace(options.statsfrom);
    } catch (const InputError& e) {
        return refuse(e.what());
    }
    const BatchHeader& batch = files->batch();
    // What the batch cannot give is refused before its runs are read.
    if (!options.chart.empty() && batch.sweep.axes.size() > 2) {
        return refuse("--chart: not allowed with " + std::to_string(batch.sweep.axes.size()) +
                      " swept settings in the files; allowed: --chart over at most two swept settings");
    }
    if (const MapValue* value = chosenmapvalue(options.map)) {
        // The misfit text is a whole line already, so it is printed without the prefix that refuse
        // adds.
        if (const std::string misfit = mapmisfit(*value, batch.sweep); !misfit.empty()) {
            err << misfit << "\n";
            return 2;
        }
    }
    std::optional<BatchPlan> turns;
    if (!options.chart.empty() && batch.sweep.axes.empty()) {
        turns = turnplan(batch, options);
        // A positive --every is taken as given, otherwise everyfor chooses K from the plan. Either
        // one must pass the same check.
        turns->every = options.every > 0 ? options.every : everyfor(*turns);
        const std::string misfit = everymisfit(*turns, std::to_string(turns->every), turns->every);
        if (!misfit.empty()) {
            err << misfit << "\n";
            return 2;
        }
    }
    // A seed gives the same run again only with the same random stream. Statistics alone come from
    // the files and need no replay, so without a chart another stream is accepted.
    if (!options.chart.empty() && batch.sweep.axes.empty() && batch.stream != SeededRandom::streamversion) {
        return refuse(
            "--chart: the chart of one point's turns replays its runs, and this tussle-batch makes "
            "those of " +
            streamtext(SeededRandom::streamversion) + " alone; the files hold runs of " +
            streamtext(batch.stream));
    }

    WorkerPool pool(options.threads);
    // Nothing is printed until every run has been read and found sound.
    MainOutput main(options.outputfile, out, true);
    std::string text = provenance(options.args, batch.seed, batch.settings, batch.runsline, batch.stream);
    if (batch.sweep.axes.empty()) text += theorytext(batch.sweep.base);
    main.put(text + expectednote(batch.sweep.twopopulations()) + statsheader(batch.sweep.columns()) + "\n");
    Combined combined(batch, options, pool, main);
    try {
        files->read([&](long long point, const PointValueCounts& counts) { combined.point(point, counts); },
                    needsfinalcounts(chosenmapvalue(options.map)));
    } catch (const InputError& e) {
        return refuse(e.what());
    }
    std::optional<TurnChart> bands;
    // Replayed before the commit, so that an exception here still leaves the held output
    // unprinted.
    if (turns) bands = turnbands(*turns, pool);
    main.commit();
    // Written after the commit: if the chart fails, the statistics are already out.
    if (!options.chart.empty())
        writebatchchart(options.chart, batch.sweep, batch.runs, batch.firstrun, batch.seed, bands,
                        combined.chart());
    return 0;
}

}  // namespace tussle::batch
