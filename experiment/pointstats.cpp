/*
 * Gathers run values into counts per point as the runs arrive, and turns finished counts into rows
 * that set the runs' statistics beside the model's expected values. One flat array holds a point's
 * counts, the extinctions' from valuecount and the final counts from finalcountsat, so adding and
 * reading must use the same offsets. The per-turn rows take a separate path, from summaries
 * already formed over the runs.
 */
#include "experiment/pointstats.h"

#include <cmath>

namespace tussle::experiment {

namespace {

// Percentiles read from a histogram are good to 0.002: more digits would
// claim what they do not hold.
std::optional<double> tothousandths(const std::optional<double>& v) {
    if (!v) return v;
    return std::round(*v * 1000) / 1000;
}

Statistics turnstatistic(const TurnSummary& t) {
    Statistics st;
    st.n = static_cast<std::size_t>(t.n);
    st.mean = t.mean;
    st.deviation = t.deviation;
    // The interval is the mean plus and minus t * deviation / sqrt(n), with n - 1 degrees of
    // freedom, so a single run gives none.
    if (t.deviation && t.n > 1) {
        const double half = tquantile975(t.n - 1) * *t.deviation / std::sqrt(static_cast<double>(t.n));
        st.ciLow = *t.mean - half;
        st.ciHigh = *t.mean + half;
    }
    st.p5 = tothousandths(t.p5);
    st.p50 = tothousandths(t.p50);
    st.p95 = tothousandths(t.p95);
    return st;
}

}  // namespace

void addrun(PointValueCounts& counts, const RunOutcome& outcome, const Extinction& extinct,
            bool finalcounts) {
    const RunValues values = runvalues(outcome);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A value the run does not have is left out, not counted as zero, so n can differ between
        // the values of one point.
        if (values[i]) counts[i].add(*values[i]);
    }
    addextinction(counts.data() + valuecount, extinct);
    if (finalcounts) addfinalcounts(counts.data() + finalcountsat, outcome);
}

void PointCounts::add(std::span<const RunRecord> records) {
    for (const RunRecord& r : records) addrun(counts_[r.point], r.outcome, r.extinct, finalcounts_);
}

// Call it once the point's last run is added: a later add() would start the point again from
// nothing.
PointValueCounts PointCounts::take(long long point) {
    PointValueCounts counts = std::move(counts_[point]);
    counts_.erase(point);
    return counts;
}

std::array<std::string_view, statsrowcount> statsrownames() {
    std::array<std::string_view, statsrowcount> names;
    for (std::size_t i = 0; i < valuecount; ++i) names[i] = valuenames[i];
    for (std::size_t i = 0; i < extinctionstats; ++i) names[valuecount + i] = extinctionstatnames[i];
    return names;
}

std::array<StatsRow, statsrowcount> pointstatistics(const PointValueCounts& counts, const PointModel& model) {
    std::array<StatsRow, statsrowcount> rows;
    for (std::size_t i = 0; i < valuecount; ++i)
        rows[i] = {valuenames[i], describe(counts[i]), model.values[i]};
    const auto extinct = extinctionstatistics(counts.data() + valuecount);
    for (std::size_t i = 0; i < extinctionstats; ++i)
        rows[valuecount + i] = {extinctionstatnames[i], extinct[i], std::nullopt};
    return rows;
}

std::vector<TurnRow> turnstatistics(const TurnStats& turns, const PointModel* model,
                                    const TurnSampling& sampling) {
    const std::size_t width = turns.strategies().size();
    std::vector<TurnRow> rows;
    rows.reserve(static_cast<std::size_t>(turns.turns()) * width);
    for (int turn = 1; turn <= turns.turns(); ++turn) {
        for (std::size_t s = 0; s < width; ++s) {
            // The model's shares lie in the same order: with three strategies, turn 2 and s = 1
            // give index 4. A null model or a shorter list leaves the expected value empty.
            const std::size_t at = static_cast<std::size_t>(turn - 1) * width + s;
            rows.push_back({sampling.turnat(turn),
                            {valuenames[static_cast<std::size_t>(slot(turns.strategies()[s]))],
                             turnstatistic(turns.at(turn, s)),
                             model && at < model->turnshares.size() ? model->turnshares[at] : std::nullopt}});
        }
    }
    return rows;
}

}  // namespace tussle::experiment
