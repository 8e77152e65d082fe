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
#include "experiment/csv.h"
#include "experiment/extinction.h"
#include "experiment/longform.h"
#include "experiment/pieces.h"
#include "experiment/pointmodel.h"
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

// Percentiles read from a histogram are good to 0.002: more digits would
// claim what they do not hold.
std::optional<double> tothousandths(const std::optional<double>& v) {
    if (!v) return v;
    return std::round(*v * 1000) / 1000;
}

// The run values' counts, then the extinctions'.
using PointValueCounts = std::array<ValueCounts, valuecount + extinctionstats>;

// Everything a batch prints, formed as its runs and points come in.
class Outputs : public BatchSink {
public:
    Outputs(const BatchOptions& options, std::uint64_t seed, const BatchPlan& plan, WorkerPool& pool,
            MainOutput& main, ProgressBar& bar, bool clearbar)
        : options_(options), pool_(pool), main_(main), bar_(bar), clearbar_(clearbar) {
        const Sweep& sweep = options.sweep;
        stats_ = options.output == OutputKind::Stats;
        perturn_ = options.output == OutputKind::PerTurn;
        sweepchart_ = !options.chart.empty() && !sweep.axes.empty();
        if (perturn_) needs_.turnshares = plan.turnshares;
        if (sweepchart_) {
            chart_ = sweepchartframe(sweep, options.runs, options.firstrun, seed);
            if (sweep.axes.size() == 1) needs_.restshares = chart_.strategies;
        }
        models_ = stats_ || perturn_ || (sweepchart_ && sweep.axes.size() == 1);
        firstpoint_ = plan.from / plan.runs;
        lastpoint_ = (plan.end() - 1) / plan.runs;
        for (long long p = firstpoint_; p < firstpoint_ + lookahead() && p <= lastpoint_; ++p) model(p);
    }

    void runs(std::span<const RunRecord> records, std::span<const std::string> texts) override {
        for (const std::string& t : texts) {
            if (!t.empty() && clearbar_) bar_.clear();  // lines must not start after the bar's text
            main_.put(t);
        }
        if (!stats_ && !sweepchart_) return;
        for (const RunRecord& r : records) {
            const RunValues values = runvalues(r.outcome);
            auto& counts = counts_[r.point];
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (values[i]) counts[i].add(*values[i]);
            }
            addextinction(counts.data() + valuecount, r.extinct);
        }
    }

    void populationsdone(long long, const TurnStats& pop1, const TurnStats& pop2) override {
        populations_ = {&pop1, &pop2};
    }

    void pointdone(long long point, const TurnStats* turns) override {
        const SimulationSettings settings = options_.sweep.at(point);
        std::optional<PointModel> model;
        if (models_) {
            model = takemodel(point);
            if (point + lookahead() <= lastpoint_) this->model(point + lookahead());
        }
        const std::string columns = settingcolumns(point, settings);
        const PointValueCounts counts = std::move(counts_[point]);
        counts_.erase(point);
        std::string text;
        if (stats_) {
            for (std::size_t i = 0; i < valuecount; ++i)
                appendstatsline(text, valuenames[i], describe(counts[i]), model->values[i], columns);
            appendextinctionstats(text, counts.data() + valuecount, columns);
        }
        if (sweepchart_) addsweeppoint(chart_, options_.sweep, point, counts, model ? &*model : nullptr);
        if (perturn_ && turns) {
            // Over both populations, or population 1 alone; then each population's own.
            const bool two = settings.mode == PopulationMode::TwoPopulations;
            appendturns(text, *turns, &*model, columns + (two ? ",both" : ",1"));
            for (std::size_t p = 0; p < 2 && populations_[p]; ++p)
                appendturns(text, *populations_[p], nullptr, columns + "," + std::to_string(p + 1));
        }
        populations_ = {};
        if (turns && !options_.chart.empty() && !sweepchart_) bands_ = turns->bands();
        if (!text.empty() && clearbar_) bar_.clear();
        main_.put(text);
    }

    std::optional<ShareBands>& bands() { return bands_; }
    SweepChart& sweepchart() { return chart_; }

