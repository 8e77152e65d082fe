// What each chart of the run shows, in words, for a screen reader: where
// each line starts and ends, what this model expects at the last turn, the
// game's equilibrium and this model's rest point. One sentence a fact, so
// that whatever a chart comes to draw adds its own.
#pragma once

#include <QString>
#include <QStringList>

#include "charts/chartparts.h"
#include "experiment/repeat.h"

namespace tussle {
struct ExpectedPath;
}

namespace tussle::ui {

class ResultsModel;

// The charts' titles, which name their views too.
inline constexpr const char* sharestitle = "Share of each strategy per turn";
inline constexpr const char* sizestitle = "Population size per turn";
inline constexpr const char* trajectorytitle = "Hawk shares of the two populations";
inline constexpr const char* runstitle = "Share of each strategy over many runs";

struct ChartWords {
    QStringList shares;
    QStringList sizes;
    QStringList trajectory;  // two populations only
};

// The model must show a run; the path is this model's for the run's settings,
// the levels are the reference lines that the share chart draws.
ChartWords chartwords(const ResultsModel& model, const ExpectedPath& path, const charts::HawkLevels& levels);

// What the chart of many runs shows: each strategy's mean share at the first
// and the last turn, its 5th to 95th percentile there, and the same reference
// lines, which the many runs of the run's settings share.
QStringList repeatwords(const experiment::RepeatResult& result, const charts::HawkLevels& levels);

}  // namespace tussle::ui
