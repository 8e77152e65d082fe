#include "experiment/runner.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "experiment/csv.h"
#include "experiment/longform.h"
#include "sim/results.h"
#include "sim/resultstext.h"

namespace tussle::experiment {

namespace {

// Each recorded turn's total and members of each strategy in `strategies`,
// over the populations that take part; with `each`, beside it those of
// population 1 and then population 2 alone. Each recorded turn's record
// `turnapart` values after the last.
class TurnRecorder {
public:
    TurnRecorder(TurnRecord* out, const std::vector<Strategy>& strategies, bool both, bool each,
                 std::size_t turnapart, TurnSampling sampling)
        : out_(out),
          strategies_(strategies),
          both_(both),
          each_(each && both),
          turnapart_(turnapart),
          every_(sampling.every),
          last_(sampling.turns),
          next_(sampling.turnat(1)) {}

    void operator()(int turn, const Counts& pop1, const Counts& pop2) {
        // A count down rather than a division each turn: the turns between
        // records cost a compare.
        if (turn != next_) return;
        next_ = std::min(next_ + every_, last_);
        TurnRecord* row = out_;
        out_ += turnapart_;
        row[0] = static_cast<TurnRecord>(total(pop1) + (both_ ? total(pop2) : 0));
        for (std::size_t i = 0; i < strategies_.size(); ++i) {
            row[1 + i] = static_cast<TurnRecord>(countof(pop1, strategies_[i]) +
                                                 (both_ ? countof(pop2, strategies_[i]) : 0));
        }
        if (!each_) return;
        for (std::size_t p = 0; p < 2; ++p) {
            const Counts& counts = p == 0 ? pop1 : pop2;
            TurnRecord* own = row + (p + 1) * (strategies_.size() + 1);
            own[0] = static_cast<TurnRecord>(total(counts));
            for (std::size_t i = 0; i < strategies_.size(); ++i)
                own[1 + i] = static_cast<TurnRecord>(countof(counts, strategies_[i]));
        }
    }

private:
    TurnRecord* out_;
    const std::vector<Strategy>& strategies_;
    bool both_;
    bool each_;
    std::size_t turnapart_;
    int every_;
    int last_;
    int next_;
};

// A point's per-turn statistics: over the populations that take part, then,
// where asked for, of each population of a two-population point.
struct PointTurns {
    std::unique_ptr<TurnStats> all;
    std::array<std::unique_ptr<TurnStats>, 2> each;
    std::unique_ptr<TurnDistance> distance;
};

// How the runs are cut up. A block's runs are handed to the sink together; a
// chunk's runs are one task. Blocks are held to a few megabytes whatever the
// number of threads, and chunks to a few milliseconds of work.
struct Layout {
    long long blockruns = 1;
    long long chunkruns = 1;
    int depth = 3;               // blocks in flight
    long long pointsheld = 1;    // points a block may span, with per-turn statistics or the plan's bound
    std::size_t recordsize = 0;  // TurnRecord values per run
    std::size_t groups = 1;      // records per run: over the populations, then each population's
    std::size_t runvalues = 0;   // TurnRecord values of a run's turn: each group's total and members
    int turns = 0;               // the most of any point
    int recorded = 0;            // the turns recorded of the point with the most
    int pieces = 1;              // turn ranges added on their own
};

Layout layoutof(const BatchPlan& plan, int threads) {
    // Work is cut for the threads that can run at once: more than the cores
    // would only make the pieces smaller.
    threads = std::clamp(threads, 1, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    // Per-turn statistics take each cell of a point's histograms from memory
    // once a block: larger blocks of records for them take it less often.
    // A run of more turns than are recorded is long: its own work outweighs
    // the statistics' memory, and smaller blocks keep its records few.
    const std::size_t blockbytes = (plan.turnshares.empty() || plan.every > 1 ? 8u : 32u) << 20;
    constexpr std::size_t heldbytes = 16u << 20;
    constexpr double chunknanoseconds = 2e6, turnnanoseconds = 60;
    Layout l;
    l.turns = plan.sweep.mostturns();
    l.recorded = TurnSampling{plan.every, l.turns}.recorded();
    std::size_t perrun = sizeof(RunRecord);
    if (plan.text == RunText::Lines) perrun += 320;
    // A table is formed whole before its text: each run in flight holds both.
    if (plan.text == RunText::Tables)
        perrun += (80 + sizeof(ResultsRow)) * static_cast<std::size_t>(l.turns + 2);
    if (plan.text == RunText::Long) perrun += longrunbytes(l.turns, 2);
    if (!plan.turnshares.empty()) {
        l.groups = plan.perpopulation && plan.sweep.twopopulations() ? 3 : 1;
        l.runvalues = l.groups * (plan.turnshares.size() + 1);
        l.recordsize = l.runvalues * static_cast<std::size_t>(l.recorded);
        perrun += l.recordsize * sizeof(TurnRecord);
        l.pointsheld = static_cast<long long>(std::max<std::size_t>(
            2, heldbytes / (l.groups * TurnStats::bytes(plan.turnshares.size(), l.recorded))));
        l.pieces = std::min(l.recorded, 4 * threads);
    }
    l.blockruns = std::clamp<long long>(static_cast<long long>(blockbytes / perrun), 1, 1 << 14);
    if (plan.pointsheld > 0)
        l.pointsheld = plan.turnshares.empty() ? plan.pointsheld : std::min(l.pointsheld, plan.pointsheld);
    l.chunkruns = std::clamp<long long>(
        static_cast<long long>(chunknanoseconds / (turnnanoseconds * l.turns)), 1, 1024);
    l.chunkruns = std::max<long long>(1, std::min(l.chunkruns, l.blockruns / threads));
    return l;
}

}  // namespace

std::size_t heldturnbytes(const BatchPlan& plan) {
    if (plan.turnshares.empty()) return 0;
    const Layout l = layoutof(plan, 1);
    const bool each = plan.perpopulation && plan.sweep.twopopulations();
    const std::size_t groups = each ? (plan.pooled ? 3 : 2) : 1;
    const auto points = static_cast<std::size_t>(std::min(l.pointsheld, plan.sweep.points()));
    return points * (groups * TurnStats::bytes(plan.turnshares.size(), l.recorded) +
                     (each ? TurnDistance::bytes(l.recorded) : 0));
}

namespace {

// Drops the tasks that wait and waits for those running; declared after what
// they refer to, so that a failure unwinds nothing they still use.
struct Drain {
    WorkerPool& pool;
    int unwinding = std::uncaught_exceptions();
    ~Drain() {
        if (std::uncaught_exceptions() > unwinding) pool.cancel();
    }
};

// The line writers of a batch, kept from chunk to chunk: a batch of short
// runs has far more chunks than the fractions it meets. No more than a
// writer a core, so that memory does not grow with the threads; a chunk that
// finds none free forms its lines without one.
class LineWriters {
public:
    // A writer until it ends, or none.
    struct Lease {
        LineWriters& from;
        std::unique_ptr<RunLineWriter> writer;
        Lease(LineWriters& f, std::unique_ptr<RunLineWriter> w) : from(f), writer(std::move(w)) {}
        Lease(const Lease&) = delete;
        ~Lease() {
            if (!writer) return;
            const std::lock_guard lock(from.mutex_);
            from.free_.push_back(std::move(writer));
        }
        void append(std::string& out, const RunRecord& record, std::string_view columns) const {
            if (writer) {
                writer->append(out, record, columns);
            } else {
                appendrunline(out, record, columns);
            }
        }
    };

