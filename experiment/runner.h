// Runs the runs of a batch over a pool of threads and hands back their
// results in run order: point by point, each point's runs in turn.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "experiment/extinction.h"
#include "experiment/pool.h"
#include "experiment/sweep.h"
#include "experiment/turndistance.h"
#include "experiment/turnsampling.h"
#include "experiment/turnstats.h"
#include "sim/run.h"
#include "sim/settings.h"

namespace tussle::experiment {

struct RunRecord {
    long long point = 0;
    long long run = 0;  // its number within its point
    std::uint64_t seed = 0;
    RunOutcome outcome;
    Extinction extinct;
};

// What each run adds to the text handed back with it.
enum class RunText {
    None,
    Lines,   // its line of the per-run CSV
    Tables,  // its results table; in a sweep led by a comment line naming the run
    Long,    // its counts at each turn, in the long form of experiment/longform.h
};

struct BatchPlan {
    Sweep sweep;
    long long firstrun = 0;
    long long runs = 1;  // of each point
    // The runs [from, to) of the whole batch, counted point by point; to -1
    // for every run.
    long long from = 0;
    long long to = -1;
    std::uint64_t seed = 0;
    int threads = 1;
    RunText text = RunText::None;
    // Per-turn statistics of each point's shares of these strategies; none
    // when empty.
    std::vector<Strategy> turnshares;
    // With turnshares, the turns recorded: every `every`-th and the last
    // (experiment/turnsampling.h); the statistics are indexed by their place
    // among them.
    int every = 1;
    // With turnshares, also those of each population of the two-population
    // points, and how far apart their mixes lie.
    bool perpopulation = false;
    // With perpopulation, also those over both populations of the
    // two-population points; without, pointdone is given none for them.
    bool pooled = true;
    // The most points a block of runs handed over together may span, where
    // the sink holds something for each point until it is done; 0 for no bound.
    long long pointsheld = 0;

    long long end() const { return to < 0 ? sweep.points() * runs : to; }
};

class BatchSink {
public:
    virtual ~BatchSink() = default;
    // Consecutive runs in order, with the texts the plan asks for, to be
    // written in order.
    virtual void runs(std::span<const RunRecord> records, std::span<const std::string> texts) = 0;
    // Every run of the point in the plan's range has been handed over; with
    // the point's per-turn statistics when the plan asks for them (over both
    // populations of a two-population point only where it asks for those).
    virtual void pointdone(long long point, const TurnStats* turns) = 0;
    // Before pointdone, where the plan asks for each population's per-turn
    // statistics and the point has two populations.
    virtual void populationsdone(long long, const TurnStats&, const TurnStats&) {}
    // With populationsdone: the distance between the two populations' mixes.
    virtual void distancedone(long long, const TurnDistance&) {}
};

// One run with SeededRandom(seed) through the engine's turn loop. Appends its
// table to `table` when not null; writes its per-turn record to `turns`
// (TurnStats' layout for `strategies`) when not null. With `eachpopulation`, a
// two-population run's record of each turn goes on with population 1's and
// then population 2's. Each turn's record lies `turnapart` values after the
// last (0: right after it), so that the records of many runs may be kept turn
// by turn. The record holds every `every`-th turn and the last.
RunRecord simulaterun(const SimulationSettings& settings, long long point, long long run, std::uint64_t seed,
                      std::string* table, TurnRecord* turns, const std::vector<Strategy>& strategies,
                      std::size_t turnapart = 0, bool eachpopulation = false, int every = 1);

// The bytes of per-turn statistics the batch holds at once: those of each
// point it holds, over the populations and of each, at the most turns.
std::size_t heldturnbytes(const BatchPlan& plan);

// Calls the sink on the calling thread; progress with the runs done so far,
// about ten times a second. Memory stays bounded whatever the number of runs,
// points and threads.
// A call of progress that throws stops the batch: the runs not yet started are
// dropped and those running waited for before the exception goes on.
void runbatch(const BatchPlan& plan, WorkerPool& pool, BatchSink& sink,
              const std::function<void(long long)>& progress);

}  // namespace tussle::experiment
