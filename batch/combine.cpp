#include "batch/combine.h"

#include <algorithm>
#include <map>
#include <optional>

#include "batch/chartfiles.h"
#include "experiment/csv.h"
#include "experiment/pointmodel.h"
#include "experiment/pool.h"
#include "experiment/provenance.h"
#include "experiment/runfile.h"
#include "experiment/runner.h"
#include "experiment/runvalues.h"
#include "experiment/safefile.h"
#include "experiment/statistics.h"
#include "experiment/theory.h"
#include "experiment/valuecounts.h"
#include "experiment/valuelist.h"
#include "sim/inplay.h"
#include "sim/random.h"
#include "sim/run.h"

namespace tussle::batch {

using namespace experiment;

namespace {

struct Place {
    std::string file;
    long long line = 0;
    std::string text() const { return file + " line " + std::to_string(line); }
};

// The runs of one point that the files hold, as ranges of run numbers.
class RunSet {
public:
    // False when the run is there already.
    bool add(long long run) {
        auto after = ranges_.upper_bound(run);
        if (after != ranges_.begin()) {
            auto before = std::prev(after);
            if (run < before->second) return false;
            if (run == before->second) {
                before->second = run + 1;
                if (after != ranges_.end() && after->first == run + 1) {
                    before->second = after->second;
                    ranges_.erase(after);
                }
                return true;
            }
        }
        if (after != ranges_.end() && after->first == run + 1) {
            const long long end = after->second;
            ranges_.erase(after);
            ranges_[run] = end;
        } else {
            ranges_[run] = run + 1;
        }
        return true;
    }
    const std::map<long long, long long>& ranges() const { return ranges_; }

private:
    std::map<long long, long long> ranges_;  // first -> one past the last
};

struct PointRuns {
    SimulationSettings settings;
    Place first;  // where the point was met first
    RunSet runs;
    std::array<ValueCounts, valuecount> counts;
};

Sweep sweepof(const std::map<long long, PointRuns>& points);

// A seed met before the batch seed was known, checked once it is.
struct PendingSeed {
    std::uint64_t key;
    long long run;
    std::uint64_t seed;
    Place place;
};

// Its seeded stream in words, for a message.
std::string streamtext(int stream) {
    return "stream " + std::to_string(stream) +
           (stream == 1 ? " (an earlier tussle-batch's, with no stream line)" : "");
}

// The first runs of a file with no leading comments, such as a later piece.
struct FirstRuns {
    static constexpr std::size_t kept = 8;
    std::string file;
    std::vector<RunLine> runs;
};

// Whether a run's final counts are those its seed gives in the stream.
template <class Source>
bool remade(const RunLine& r) {
    Source random(r.record.seed);
    return runturns(r.settings, random).final == r.record.outcome.final;
}

class Combined {
public:
    void read(const std::string& file) {
        labelled_ = false;
        first_ = {file, {}};
        RunFileReader::read(
            file, [&](const RunLine& r) { addrun(file, r); },
            [&](const FileOrigin& o) { addorigin(file, o); });
        if (!labelled_ && !first_.runs.empty()) unlabelled_.push_back(std::move(first_));
    }

    void addorigin(const std::string& file, const FileOrigin& o) {
        const Place here{file, o.line};
        const auto agree = [&](auto& known, const auto& given, Place& where, const char* what) {
            if (!known) {
                known = given;
                where = here;
            } else if (*known != given) {
                throw InputError(file, o.line,
                                 std::string("runs of another batch: its ") + what +
                                     " differs from that of " + where.text());
            }
        };
        if (o.seed) {
            agree(seed_, *o.seed, seedplace_, "seed");
            for (const PendingSeed& p : pending_) checkseed(p.key, p.run, p.seed, p.place);
            pending_.clear();
        }
        if (!o.settings.empty()) agree(settings_, o.settings, settingsplace_, "settings line");
        if (!o.runs.empty()) agree(runs_, o.runs, runsplace_, "runs line");
        if (o.seed || o.stream) labelled_ = true;
        if (!o.stream) return;
        if (!stream_) {
            stream_ = o.stream;
            streamplace_ = here;
        } else if (*stream_ != *o.stream) {
            throw InputError(
                file, o.line,
                "runs of another seeded stream: " + streamtext(*o.stream) + " where " + streamplace_.text() +
                    " has " + streamtext(*stream_) +
                    "; the same seed gives other runs in each stream, so they cannot be combined");
        }
    }

