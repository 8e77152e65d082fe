/*
 * Runs a batch from command-line arguments and returns its numbers to Python as a dict of columns.
 * readbatch() turns the arguments into options, seed and plan; the arrays are then made in full
 * size, and a sink is given raw pointers into them. runwithoutgil() runs the plan with the GIL
 * released while the sink fills row after row, and result() wraps the arrays up once it is held
 * again. RunRows writes a row per run; PointRows, with StatsColumns, writes the statistics rows of
 * a point or of its turns.
 */
#include "python/frames.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "experiment/batchplan.h"
#include "experiment/csv.h"
#include "experiment/modelqueue.h"
#include "experiment/pointstats.h"
#include "experiment/provenance.h"
#include "experiment/runvalues.h"
#include "python/columns.h"
#include "python/options.h"
#include "python/ticks.h"

namespace tussle::python {

using namespace experiment;

namespace {

constexpr double empty = std::numeric_limits<double>::quiet_NaN();

// The options, the batch seed and the plan of a batch with this output.
struct Batch {
    BatchOptions options;
    std::uint64_t seed = 0;
    BatchPlan plan;
};

Batch readbatch(const std::vector<std::string>& args, OutputKind output) {
    Batch b;
    // Read as --per-turn is, so that its turns are those the program records.
    std::vector<std::string> read = args;
    if (output == OutputKind::PerTurn) read.emplace_back("--per-turn");
    b.options = readoptions(read);
    // The caller's own arguments, without the flag added above, are what provenance() gets to see.
    b.options.args = args;
    b.options.output = output;
    // A seed from the clock is kept in b, so that the plan, the provenance and the returned "seed"
    // agree.
    b.seed = b.options.seed ? *b.options.seed : clockseed();
    b.plan = batchplan(b.options, b.seed);
    b.plan.text = RunText::None;  // the numbers alone
    return b;
}

// Runs the plan into the sink without the GIL, looking in on Python meanwhile.
void runwithoutgil(const Batch& b, WorkerPool& pool, BatchSink& sink, py::object progress) {
    // Made before the GIL is released and destroyed after it is taken back, since locals go in
    // reverse order; it is given a Python object.
    Ticks ticks(std::move(progress), b.plan.end() - b.plan.from);
    py::gil_scoped_release free;
    runbatch(b.plan, pool, sink, ticks.function());
}

py::dict result(const Columns& columns, const Batch& b, long long first) {
    py::dict out;
    out["columns"] = columns.topython();
    out["first"] = first;
    out["seed"] = b.seed;
    out["provenance"] = provenance(b.options, b.seed);
    return out;
}

// One row per run, as the per-run CSV's lines.
class RunRows : public BatchSink {
public:
    static std::vector<ColumnSpec> specs(const Sweep& sweep) {
        // The constructor finds the columns by number, so this order and its offsets have to
        // change together.
        std::vector<ColumnSpec> out{{"run", Kind::Int, {}}, {"seed", Kind::Unsigned, {}}};
        for (const char* name : valuenames) out.push_back({name, Kind::Float, {}});
        for (ColumnSpec& c : SettingColumns::specs(sweep.columns())) out.push_back(std::move(c));
        for (const char* name : extinctionnames) out.push_back({name, Kind::Float, {}});
        return out;
    }

    RunRows(Columns& columns, const Sweep& sweep)
        : sweep_(sweep),
          run_(columns.ints(0)),
          seed_(columns.unsigneds(1)),
          settings_(columns, 2 + valuecount, sweep.columns()) {
        for (std::size_t i = 0; i < valuecount; ++i) values_.push_back(columns.floats(2 + i));
        // Behind run, seed, the values and the settings: 5 values and 7 setting columns would put
        // it at 14.
        const std::size_t extinct = 2 + valuecount + SettingColumns::specs(sweep.columns()).size();
        for (std::size_t i = 0; i < extinctioncount; ++i) extinct_[i] = columns.floats(extinct + i);
    }

    // Rows are filled in the order the records come, and row_ runs on from call to call. Nothing
    // here is locked, so calls must not overlap, and there must be no more records than the frame
    // has rows, as the writes are not checked.
    void runs(std::span<const RunRecord> records, std::span<const std::string>) override {
        for (const RunRecord& r : records) {
            run_[row_] = r.run;
            seed_[row_] = r.seed;
            const RunValues values = runvalues(r.outcome);
            for (std::size_t i = 0; i < values.size(); ++i)
                values_[i][row_] = values[i] ? values[i]->value() : empty;
            // The settings are worked out anew only when the point changes; -1 at the start makes
            // the first record do so.
            if (r.point != point_) {
                point_ = r.point;
                pointsettings_ = sweep_.at(r.point);
            }
            settings_.set(row_, r.point, pointsettings_);
            // Empty in the CSV where nothing died out or the population is not in the run.
            for (std::size_t i = 0; i < extinctioncount; ++i)
                extinct_[i][row_] = r.extinct.turn[i] > 0 ? r.extinct.turn[i] : empty;
            ++row_;
        }
    }
    void pointdone(long long, const TurnStats*) override {}

private:
    const Sweep& sweep_;
    std::int64_t* run_;
    std::uint64_t* seed_;
    std::vector<double*> values_;
    SettingColumns settings_;
    std::array<double*, extinctioncount> extinct_{};
    long long point_ = -1;
    SimulationSettings pointsettings_;
    std::size_t row_ = 0;
};

// The columns of a statistics line from its value on: value, n and the
// numbers, named as the header names them, and the setting columns.
class StatsColumns {
public:
    // The columns after n in the header; set() writes as many as statsnumbers() returns, which
    // must not be more.
    static constexpr std::size_t numbers = 8;