    Lease take() {
        const std::lock_guard lock(mutex_);
        if (!free_.empty()) {
            std::unique_ptr<RunLineWriter> w = std::move(free_.back());
            free_.pop_back();
            return {*this, std::move(w)};
        }
        if (made_ >= most_) return {*this, nullptr};
        ++made_;
        return {*this, std::make_unique<RunLineWriter>()};
    }

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<RunLineWriter>> free_;
    unsigned made_ = 0;
    const unsigned most_ = std::max(1u, std::thread::hardware_concurrency());
};

struct Block {
    long long start = 0;
    long long end = 0;
    std::vector<RunRecord> records;
    std::vector<std::string> texts;  // one per chunk
    // Layout::recordsize per run, turn by turn: each turn's runs side by side,
    // so that the runs of one turn are added to the statistics in order.
    std::vector<TurnRecord> turns;
    std::atomic<long long> pending{0};
};

// What the sink is told once a block is in: the points that end in it.
std::vector<long long> pointsending(const Block& b, long long runs, long long to) {
    std::vector<long long> out;
    for (long long p = b.start / runs; p <= (b.end - 1) / runs; ++p) {
        const long long last = std::min(to, (p + 1) * runs) - 1;
        if (last >= b.start && last < b.end) out.push_back(p);
    }
    return out;
}

}  // namespace

RunRecord simulaterun(const SimulationSettings& settings, long long point, long long run, std::uint64_t seed,
                      std::string* table, TurnRecord* turns, const std::vector<Strategy>& strategies,
                      std::size_t turnapart, bool eachpopulation, int every) {
    RunRecord record;
    record.point = point;
    record.run = run;
    record.seed = seed;
    SeededRandom random(seed);
    ExtinctionWatch watch(settings);
    if (table == nullptr && turns == nullptr) {
        record.outcome = runturns(settings, random, watch);  // the plain CSV: no other per-turn record
        record.extinct = watch.result();
        return record;
    }
    validatesettings(settings);  // before the table is sized from the settings
    ResultsTable results = table ? ResultsTable::headed(settings.turns + 1) : ResultsTable();
    TableWriter writer(results, settings);
    const bool both = settings.mode == PopulationMode::TwoPopulations;
    const std::size_t groups = eachpopulation && both ? 3 : 1;
    TurnRecorder recorder(turns, strategies, both, eachpopulation,
                          turnapart > 0 ? turnapart : groups * (strategies.size() + 1),
                          TurnSampling{every, settings.turns});
    record.outcome = runturns(settings, random, [&](int turn, const Counts& pop1, const Counts& pop2) {
        watch(turn, pop1, pop2);
        if (table) writer(turn, pop1, pop2);
        if (turns) recorder(turn, pop1, pop2);
    });
    record.extinct = watch.result();
    if (table) appendtable(*table, results);
    return record;
}

namespace {

// One batch on its way through the pool: blocks of runs in flight, each cut
// into chunks of runs that are tasks of their own, handed to the sink in order.
class BatchRun {
public:
    BatchRun(const BatchPlan& plan, WorkerPool& pool, BatchSink& sink,
             const std::function<void(long long)>& progress)
        : plan_(plan),
          pool_(pool),
          sink_(sink),
          progress_(progress),
          runs_(plan.runs),
          to_(plan.end()),
          layout_(layoutof(plan, pool.threads())),
          notes_(plan.text == RunText::Tables && !plan.sweep.axes.empty()) {}

