/*
 * Turns a command line into printed output and an exit code. Theory and replay are answered
 * directly and saved statistics go to the combining code; other requests become a plan of runs. A
 * long batch is first timed on a sample, then the headers go out, and the runner feeds records and
 * turn statistics to a sink that formats lines and gathers chart data. The main output is
 * committed after the last run, and the chart is written after that. A standard exception on the
 * way becomes one line on the error stream and exit code 1.
 */
#include "batch/batch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <streambuf>

#include "batch/chartfiles.h"
#include "batch/combine.h"
#include "batch/mainoutput.h"
#include "batch/progress.h"
#include "experiment/batchplan.h"
#include "experiment/csv.h"
#include "experiment/longform.h"
#include "experiment/modelqueue.h"
#include "experiment/pointmodel.h"
#include "experiment/pointstats.h"
#include "experiment/pool.h"
#include "experiment/provenance.h"
#include "experiment/runner.h"
#include "experiment/runvalues.h"
#include "experiment/safefile.h"
#include "experiment/statistics.h"
#include "experiment/theory.h"
#include "experiment/valuecounts.h"
#include "sim/inplay.h"
#include "sim/modeltext.h"
#include "sim/random.h"
#include "sim/resultstext.h"

namespace tussle::batch {

using namespace experiment;

namespace {

constexpr const char* unwritten = "cannot write to standard output";

// Everything a batch prints, formed as its runs and points come in.
class Outputs : public BatchSink {
public:
    // Settles beforehand which extra figures the models must supply. The needs have to be complete
    // before the model queue is built from them on the last lines.
    Outputs(const BatchOptions& options, std::uint64_t seed, const BatchPlan& plan, WorkerPool& pool,
            MainOutput& main, ProgressBar& bar, bool clearbar)
        : options_(options),
          main_(main),
          bar_(bar),
          clearbar_(clearbar),
          counts_(needsfinalcounts(chosenmapvalue(options.map))) {
        const Sweep& sweep = options.sweep;
        stats_ = options.output == OutputKind::Stats;
        perturn_ = options.output == OutputKind::PerTurn;
        // Only a sweep with axes gets a chart over its points; without axes the chart runs over
        // the turns and is formed in pointdone.
        sweepchart_ = !options.chart.empty() && !sweep.axes.empty();
        if (perturn_) needs_.turnshares = plan.turnshares;
        needs_.every = plan.every;
        if (sweepchart_) {
            chart_ =
                sweepchartframe(sweep, options.runs, options.firstrun, seed, chosenmapvalue(options.map));
            if (sweep.axes.size() == 1 && !chart_.value) needs_.restshares = chart_.strategies;
        }
        // Dividing a run's number by the runs per point gives its point. With 100 runs a point, a
        // plan from run 250 whose end() is 420 needs models for points 250 / 100 = 2 to 419 / 100
        // = 4.
        if (stats_ || perturn_ || (sweepchart_ && sweep.axes.size() == 1))
            models_.emplace(sweep, needs_, pool, plan.from / plan.runs, (plan.end() - 1) / plan.runs);
    }

    void runs(std::span<const RunRecord> records, std::span<const std::string> texts) override {
        for (const std::string& t : texts) {
            if (!t.empty() && clearbar_) bar_.clear();  // lines must not start after the bar's text
            main_.put(t);
        }
        // Counted only where pointdone will use the counts, for statistics lines or a sweep chart.
        if (stats_ || sweepchart_) counts_.add(records);
    }

    // Only the addresses are kept, so both objects must live until the pointdone that reads them.
    void populationsdone(long long, const TurnStats& pop1, const TurnStats& pop2) override {
        populations_ = {&pop1, &pop2};
    }
    void distancedone(long long, const TurnDistance& distance) override { distance_ = &distance; }