    // `header` is the CSV's header line; `lead` columns come before "value".
    static std::vector<ColumnSpec> specs(const std::string& header, std::size_t lead,
                                         std::span<const FieldInfo> rows) {
        const std::vector<std::string> names = csvfields(header);
        std::vector<ColumnSpec> out;
        // By position: with lead 1, names[0] is the leading column, names[1] the value, names[2] n
        // and names[3] to names[10] the numbers.
        for (std::size_t i = 0; i < lead; ++i) out.push_back({names[i], Kind::Int, {}});
        const auto rownames = statsrownames();
        out.push_back({names[lead], Kind::Text, {rownames.begin(), rownames.end()}});
        out.push_back({names[lead + 1], Kind::Int, {}});
        for (std::size_t i = 0; i < numbers; ++i) out.push_back({names[lead + 2 + i], Kind::Float, {}});
        for (ColumnSpec& c : SettingColumns::specs(rows)) out.push_back(std::move(c));
        return out;
    }

    StatsColumns(Columns& columns, std::size_t lead, std::span<const FieldInfo> rows)
        : value_(columns.codes(lead)),
          n_(columns.ints(lead + 1)),
          settings_(columns, lead + 2 + numbers, rows) {
        for (std::size_t i = 0; i < numbers; ++i) numbers_[i] = columns.floats(lead + 2 + i);
    }

    void set(std::size_t row, const StatsRow& r, long long point, const SimulationSettings& settings) {
        static const auto rownames = statsrownames();
        // The code is the position in the list that specs() gave as the column's texts; r.value
        // has to be in it, since a miss would give a code past its end.
        value_[row] = static_cast<std::uint8_t>(std::find(rownames.begin(), rownames.end(), r.value) -
                                                rownames.begin());
        n_[row] = static_cast<std::int64_t>(r.statistics.n);
        const auto values = statsnumbers(r.statistics, r.expected);
        for (std::size_t i = 0; i < values.size(); ++i) numbers_[i][row] = values[i].value_or(empty);
        settings_.set(row, point, settings);
    }

private:
    std::uint8_t* value_;
    std::int64_t* n_;
    std::array<double*, numbers> numbers_{};
    SettingColumns settings_;
};

// The statistics of each point, as --stats gives them, or of each turn of
// each point, as --per-turn does.
class PointRows : public BatchSink {
public:
    // The per-turn lines' last column: "both", 1 or 2 where the sweep has two
    // populations, as pandas reads it then; else always 1.
    static ColumnSpec populationspec(const Sweep& sweep) {
        // The position in this list is the code, so a population's number, 0 for both, is stored
        // as it is.
        if (sweep.twopopulations()) return {"population", Kind::Text, {"both", "1", "2"}};
        return {"population", Kind::Int, {}};
    }

    PointRows(Columns& columns, const Batch& b, WorkerPool& pool, bool perturn)
        : sweep_(b.options.sweep), perturn_(perturn), every_(b.plan.every) {
        if (perturn) {
            turn_ = columns.ints(0);
            // The last column: 1 for the turn, 2 for value and n, 8 numbers and the settings, so
            // 18 with 7 setting columns. statistics() appends its spec there.
            const std::size_t last =
                1 + 2 + StatsColumns::numbers + SettingColumns::specs(sweep_.columns()).size();
            if (sweep_.twopopulations()) {
                populationcodes_ = columns.codes(last);
            } else {
                populationints_ = columns.ints(last);
            }
        }
        stats_.emplace(columns, perturn ? 1 : 0, sweep_.columns());
        ModelNeeds needs;
        if (perturn) needs.turnshares = b.plan.turnshares;
        needs.every = b.plan.every;
        // The first and the last point the plan touches. With 100 runs a point, a plan from 250 up
        // to but not with 420 covers points 2 to 4.
        models_.emplace(sweep_, needs, pool, b.plan.from / b.plan.runs, (b.plan.end() - 1) / b.plan.runs);
    }

    void runs(std::span<const RunRecord> records, std::span<const std::string>) override {
        // Collected until pointdone() takes the point's counts; the per-turn rows do not use them.
        if (!perturn_) counts_.add(records);
    }