    void addrun(const std::string& file, const RunLine& r) {
        const Place here{file, r.line};
        const std::uint64_t key = settingskey(r.settings);
        auto [at, added] = points_.try_emplace(r.record.point);
        PointRuns& p = at->second;
        if (added) {
            p.settings = r.settings;
            p.first = here;
            const auto [other, fresh] = keys_.try_emplace(key, r.record.point);
            if (!fresh) {
                throw InputError(file, r.line,
                                 "runs of another batch: the settings of point " +
                                     std::to_string(other->second) + " under another point number");
            }
        } else if (settingskey(p.settings) != key) {
            throw InputError(file, r.line,
                             "runs of another batch: point " + std::to_string(r.record.point) +
                                 " has other settings at " + p.first.text());
        }
        if (!p.runs.add(r.record.run)) {
            throw InputError(file, r.line,
                             "run " + std::to_string(r.record.run) + " of point " +
                                 std::to_string(r.record.point) + " is there twice");
        }
        if (first_.runs.size() < FirstRuns::kept) first_.runs.push_back(r);
        if (seed_) {
            checkseed(key, r.record.run, r.record.seed, here);
        } else {
            pending_.push_back({key, r.record.run, r.record.seed, here});
        }
        const RunValues values = runvalues(r.record.outcome);
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (values[i]) p.counts[i].add(*values[i]);
        }
    }

    // Every point must have the same runs, one after another, as --runs and
    // --first-run give every point of a batch; and all the batch's points and
    // runs when its runs line says how many.
    void checkwhole() const {
        if (points_.empty()) throw InputError(files_(), 0, "no runs in the files");
        const auto& [firstpoint, first] = *points_.begin();
        const auto rangeof = [](const PointRuns& p) { return *p.runs.ranges().begin(); };
        const auto [from, to] = rangeof(first);
        for (const auto& [number, p] : points_) {
            if (p.runs.ranges().size() > 1) {
                const auto gap = p.runs.ranges().begin()->second;
                throw InputError(p.first.file, p.first.line,
                                 "point " + std::to_string(number) + " lacks run " + std::to_string(gap) +
                                     ": a piece of the batch is missing");
            }
            if (rangeof(p) != std::pair<const long long, long long>(from, to)) {
                throw InputError(p.first.file, p.first.line,
                                 "point " + std::to_string(number) + " has runs " + rangetext(rangeof(p)) +
                                     ", point " + std::to_string(firstpoint) + " runs " +
                                     rangetext({from, to}) + ": a piece of the batch is missing");
            }
        }
        long long expected = 0;
        for (const auto& [number, p] : points_) {
            if (number != expected) {
                throw InputError(p.first.file, p.first.line,
                                 "the files hold no runs of point " + std::to_string(expected) +
                                     ": a piece of the batch is missing");
            }
            ++expected;
        }
        if (runs_) {
            const std::string found = runstext(to - from, static_cast<long long>(points_.size()), from);
            if (found != *runs_) {
                throw InputError(
                    runsplace_.file, runsplace_.line,
                    "the batch has " + *runs_ + ", the files " + found + ": a piece of the batch is missing");
            }
        }
        if (settings_) checksettings();
        checkorder();
        checkstreams();
    }

