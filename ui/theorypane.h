// The chart window's "What to expect": the words of tussle-batch --theory for
// the settings of the run shown (theoryparts), and the numbers of its many
// runs when made.
#pragma once

#include <QString>

#include "experiment/repeat.h"
#include "experiment/theory.h"

namespace tussle::ui {

// Rich text: the many runs' mean final shares in bold where `repeat` is not
// null, then a paragraph for each part's lead line, its other lines listed
// below it.
QString theoryhtml(const experiment::TheoryParts& parts, const experiment::RepeatResult* repeat);

}  // namespace tussle::ui