    void run() {
        // On a failure, nothing a task refers to may go before the tasks have ended.
        const Drain drain{pool_};
        long long next = plan_.from;
        while (next < to_ || !inflight_.empty()) {
            while (next < to_ && static_cast<int>(inflight_.size()) < layout_.depth) next = submit(next);
            Block& b = *inflight_.front();
            pool_.waituntil([&] { return b.pending.load() == 0; }, [this] { tick(); });
            if (!plan_.turnshares.empty()) addturns(b);
            handover(b);
            spare_ = std::move(inflight_.front());
            inflight_.pop_front();
            tick();
        }
    }

private:
    void tick() {
        if (progress_) progress_(done_.load());
    }

    // The runs [from, until) of the block, into its records and its text `index`.
    void chunk(Block& b, std::size_t index, long long from, long long until) {
        long long point = -1;
        SimulationSettings settings;
        std::uint64_t key = 0;
        std::string columns;
        std::string& text = b.texts[index];
        const bool lines = plan_.text == RunText::Lines;
        // The writer goes back before the chunk counts as done: the batch,
        // which owns the writers, may end as soon as its last chunk is done.
        {
            const LineWriters::Lease writer = lines ? writers_.take() : LineWriters::Lease{writers_, nullptr};
            if (lines) text.reserve(static_cast<std::size_t>(until - from) * 300);
            for (long long g = from; g < until; ++g) {
                if (g / runs_ != point) {
                    point = g / runs_;
                    settings = plan_.sweep.at(point);
                    key = settingskey(settings);
                    if (plan_.text == RunText::Lines)
                        columns = settingcolumns(point, settings, plan_.sweep.columns());
                }
                const long long run = plan_.firstrun + g % runs_;
                const std::uint64_t seed = runseed(plan_.seed, key, run);
                const std::size_t at = static_cast<std::size_t>(g - b.start);
                if (notes_) {
                    text += "# point " + std::to_string(point) + " (" + plan_.sweep.label(point) + "), run " +
                            std::to_string(run) + ", seed " + std::to_string(seed) + "\n";
                }
                if (plan_.text == RunText::Long) {
                    b.records[at] = appendlongrun(text, settings, point, run, seed);
                    continue;
                }
                RunRecord& record = b.records[at] = simulaterun(
                    settings, point, run, seed, plan_.text == RunText::Tables ? &text : nullptr,
                    layout_.recordsize ? b.turns.data() + at * layout_.runvalues : nullptr, plan_.turnshares,
                    b.records.size() * layout_.runvalues, layout_.groups > 1, plan_.every);
                if (lines) writer.append(text, record, columns);
            }
        }
        done_.fetch_add(until - from);
        b.pending.fetch_sub(1);
    }