private:
    long long lookahead() const { return 4LL * pool_.threads(); }

    void model(long long point) {
        if (!models_) return;
        const SimulationSettings settings = options_.sweep.at(point);
        const ModelNeeds needs = needs_;
        models_pending_[point] =
            pool_.compute([settings, needs] { return pointmodel(settings, needs); }, true);
    }

    PointModel takemodel(long long point) {
        auto found = models_pending_.find(point);
        if (found == models_pending_.end()) {
            model(point);
            found = models_pending_.find(point);
        }
        std::shared_future<PointModel> future = found->second;
        models_pending_.erase(found);
        // The runs go on meanwhile; a model is seldom still being worked out.
        pool_.waituntil([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                        nullptr);
        return future.get();
    }

    // The model's expected shares are of both populations together: none for one alone.
    void appendturns(std::string& out, const TurnStats& turns, const PointModel* model,
                     const std::string& columns) const {
        const std::size_t width = turns.strategies().size();
        for (int turn = 1; turn <= turns.turns(); ++turn) {
            for (std::size_t s = 0; s < width; ++s) {
                const TurnSummary t = turns.at(turn, s);
                Statistics st;
                st.n = static_cast<std::size_t>(t.n);
                st.mean = t.mean;
                st.deviation = t.deviation;
                if (t.deviation && t.n > 1) {
                    const double half =
                        tquantile975(t.n - 1) * *t.deviation / std::sqrt(static_cast<double>(t.n));
                    st.ciLow = *t.mean - half;
                    st.ciHigh = *t.mean + half;
                }
                st.p5 = tothousandths(t.p5);
                st.p50 = tothousandths(t.p50);
                st.p95 = tothousandths(t.p95);
                out += std::to_string(turn);
                out += ',';
                const std::size_t at = static_cast<std::size_t>(turn - 1) * width + s;
                appendstatsline(out, valuenames[static_cast<std::size_t>(slot(turns.strategies()[s]))], st,
                                model && at < model->turnshares.size() ? model->turnshares[at] : std::nullopt,
                                columns);
            }
        }
    }

    const BatchOptions& options_;
    WorkerPool& pool_;
    MainOutput& main_;
    ProgressBar& bar_;
    bool clearbar_;
    bool stats_ = false, perturn_ = false, sweepchart_ = false, models_ = false;
    ModelNeeds needs_;
    long long firstpoint_ = 0, lastpoint_ = 0;
    std::map<long long, std::shared_future<PointModel>> models_pending_;
    // The points of the runs handed over whose statistics are still to come.
    std::map<long long, PointValueCounts> counts_;
    std::optional<ShareBands> bands_;
    std::array<const TurnStats*, 2> populations_{};  // the point's, until its pointdone
    SweepChart chart_;
};