    void pointdone(long long point, const TurnStats* turns) override {
        const SimulationSettings settings = sweep_.at(point);
        const PointModel model = models_->take(point);
        if (!perturn_) {
            for (const StatsRow& r : pointstatistics(counts_.take(point), model))
                stats_->set(row_++, r, point, settings);
            return;
        }
        if (!turns) return;
        // Over both populations, or population 1 alone; then each population's own.
        const bool two = settings.mode == PopulationMode::TwoPopulations;
        turnrows(*turns, &model, point, settings, two ? 0 : 1);
        // Null pointers, where populationsdone() was not called for this point, end the loop at
        // once.
        for (std::size_t p = 0; p < 2 && populations_[p]; ++p)
            turnrows(*populations_[p], nullptr, point, settings, static_cast<int>(p) + 1);
        // Cleared so that the next point cannot read this one's statistics.
        populations_ = {};
    }

    void populationsdone(long long, const TurnStats& pop1, const TurnStats& pop2) override {
        // Only the addresses are kept, so this has to come before the point's pointdone(), and the
        // statistics have to live until that returns.
        populations_ = {&pop1, &pop2};
    }

private:
    // `population` 0 for both together.
    void turnrows(const TurnStats& turns, const PointModel* model, long long point,
                  const SimulationSettings& settings, int population) {
        for (const TurnRow& t : turnstatistics(turns, model, {every_, settings.turns})) {
            turn_[row_] = t.turn;
            if (populationcodes_) populationcodes_[row_] = static_cast<std::uint8_t>(population);
            if (populationints_) populationints_[row_] = population;
            stats_->set(row_++, t.row, point, settings);
        }
    }

    const Sweep& sweep_;
    bool perturn_;
    int every_;  // the turns recorded: every every_-th and the last
    std::int64_t* turn_ = nullptr;
    // Of these two, one is set for per-turn rows, by whether the sweep has two populations.
    std::uint8_t* populationcodes_ = nullptr;
    std::int64_t* populationints_ = nullptr;
    std::array<const TurnStats*, 2> populations_{};
    std::optional<StatsColumns> stats_;
    std::optional<ModelQueue> models_;
    PointCounts counts_;
    std::size_t row_ = 0;
};

// The rows of the statistics of a batch: a line per value and point, or per
// turn, strategy and point.
std::size_t statsrows(const Batch& b, bool perturn) {
    // This count has to cover the rows PointRows writes, as the arrays do not grow.
    const Sweep& sweep = b.options.sweep;
    if (!perturn) return static_cast<std::size_t>(sweep.points()) * statsrowcount;
    std::size_t rows = 0;
    for (long long p = 0; p < sweep.points(); ++p) {
        const SimulationSettings s = sweep.at(p);
        // Two-population points have each population's lines too.
        const std::size_t sets = s.mode == PopulationMode::TwoPopulations ? 3 : 1;
        // Worked out point by point, as mode and turns may vary: 11 recorded turns of 4 strategies
        // make 44 rows, or 132 with two populations.
        rows += static_cast<std::size_t>(TurnSampling{b.plan.every, s.turns}.recorded()) *
                b.plan.turnshares.size() * sets;
    }
    return rows;
}

py::dict statistics(const std::vector<std::string>& args, py::object progress, bool perturn) {
    const Batch b = readbatch(args, perturn ? OutputKind::PerTurn : OutputKind::Stats);
    WorkerPool pool(b.plan.threads);
    std::vector<ColumnSpec> specs = StatsColumns::specs(
        perturn ? perturnheader(b.options.sweep.columns()) : statsheader(b.options.sweep.columns()),
        perturn ? 1 : 0, b.options.sweep.columns());
    if (perturn) specs.push_back(PointRows::populationspec(b.options.sweep));
    Columns columns(statsrows(b, perturn), std::move(specs));
    // rows points into columns, refers to b's sweep and is given the pool, so it is made after
    // them and goes before them.
    PointRows rows(columns, b, pool, perturn);
    runwithoutgil(b, pool, rows, std::move(progress));
    return result(columns, b, 0);
}

}  // namespace

py::dict runsframe(const std::vector<std::string>& args, py::object progress) {
    const Batch b = readbatch(args, OutputKind::Runs);
    WorkerPool pool(b.plan.threads);
    // A plan from 250 up to but not with 420 gives 170 rows and "first" 250.
    Columns columns(static_cast<std::size_t>(b.plan.end() - b.plan.from), RunRows::specs(b.options.sweep));
    RunRows rows(columns, b.options.sweep);
    runwithoutgil(b, pool, rows, std::move(progress));
    return result(columns, b, b.plan.from);
}

py::dict statsframe(const std::vector<std::string>& args, py::object progress) {
    return statistics(args, std::move(progress), false);
}

py::dict perturnframe(const std::vector<std::string>& args, py::object progress) {
    return statistics(args, std::move(progress), true);
}

}  // namespace tussle::python