    // Puts the block that starts at run `start` in flight; the run after it.
    long long submit(long long start) {
        auto b = spare_ ? std::move(spare_) : std::make_unique<Block>();
        for (std::string& text : b->texts) text.clear();
        b->start = start;
        b->end = std::min(to_, start + layout_.blockruns);
        if (!plan_.turnshares.empty() || plan_.pointsheld > 0)
            b->end = std::min(b->end, (start / runs_ + layout_.pointsheld) * runs_);
        b->records.resize(static_cast<std::size_t>(b->end - b->start));
        b->turns.resize(layout_.recordsize * b->records.size());
        const long long chunks = (b->end - b->start + layout_.chunkruns - 1) / layout_.chunkruns;
        b->texts.resize(static_cast<std::size_t>(chunks));
        b->pending = chunks;
        Block* block = b.get();
        for (long long c = 0; c < chunks; ++c) {
            const long long from = block->start + c * layout_.chunkruns;
            const long long until = std::min(block->end, from + layout_.chunkruns);
            pool_.post(
                [this, block, c, from, until] { chunk(*block, static_cast<std::size_t>(c), from, until); });
        }
        inflight_.push_back(std::move(b));
        return block->end;
    }

    // The per-turn statistics of the points the block's runs belong to: each
    // point's, and where the record is longer each population's.
    struct Held {
        std::array<TurnStats*, 3> stats;
        TurnDistance* distance;
    };
    std::vector<Held> turnstatsof(const Block& b) {
        std::vector<Held> stats;
        for (long long p = b.start / runs_; p <= (b.end - 1) / runs_; ++p) {
            const auto [found, fresh] = held_.try_emplace(p);
            PointTurns& slot = found->second;
            if (fresh) {
                const SimulationSettings settings = plan_.sweep.at(p);
                const int recorded = TurnSampling{plan_.every, settings.turns}.recorded();
                const bool each = layout_.groups > 1 && settings.mode == PopulationMode::TwoPopulations;
                if (!each || plan_.pooled) slot.all = std::make_unique<TurnStats>(plan_.turnshares, recorded);
                for (std::size_t g = 0; g < 2 && each; ++g)
                    slot.each[g] = std::make_unique<TurnStats>(plan_.turnshares, recorded);
                if (each) slot.distance = std::make_unique<TurnDistance>(plan_.turnshares.size(), recorded);
            }
            stats.push_back({{slot.all.get(), slot.each[0].get(), slot.each[1].get()}, slot.distance.get()});
        }
        return stats;
    }