    // A file without leading comments names no stream: its first runs are
    // made again from their seeds in the batch's stream, and a run of another
    // stream ends otherwise.
    void checkstreams() const {
        const auto same = stream_ == SeededRandom::streamversion          ? remade<SeededRandom>
                          : stream_ == SeededRandomStream1::streamversion ? remade<SeededRandomStream1>
                                                                          : nullptr;
        if (!same) return;
        for (const FirstRuns& f : unlabelled_) {
            for (const RunLine& r : f.runs) {
                if (same(r)) continue;
                throw InputError(f.file, r.line,
                                 "runs of another seeded stream: the run is not what " +
                                     streamtext(*stream_) + " of " + streamplace_.text() +
                                     " gives for its seed; the same seed gives other runs in each stream, "
                                     "so they cannot be combined");
            }
        }
    }

    // Every point's settings must be among those the batch's settings line lists.
    void checksettings() const {
        std::map<std::string, std::string> given;  // name -> values as the line gives them
        const std::string& line = *settings_;
        for (std::size_t start = 0; start < line.size();) {
            std::size_t end = line.find(", ", start);
            if (end == std::string::npos) end = line.size();
            const std::string item = line.substr(start, end - start);
            const auto space = item.find(' ');
            if (space != std::string::npos) given[item.substr(0, space)] = item.substr(space + 1);
            start = end + 2;
        }
        for (const auto& [number, p] : points_) {
            for (const FieldInfo& f : fields()) {
                const auto found = given.find(f.name);
                const ValueList list = found == given.end() ? ValueList{} : readvaluelist(found->second, f);
                if (found != given.end() && list.values.empty()) {
                    throw InputError(settingsplace_.file, settingsplace_.line,
                                     "not a settings line of tussle-batch: " + std::string(f.name) + " " +
                                         found->second + ": " + list.entry + " " + list.why);
                }
                const int v = fieldvalue(p.settings, f.field);
                if (std::find(list.values.begin(), list.values.end(), v) == list.values.end()) {
                    throw InputError(p.first.file, p.first.line,
                                     "runs of another batch: " + std::string(f.name) + " " +
                                         fieldtext(f.field, v) + " is not among the settings of " +
                                         settingsplace_.text());
                }
            }
            for (const auto& [name, on] :
                 {std::pair{"bully", p.settings.bullyon}, {"retaliator", p.settings.retaliatoron}}) {
                if (given[name] != (on ? "on" : "off")) {
                    throw InputError(p.first.file, p.first.line,
                                     std::string("runs of another batch: ") + name + (on ? " on" : " off") +
                                         " is not among the settings of " + settingsplace_.text());
                }
            }
        }
    }

    // The points' numbers must follow the combinations of the swept settings.
    void checkorder() const;

    const std::map<long long, PointRuns>& points() const { return points_; }
    const std::optional<std::uint64_t>& seed() const { return seed_; }
    const std::optional<int>& stream() const { return stream_; }
    // The files' settings line, or one formed from the sweep their points make.
    std::string settingsline(const Sweep& sweep) const {
        return settings_ ? *settings_ : settingstext(sweep);
    }
    std::string runsline() const {
        const auto [from, to] = *points_.begin()->second.runs.ranges().begin();
        return runstext(to - from, static_cast<long long>(points_.size()), from);
    }
    void setfiles(std::string names) { names_ = std::move(names); }

private:
    static std::string rangetext(const std::pair<const long long, long long>& r) {
        return std::to_string(r.first) + " to " + std::to_string(r.second - 1);
    }
    std::string files_() const { return names_; }

    void checkseed(std::uint64_t key, long long run, std::uint64_t seed, const Place& where) const {
        if (runseed(*seed_, key, run) != seed) {
            throw InputError(where.file, where.line,
                             "the seed is not that of run " + std::to_string(run) +
                                 " of its point in the batch "
                                 "with seed " +
                                 std::to_string(*seed_) + " (" + seedplace_.text() + ")");
        }
    }