    void pointdone(long long point, const TurnStats* turns) override {
        const SimulationSettings settings = options_.sweep.at(point);
        std::optional<PointModel> model;
        // The queue exists whenever stats_ or perturn_ is set, which the unchecked *model further
        // down relies on.
        if (models_) model = models_->take(point);
        const std::string columns = settingcolumns(point, settings, options_.sweep.columns());
        const TurnSampling sampling{options_.every, settings.turns};
        const PointValueCounts counts = counts_.take(point);
        std::string text;
        if (stats_) {
            for (const StatsRow& row : pointstatistics(counts, *model))
                appendstatsline(text, row.value, row.statistics, row.expected, columns);
        }
        if (sweepchart_) addsweeppoint(chart_, options_.sweep, point, counts, model ? &*model : nullptr);
        // A point may come without turn statistics; it then gives no per-turn lines.
        if (perturn_ && turns) {
            // Over both populations, or population 1 alone; then each population's own.
            const bool two = settings.mode == PopulationMode::TwoPopulations;
            appendturns(text, *turns, &*model, sampling, columns + (two ? ",both" : ",1"));
            // The pointers stay null unless populationsdone came for this point, and the loop ends
            // at the first null. The population column counts from 1.
            for (std::size_t p = 0; p < 2 && populations_[p]; ++p)
                appendturns(text, *populations_[p], nullptr, sampling, columns + "," + std::to_string(p + 1));
        }
        if (!options_.chart.empty() && !sweepchart_)
            turnchart_ = experiment::turnchart(turns, populations_, distance_, sampling);
        // Cleared only after the turn chart has read them, so that the next point cannot pick up
        // statistics that belong to this one.
        populations_ = {};
        distance_ = nullptr;
        if (!text.empty() && clearbar_) bar_.clear();
        main_.put(text);
    }

    const std::optional<TurnChart>& turnchart() const { return turnchart_; }
    SweepChart& sweepchart() { return chart_; }

private:
    // The model's expected shares are of both populations together: none for one alone.
    void appendturns(std::string& out, const TurnStats& turns, const PointModel* model,
                     const TurnSampling& sampling, const std::string& columns) const {
        // Each line is a statistics line with the turn number put in front.
        for (const TurnRow& t : turnstatistics(turns, model, sampling)) {
            out += std::to_string(t.turn);
            out += ',';
            appendstatsline(out, t.row.value, t.row.statistics, t.row.expected, columns);
        }
    }