    // Each turn range of the block is added by one task.
    void addturns(const Block& b) {
        const std::vector<Held> stats = turnstatsof(b);
        const long long first = b.start / runs_;
        const std::size_t part = layout_.runvalues / layout_.groups;  // one group's values of a turn
        const std::size_t turnapart = b.records.size() * layout_.runvalues;
        std::atomic<int> pieces{layout_.pieces};
        const Drain piecesdrain{pool_};
        for (int piece = 0; piece < layout_.pieces; ++piece) {
            const int fromturn =
                1 + static_cast<int>(static_cast<long long>(layout_.recorded) * piece / layout_.pieces);
            const int toturn =
                1 + static_cast<int>(static_cast<long long>(layout_.recorded) * (piece + 1) / layout_.pieces);
            pool_.post(
                [&, fromturn, toturn] {
                    for (long long g = b.start; g < b.end;) {
                        // The block's runs of one point at once, and of each
                        // population's record where it has them.
                        const long long p = g / runs_;
                        const long long end = std::min(b.end, (p + 1) * runs_);
                        const auto& point = stats[static_cast<std::size_t>(p - first)];
                        const TurnRecord* record =
                            b.turns.data() + static_cast<std::size_t>(g - b.start) * layout_.runvalues;
                        const auto runs = static_cast<std::size_t>(end - g);
                        const std::size_t apart = layout_.runvalues;
                        for (std::size_t k = 0; k < 3; ++k) {
                            if (point.stats[k])
                                point.stats[k]->add(record + k * part, apart, turnapart, runs, fromturn,
                                                    toturn);
                        }
                        if (point.distance)
                            point.distance->add(record + part, record + 2 * part, apart, turnapart, runs,
                                                fromturn, toturn);
                        g = end;
                    }
                    pieces.fetch_sub(1);
                },
                true);
        }
        pool_.waituntil([&] { return pieces.load() == 0; }, [this] { tick(); });
    }

    // The block's runs to the sink, and the points that end in it.
    void handover(const Block& b) {
        sink_.runs(b.records, b.texts);
        for (const long long p : pointsending(b, runs_, to_)) {
            const auto found = held_.find(p);
            if (found == held_.end()) {
                sink_.pointdone(p, nullptr);
                continue;
            }
            const PointTurns& turns = found->second;
            if (turns.each[0]) sink_.populationsdone(p, *turns.each[0], *turns.each[1]);
            if (turns.distance) sink_.distancedone(p, *turns.distance);
            sink_.pointdone(p, turns.all.get());
            held_.erase(found);
        }
    }

    const BatchPlan& plan_;
    WorkerPool& pool_;
    BatchSink& sink_;
    const std::function<void(long long)>& progress_;
    const long long runs_;
    const long long to_;
    const Layout layout_;
    const bool notes_;
    std::atomic<long long> done_{0};
    std::deque<std::unique_ptr<Block>> inflight_;
    // A block whose runs the sink has taken, kept for the next: its buffers
    // are then written again where they are, not taken afresh from the system.
    std::unique_ptr<Block> spare_;
    std::map<long long, PointTurns> held_;
    LineWriters writers_;
};

}  // namespace

void runbatch(const BatchPlan& plan, WorkerPool& pool, BatchSink& sink,
              const std::function<void(long long)>& progress) {
    BatchRun(plan, pool, sink, progress).run();
}

}  // namespace tussle::experiment