    std::map<long long, PointRuns> points_;
    std::map<std::uint64_t, long long> keys_;  // settings key -> point
    std::vector<PendingSeed> pending_;
    std::optional<std::uint64_t> seed_;
    std::optional<std::string> settings_, runs_;
    std::optional<int> stream_;
    Place seedplace_, settingsplace_, runsplace_, streamplace_;
    std::string names_;
    bool labelled_ = false;  // the file being read has leading comments
    FirstRuns first_;        // its first runs
    std::vector<FirstRuns> unlabelled_;
};

// The swept settings as the points show them: those that differ between
// points, the one that changes between neighbouring point numbers last, each
// with its values in the order of the points.
Sweep sweepof(const std::map<long long, PointRuns>& points) {
    Sweep sweep;
    const auto& [first, base] = *points.begin();
    sweep.base = base.settings;
    std::vector<std::pair<long long, Axis>> axes;  // stride, axis
    for (const FieldInfo& f : fields()) {
        Axis a;
        a.field = f.field;
        long long stride = 0;
        for (const auto& [number, p] : points) {
            const int v = fieldvalue(p.settings, f.field);
            if (std::find(a.values.begin(), a.values.end(), v) == a.values.end()) {
                if (!a.values.empty() && stride == 0) stride = number - first;
                a.values.push_back(v);
            }
        }
        if (a.values.size() < 2) continue;
        for (std::size_t i = 0; i < a.values.size(); ++i)
            a.text += (i ? "," : "") + fieldtext(f.field, a.values[i]);
        axes.push_back({stride, a});
    }
    std::stable_sort(axes.begin(), axes.end(),
                     [](const auto& x, const auto& y) { return x.first > y.first; });
    for (auto& [stride, a] : axes) sweep.axes.push_back(std::move(a));
    return sweep;
}

void Combined::checkorder() const {
    const Sweep sweep = sweepof(points_);
    if (sweep.points() != static_cast<long long>(points_.size())) {
        const auto& [number, p] = *points_.rbegin();
        throw InputError(p.first.file, p.first.line,
                         "the points are not every combination of the settings they sweep: " +
                             std::to_string(points_.size()) + " points where " +
                             std::to_string(sweep.points()) +
                             " combinations; runs of another batch, or a piece of the batch is missing");
    }
    for (const auto& [number, p] : points_) {
        if (settingskey(sweep.at(number)) != settingskey(p.settings)) {
            throw InputError(p.first.file, p.first.line,
                             "runs of another batch: point " + std::to_string(number) +
                                 " does not have the settings its number has in the sweep");
        }
    }
}

std::size_t indexof(const Axis& a, const SimulationSettings& s) {
    const int v = fieldvalue(s, a.field);
    return static_cast<std::size_t>(std::find(a.values.begin(), a.values.end(), v) - a.values.begin());
}

// Hands the replayed runs' per-turn statistics to the chart.
class Bands : public BatchSink {
public:
    void runs(std::span<const RunRecord>, std::span<const std::string>) override {}
    void pointdone(long long, const TurnStats* turns) override {
        if (turns) bands = turns->bands();
    }
    std::optional<ShareBands> bands;
};

// Why the files' runs cannot be charted, or empty.
std::string chartrefusal(const BatchOptions& options, const Sweep& sweep, const Combined& runs) {
    if (options.chart.empty()) return {};
    if (sweep.axes.size() > 2) {
        return "not allowed with " + std::to_string(sweep.axes.size()) +
               " swept settings in the files; allowed: --chart over at most two swept settings";
    }
    if (!sweep.axes.empty()) return {};
    if (!runs.seed()) {
        return "the chart of one point's turns replays its runs, which needs the batch seed; allowed: files "
               "that include the first piece, whose leading lines give it";
    }
    if (runs.stream() != SeededRandom::streamversion) {
        return "the chart of one point's turns replays its runs, and this tussle-batch makes those of " +
               streamtext(SeededRandom::streamversion) + " alone; the files hold runs of " +
               (runs.stream() ? streamtext(*runs.stream()) : std::string("no named stream"));
    }
    return {};
}

}  // namespace

