// Statistics of a batch's points: the counts of each run value over a point's
// runs, gathered as the runs come in, and what they give beside this model's
// expected values. The --stats table and its frame in Python are formed from these.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "experiment/extinction.h"
#include "experiment/mapvalues.h"
#include "experiment/pointmodel.h"
#include "experiment/runner.h"
#include "experiment/runvalues.h"
#include "experiment/statistics.h"
#include "experiment/turnsampling.h"
#include "experiment/turnstats.h"
#include "experiment/valuecounts.h"

namespace tussle::experiment {

// The run values' counts, the extinctions', then the final counts'
// (experiment/mapvalues.h).
using PointValueCounts = std::array<ValueCounts, pointcountsize>;

// The counts of the points whose runs are still coming in; the final counts
// only where `finalcounts` asks for them, as only a chart shows them.
class PointCounts {
public:
    explicit PointCounts(bool finalcounts = false) : finalcounts_(finalcounts) {}
    void add(std::span<const RunRecord> records);
    // The point's counts, which the object then forgets.
    PointValueCounts take(long long point);

private:
    bool finalcounts_;
    std::map<long long, PointValueCounts> counts_;
};

// One line of statistics: the value's name as its column is named, the runs'
// statistics and this model's expected value.
struct StatsRow {
    std::string_view value;
    Statistics statistics;
    std::optional<double> expected;
};

// One row per run value, in the order of the per-run columns, then two per
// extinction.
inline constexpr std::size_t statsrowcount = valuecount + extinctionstats;
// The names of the rows, in their order.
std::array<std::string_view, statsrowcount> statsrownames();
std::array<StatsRow, statsrowcount> pointstatistics(const PointValueCounts& counts, const PointModel& model);

// One row per recorded turn and strategy of `turns`, turn by turn, each row
// with its turn as `sampling` gives it; `model` holds the expected shares of
// the same strategies at the same turns, or is null where there are none
// (one population of two alone).
struct TurnRow {
    int turn = 0;
    StatsRow row;
};
std::vector<TurnRow> turnstatistics(const TurnStats& turns, const PointModel* model,
                                    const TurnSampling& sampling = {});

// Counts one run's values into its point's counts; its final counts too where asked.
void addrun(PointValueCounts& counts, const RunOutcome& outcome, const Extinction& extinct, bool finalcounts);

}  // namespace tussle::experiment