    // References, not copies: the options, the output and the bar must outlive this object.
    const BatchOptions& options_;
    MainOutput& main_;
    ProgressBar& bar_;
    bool clearbar_;
    bool stats_ = false, perturn_ = false, sweepchart_ = false;
    ModelNeeds needs_;
    std::optional<ModelQueue> models_;
    // The points of the runs handed over whose statistics are still to come.
    PointCounts counts_;
    std::optional<TurnChart> turnchart_;
    std::array<const TurnStats*, 2> populations_{};  // the point's, until its pointdone
    const TurnDistance* distance_ = nullptr;         // likewise
    SweepChart chart_;
};

// Text sent nowhere, for runs that are only timed.
class Discard : public std::streambuf {
protected:
    // A streambuf reports failure by returning eof, so 0 stands in when c is itself eof. Otherwise
    // the stream would go bad and formatting would stop, which would spoil the timing.
    int overflow(int c) override { return c == traits_type::eof() ? 0 : c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// A few points spread over the sweep, each axis' first and last values among
// them: about `most` points in all.
Sweep spreadpoints(const Sweep& sweep, int most) {
    Sweep out = sweep;
    // The k-th root of `most` shares the points out evenly: 16 points over two axes give 4 values
    // each. The small addend keeps a whole root that comes out a hair low from being rounded down
    // to the next number.
    const auto k = static_cast<double>(sweep.axes.size());
    // Two values of each of the first axes at least, where more will not do.
    const auto each = static_cast<std::size_t>(std::max(2.0, std::floor(std::pow(most, 1 / k) + 1e-9)));
    long long points = 1;
    for (Axis& a : out.axes) {
        const std::size_t n = a.values.size();
        // Once another doubling would pass `most`, further axes keep one value. With five axes and
        // most = 16, the root 1.74 is raised to 2; four axes bring the points to 16, and the
        // fifth, as 32 > 16, gets a single value.
        const std::size_t m = points * 2 > most ? 1 : std::min(n, each);
        std::vector<int> values;
        // Evenly spaced places, rounded to the nearest: 11 values with m = 4 give places 0, 3, 7
        // and 10. A single value takes place 0, which also avoids dividing by m - 1 = 0.
        for (std::size_t i = 0; i < m; ++i)
            values.push_back(a.values[m == 1 ? 0 : (i * (n - 1) + (m - 1) / 2) / (m - 1)]);
        a.values = values;
        points *= static_cast<long long>(m);
    }
    std::erase_if(out.axes, [](const Axis& a) { return a.values.size() < 2; });
    return out;
}

// The pace of runs spread over the sweep, made and formed as the batch makes
// them but written nowhere: rounds that grow until one takes long enough to
// time. The turns they played, against the batch's, give its time.
Pace samplepace(const BatchOptions& options, std::uint64_t seed, const BatchPlan& plan, WorkerPool& pool,
                long long turns) {
    // Seconds: a round shorter than `enough` is repeated with more runs, scaled towards `aim`,
    // which lies a little higher so that the next round is likely to pass.
    constexpr double enough = 0.25, aim = 0.3;
    Discard discard;
    std::ostream nowhere(&discard);
    BatchOptions sample = options;
    sample.sweep = spreadpoints(options.sweep, 16);
    const long long points = sample.sweep.points();
    // About 1024 runs in the first round, shared among the points: 16 points get 64 each. The
    // batch's own runs per point are the upper limit, and must be at least 1 for the clamp's
    // bounds to hold.
    sample.runs = std::clamp<long long>(1024 / points, 1, options.runs);
    for (;;) {
        // Copied from the batch's plan so that the runs ask for the same figures, but covering the
        // whole sampled sweep from run 0.
        BatchPlan round = plan;
        round.sweep = sample.sweep;
        round.runs = sample.runs;
        round.from = 0;
        round.to = points * sample.runs;
        MainOutput main("", nowhere);
        ProgressBar bar(false, 0);
        // A new sink for each round, so no counts are carried over from a shorter one. It is built
        // before the clock starts.
        Outputs outputs(sample, seed, round, pool, main, bar, false);
        const auto start = std::chrono::steady_clock::now();
        runbatch(round, pool, outputs, nullptr);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The second test ends the loop when no more runs per point may be added; without it a
        // quick sample would repeat for ever.
        if (took >= enough || sample.runs == options.runs) {
            const double played =
                static_cast<double>(SweepWork(round.sweep, round.runs).turnsbefore(round.to));
            return {round.to, points, took, played / static_cast<double>(turns), pool.threads()};
        }
        // A round of 0.01 s grows 30 times. One of 0.2 s would grow only 1.5 times and is raised
        // to 2, so that rounds really do get longer; the cap of 64 limits the leap after a time
        // too short to measure well.
        const double grow = std::clamp(aim / took, 2.0, 64.0);
        sample.runs = std::min(options.runs, static_cast<long long>(static_cast<double>(sample.runs) * grow));
    }
}

std::string sweeptheory(const Sweep& sweep) {
    // Without axes the theory stands alone; otherwise each point's text follows a "#" line with
    // its number and label.
    if (sweep.axes.empty()) return theorytext(sweep.base);
    std::string out;
    for (long long p = 0; p < sweep.points(); ++p) {
        out += "# point " + std::to_string(p) + ": " + sweep.label(p) + "\n";
        out += theorytext(sweep.at(p));
    }
    return out;
}

// The part of the plan's work done once its first `done` runs are.
std::function<double(long long)> workshare(const BatchPlan& plan) {
    // Measured in turns, not runs, since points may differ in length. If 10 runs of 100 turns come
    // before 10 of 300, the first 10 runs are 1000 / 4000 = 0.25 of the work, not half.
    const SweepWork work(plan.sweep, plan.runs);
    const long long from = plan.from, before = work.turnsbefore(from);
    const auto turns = static_cast<double>(work.turnsbefore(plan.end()) - before);
    // Captured by value, since the function returned is called after these locals are gone.
    return [work, from, before, turns](long long done) {
        return static_cast<double>(work.turnsbefore(from + done) - before) / turns;
    };
}

// The header, and the lines that say where the output came from, lead the
// piece that holds the batch's first run; pieces without runs print nothing.
void putheaders(const BatchOptions& options, std::uint64_t seed, const BatchPlan& plan, MainOutput& main) {
    const bool first = plan.from == 0 && plan.to > 0 && options.firstrun == 0;
    const std::string origin = provenance(options, seed);
    if (options.output == OutputKind::Runs && first)
        main.put(origin + runheader(options.sweep.columns()) + "\n");
    if (options.output == OutputKind::Long && first) main.put(origin + longheader() + "\n");
    const std::string note = expectednote(options.sweep.twopopulations());
    if (options.output == OutputKind::Stats) {
        main.put(origin + (options.sweep.axes.empty() ? theorytext(options.sweep.base) : "") + note +
                 statsheader(options.sweep.columns()) + "\n");
    }
    if (options.output == OutputKind::PerTurn)
        main.put(origin + note + perturnheader(options.sweep.columns()) + "\n");
}

// The whole output of a batch of runs.
int runbatchprogram(const BatchOptions& options, std::ostream& out, std::ostream& err, bool progressbar) {
    MainOutput main(options.outputfile, out);
    // A chart needs the runs even when only the theory is printed.
    const bool needruns = (options.output != OutputKind::Theory && options.output != OutputKind::Replay) ||
                          !options.chart.empty();
    const std::uint64_t seed = options.seed ? *options.seed : clockseed();
    // A seed taken from the clock is reported before the first run, on the error stream so that it
    // does not mix with the output.
    if (!options.seed && needruns) err << "tussle-batch: seed " << seed << "\n" << std::flush;

    if (options.output == OutputKind::Theory) main.put(sweeptheory(options.sweep));
    if (options.output == OutputKind::Replay) {
        // A replay seeds its generator from options.replay, not from the batch seed, plays the
        // base settings once and returns before a plan or pool is made.
        SeededRandom random(options.replay);
        const RunResult result = runsimulation(options.sweep.base, random);
        std::string text;
        appendtable(text, result.table);
        main.put(text);
        main.commit();
        return 0;
    }
    if (!needruns) {
        main.commit();
        return 0;
    }

    const BatchPlan plan = batchplan(options, seed);
    WorkerPool pool(options.threads);
    const long long count = plan.to - plan.from;
    const std::function<double(long long)> workdone = workshare(plan);
    // Lines for a log replace the bar: the two would garble each other.
    const bool showbar = progressbar && !options.progress;
    // Before its first run, a batch that may take long says how long.
    if (count > manyruns) {
        // The turns of this plan's own range: those before its end less those before its start.
        const SweepWork work(plan.sweep, plan.runs);
        const long long turns = work.turnsbefore(plan.to) - work.turnsbefore(plan.from);
        err << manyrunsnotice(count, samplepace(options, seed, plan, pool, turns),
                              showbar || options.progress)
            << std::flush;
    }
    // Must come before the runner starts, since the sink puts its lines straight after whatever is
    // already there.
    putheaders(options, seed, plan, main);

    ProgressBar bar(showbar, ProgressEstimate(count, {}, workdone));
    ProgressLog log(options.progress, ProgressEstimate(count, {}, workdone), err);
    // The bar needs wiping before a line only when both share a terminal: the bar is shown, the
    // output does not go to a file, and standard output is a terminal.
    Outputs outputs(options, seed, plan, pool, main, bar, showbar && !main.tofile() && stdoutisterminal());
    if (count > 0) {
        runbatch(plan, pool, outputs, [&](long long done) {
            bar.update(done);
            log.update(done);
        });
    }
    bar.finish();
    log.finish(count);
    main.commit();

    // Last on purpose: if the chart cannot be written, the exception comes after the main output
    // has been committed.
    if (!options.chart.empty()) {
        writebatchchart(options.chart, options.sweep, options.runs, options.firstrun, seed,
                        outputs.turnchart(), outputs.sweepchart());
    }
    return 0;
}

}  // namespace

int runprogram(const BatchOptions& options, std::ostream& out, std::ostream& err, bool progressbar) {
    // Asked before any run, so that no long batch is played for a chart that cannot be drawn. Exit
    // code 2 sets this apart from the 1 of a failure on the way.
    if (const std::string missing = chartsmissing(); !options.chart.empty() && !missing.empty()) {
        err << missing << "\n";
        return 2;
    }
    try {
        if (!options.statsfrom.empty()) return combineprogram(options, out, err);
        return runbatchprogram(options, out, err, progressbar);
    } catch (const std::exception& e) {
        err << "tussle-batch: " << e.what() << "\n";
        return 1;
    }
}

int runmain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool progressbar) {
    const ParseResult parsed = parseoptions(args);
    if (!parsed.out.empty()) {
        out << parsed.out;
        // Buffered text may fail only when it is flushed, so a full disk or a closed pipe shows up
        // here.
        if (!out.flush()) {
            err << "tussle-batch: " << unwritten << "\n";
            return 1;
        }
    }
    if (!parsed.err.empty()) err << parsed.err << "\n";
    // Without options there is nothing to run, as after text that was itself the answer or after a
    // bad flag; the parser has then chosen the exit code.
    if (!parsed.options) return parsed.exitcode;
    return runprogram(*parsed.options, out, err, progressbar);
}

}  // namespace tussle::batch