int combineprogram(const BatchOptions& options, std::ostream& out, std::ostream& err) {
    Combined runs;
    std::string names;
    for (const std::string& f : options.statsfrom) names += (names.empty() ? "" : ", ") + f;
    runs.setfiles(names);
    try {
        for (const std::string& file : options.statsfrom) runs.read(file);
        runs.checkwhole();
    } catch (const InputError& e) {
        err << "tussle-batch: " << e.what() << "\n";
        return 2;
    }
    const auto& points = runs.points();
    const Sweep sweep = sweepof(points);
    const bool turnchart = !options.chart.empty() && sweep.axes.empty();
    if (const std::string why = chartrefusal(options, sweep, runs); !why.empty()) {
        err << "tussle-batch: --chart: " << why << "\n";
        return 2;
    }

    WorkerPool pool(options.threads);
    std::map<long long, std::shared_future<PointModel>> models;
    ModelNeeds needs;
    SweepChart chart;
    const bool sweepchart = !options.chart.empty() && !sweep.axes.empty();
    if (sweepchart) {
        chart.axes = sweep.axes;
        if (sweep.axes.size() == 2) {
            chart.strategies = {Strategy::Hawk};
        } else {
            std::array<bool, strategycount> seen{};
            for (const auto& [n, p] : points) {
                for (const Strategy s : strategiesinplay(p.settings))
                    seen[static_cast<std::size_t>(slot(s))] = true;
            }
            for (const Strategy s : codeorder) {
                if (seen[static_cast<std::size_t>(slot(s))]) chart.strategies.push_back(s);
            }
            needs.restshares = chart.strategies;
        }
    }
    for (const auto& [number, p] : points) {
        const SimulationSettings settings = p.settings;
        models[number] = pool.compute([settings, needs] { return pointmodel(settings, needs); });
    }

    const auto [from, to] = *points.begin()->second.runs.ranges().begin();
    std::string text =
        provenance(options.args, runs.seed(), runs.settingsline(sweep), runs.runsline(), runs.stream());
    if (points.size() == 1) text += theorytext(points.begin()->second.settings);
    text += statsheader() + "\n";
    for (const auto& [number, p] : points) {
        const PointModel model = models[number].get();
        const std::string columns = settingcolumns(number, p.settings);
        for (std::size_t i = 0; i < valuecount; ++i)
            appendstatsline(text, valuenames[i], describe(p.counts[i]), model.values[i], columns);
        if (!sweepchart) continue;
        SweepChartPoint c;
        for (const Axis& a : sweep.axes) c.at.push_back(indexof(a, p.settings));
        for (const Strategy s : chart.strategies) {
            const Statistics st = describe(p.counts[static_cast<std::size_t>(slot(s))]);
            c.mean.push_back(st.mean);
            c.low.push_back(st.ciLow ? st.ciLow : st.mean);
            c.high.push_back(st.ciHigh ? st.ciHigh : st.mean);
            c.expected.push_back(model.values[static_cast<std::size_t>(slot(s))]);
        }
        c.rest = model.restshares;
        chart.points.push_back(c);
    }

    std::optional<ShareBands> bands;
    if (turnchart) {
        BatchPlan plan;
        plan.sweep = sweep;
        plan.firstrun = from;
        plan.runs = to - from;
        plan.seed = *runs.seed();
        plan.threads = options.threads;
        plan.turnshares = strategiesinplay(sweep.base);
        Bands sink;
        runbatch(plan, pool, sink, nullptr);
        bands = sink.bands;
    }

    if (options.outputfile.empty()) {
        out << text;
        if (!out.flush()) throw std::runtime_error("cannot write to standard output");
    } else {
        writefile(options.outputfile, text);
    }
    if (bands) {
        writeturnchart(*bands, charttitle(sweep.base, to - from, from, *runs.seed()),
                       chartreferences(sweep.base, bands->strategies), options.chart);
    } else if (sweepchart) {
        chart.title = sweepcharttitle(sweep, runs.settingsline(sweep), to - from, from, runs.seed());
        writesweepchartfile(chart, options.chart);
    }
    return 0;
}

}  // namespace tussle::batch