// Text sent nowhere, for runs that are only timed.
class Discard : public std::streambuf {
protected:
    int overflow(int c) override { return c == traits_type::eof() ? 0 : c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// A few points spread over the sweep, each axis' first and last values among
// them: about `most` points in all.
Sweep spreadpoints(const Sweep& sweep, int most) {
    Sweep out = sweep;
    const auto k = static_cast<double>(sweep.axes.size());
    // Two values of each of the first axes at least, where more will not do.
    const auto each = static_cast<std::size_t>(std::max(2.0, std::floor(std::pow(most, 1 / k) + 1e-9)));
    long long points = 1;
    for (Axis& a : out.axes) {
        const std::size_t n = a.values.size();
        const std::size_t m = points * 2 > most ? 1 : std::min(n, each);
        std::vector<int> values;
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
    constexpr double enough = 0.25, aim = 0.3;
    Discard discard;
    std::ostream nowhere(&discard);
    BatchOptions sample = options;
    sample.sweep = spreadpoints(options.sweep, 16);
    const long long points = sample.sweep.points();
    sample.runs = std::clamp<long long>(1024 / points, 1, options.runs);
    for (;;) {
        BatchPlan round = plan;
        round.sweep = sample.sweep;
        round.runs = sample.runs;
        round.from = 0;
        round.to = points * sample.runs;
        MainOutput main("", nowhere);
        ProgressBar bar(false, 0);
        Outputs outputs(sample, seed, round, pool, main, bar, false);
        const auto start = std::chrono::steady_clock::now();
        runbatch(round, pool, outputs, nullptr);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (took >= enough || sample.runs == options.runs) {
            const double played =
                static_cast<double>(SweepWork(round.sweep, round.runs).turnsbefore(round.to));
            return {round.to, points, took, played / static_cast<double>(turns), pool.threads()};
        }
        const double grow = std::clamp(aim / took, 2.0, 64.0);
        sample.runs = std::min(options.runs, static_cast<long long>(static_cast<double>(sample.runs) * grow));
    }
}

std::string sweeptheory(const Sweep& sweep) {
    if (sweep.axes.empty()) return theorytext(sweep.base);
    std::string out;
    for (long long p = 0; p < sweep.points(); ++p) {
        out += "# point " + std::to_string(p) + ": " + sweep.label(p) + "\n";
        out += theorytext(sweep.at(p));
    }
    return out;
}

BatchPlan planof(const BatchOptions& options, std::uint64_t seed) {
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
    plan.perpopulation = options.output == OutputKind::PerTurn;
    // Statistics keep each point's counts of values until the point is done.
    if (options.output == OutputKind::Stats || !options.chart.empty()) plan.pointsheld = 256;
    return plan;
}

// The part of the plan's work done once its first `done` runs are.
std::function<double(long long)> workshare(const BatchPlan& plan) {
    const SweepWork work(plan.sweep, plan.runs);
    const long long from = plan.from, before = work.turnsbefore(from);
    const auto turns = static_cast<double>(work.turnsbefore(plan.end()) - before);
    return [work, from, before, turns](long long done) {
        return static_cast<double>(work.turnsbefore(from + done) - before) / turns;
    };
}

// The header, and the lines that say where the output came from, lead the
// piece that holds the batch's first run; pieces without runs print nothing.
void putheaders(const BatchOptions& options, std::uint64_t seed, const BatchPlan& plan, MainOutput& main) {
    const bool first = plan.from == 0 && plan.to > 0 && options.firstrun == 0;
    const std::string origin = provenance(options, seed);
    if (options.output == OutputKind::Runs && first) main.put(origin + runheader() + "\n");
    if (options.output == OutputKind::Long && first) main.put(origin + longheader() + "\n");
    const std::string note = expectednote(options.sweep.twopopulations());
    if (options.output == OutputKind::Stats) {
        main.put(origin + (options.sweep.axes.empty() ? theorytext(options.sweep.base) : "") + note +
                 statsheader() + "\n");
    }
    if (options.output == OutputKind::PerTurn) main.put(origin + note + perturnheader() + "\n");
}

// The whole output of a batch of runs.
int runbatchprogram(const BatchOptions& options, std::ostream& out, std::ostream& err, bool progressbar) {
    MainOutput main(options.outputfile, out);
    const bool needruns = (options.output != OutputKind::Theory && options.output != OutputKind::Replay) ||
                          !options.chart.empty();
    const std::uint64_t seed = options.seed ? *options.seed : clockseed();
    if (!options.seed && needruns) err << "tussle-batch: seed " << seed << "\n" << std::flush;

    if (options.output == OutputKind::Theory) main.put(sweeptheory(options.sweep));
    if (options.output == OutputKind::Replay) {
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

    const BatchPlan plan = planof(options, seed);
    WorkerPool pool(options.threads);
    const long long count = plan.to - plan.from;
    const std::function<double(long long)> workdone = workshare(plan);
    // Lines for a log replace the bar: the two would garble each other.
    const bool showbar = progressbar && !options.progress;
    // Before its first run, a batch that may take long says how long.
    if (count > manyruns) {
        const SweepWork work(plan.sweep, plan.runs);
        const long long turns = work.turnsbefore(plan.to) - work.turnsbefore(plan.from);
        err << manyrunsnotice(count, samplepace(options, seed, plan, pool, turns),
                              showbar || options.progress)
            << std::flush;
    }
    putheaders(options, seed, plan, main);

    ProgressBar bar(showbar, ProgressEstimate(count, {}, workdone));
    ProgressLog log(options.progress, ProgressEstimate(count, {}, workdone), err);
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

    if (!options.chart.empty()) {
        writebatchchart(options.chart, options.sweep, options.runs, options.firstrun, seed, outputs.bands(),
                        outputs.sweepchart());
    }
    return 0;
}

}  // namespace

std::uint64_t clockseed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return mix64(
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

int runprogram(const BatchOptions& options, std::ostream& out, std::ostream& err, bool progressbar) {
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
        if (!out.flush()) {
            err << "tussle-batch: " << unwritten << "\n";
            return 1;
        }
    }
    if (!parsed.err.empty()) err << parsed.err << "\n";
    if (!parsed.options) return parsed.exitcode;
    return runprogram(*parsed.options, out, err, progressbar);
}

}  // namespace tussle::batch
