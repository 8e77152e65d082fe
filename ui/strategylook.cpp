/*
 * Constant tables keyed by the two strategy flags. Each case pairs a list of widget names to show
 * with a state for each of the four lists, and a separate table names the parts that come and go.
 * Nothing is computed here: the two functions hand out spans over these arrays, which last as long
 * as the program, so callers may keep them. The names are plain strings that the compiler cannot
 * check, so a renamed widget must be renamed here as well.
 */
#include "ui/strategylook.h"

namespace tussle::ui {

namespace {

// Uses the same eight lines as the Retaliator-only table; the cells differ, ending in b here and
// in r there.
constexpr const char* bullyonly[] = {
    "Line7",     "Line8",     "Line9",    "Line10",   "Line11",   "Line12",   "Line13",   "Line14",
    "lblbully1", "lblbully2", "lblr1c3b", "lblr2c3b", "lblr3c3b", "lblr3c2b", "lblr3c1b",
};

// With both strategies the third row and column keep the b cells, and Retaliator moves to the
// fourth: lblretaliate3 and lblretaliate4 replace lblretaliate1 and lblretaliate2, and the c4 and
// r4 cells replace the r ones.
constexpr const char* both[] = {
    "Line7",         "Line8",    "Line9",    "Line10",   "Line11",    "Line12",    "Line13",
    "Line14",        "Line15",   "Line16",   "Line17",   "Line18",    "Line19",    "Line20",
    "Line21",        "Line22",   "Line23",   "Line24",   "lblbully1", "lblbully2", "lblretaliate3",
    "lblretaliate4", "lblr1c3b", "lblr2c3b", "lblr3c3b", "lblr3c2b",  "lblr3c1b",  "lblr1c4",
    "lblr2c4",       "lblr3c4",  "lblr4c4",  "lblr4c3",  "lblr4c2",   "lblr4c1",
};

constexpr const char* retaliatoronly[] = {
    "Line7",         "Line8",         "Line9",    "Line10",   "Line11",   "Line12",   "Line13",   "Line14",
    "lblretaliate1", "lblretaliate2", "lblr1c3r", "lblr2c3r", "lblr3c3r", "lblr3c2r", "lblr3c1r",
};

// An empty span, so a loop over the shown parts does nothing in this case.
constexpr std::span<const char* const> neither{};

using S = ListState;

// The second list of a strategy in play depends on the population mode, so it is OnInTwoPops
// rather than On.
constexpr ListLook bullyonlylists[] = {
    {"cbobullyset1", "lblbullyset1", S::On},
    {"cbobullyset2", "lblbullyset2", S::OnInTwoPops},
    {"cboretaliateset1", "lblretaliateset1", S::Off},
    {"cboretaliateset2", "lblretaliateset2", S::Off},
};

constexpr ListLook bothlists[] = {
    {"cbobullyset1", "lblbullyset1", S::On},
    {"cbobullyset2", "lblbullyset2", S::OnInTwoPops},
    {"cboretaliateset1", "lblretaliateset1", S::On},
    {"cboretaliateset2", "lblretaliateset2", S::OnInTwoPops},
};

constexpr ListLook retaliatoronlylists[] = {
    {"cbobullyset1", "lblbullyset1", S::Off},
    {"cbobullyset2", "lblbullyset2", S::Off},
    {"cboretaliateset1", "lblretaliateset1", S::On},
    {"cboretaliateset2", "lblretaliateset2", S::OnInTwoPops},
};

constexpr ListLook neitherlists[] = {
    {"cbobullyset1", "lblbullyset1", S::Off},
    {"cbobullyset2", "lblbullyset2", S::Off},
    {"cboretaliateset1", "lblretaliateset1", S::Off},
    {"cboretaliateset2", "lblretaliateset2", S::Off},
};

// Each pair of flags occurs exactly once, so one row matches whatever the boxes say; true, false
// finds the Bully-only row.
constexpr StrategyCase cases[] = {
    {true, false, bullyonly, bullyonlylists},
    {true, true, both, bothlists},
    {false, true, retaliatoronly, retaliatoronlylists},
    {false, false, neither, neitherlists},
};

// The union of the three shown tables, 41 names without repeats. A name added to one of those
// belongs here too, or hiding these would leave it on show.
constexpr const char* extras[] = {
    "Line7",         "Line8",         "Line9",         "Line10",   "Line11",    "Line12",    "Line13",
    "Line14",        "Line15",        "Line16",        "Line17",   "Line18",    "Line19",    "Line20",
    "Line21",        "Line22",        "Line23",        "Line24",   "lblbully1", "lblbully2", "lblretaliate1",
    "lblretaliate2", "lblretaliate3", "lblretaliate4", "lblr1c3b", "lblr2c3b",  "lblr3c3b",  "lblr3c2b",
    "lblr3c1b",      "lblr1c3r",      "lblr2c3r",      "lblr3c3r", "lblr3c2r",  "lblr3c1r",  "lblr1c4",
    "lblr2c4",       "lblr3c4",       "lblr4c4",       "lblr4c3",  "lblr4c2",   "lblr4c1",
};

}  // namespace

std::span<const char* const> extracells() { return extras; }

std::span<const StrategyCase> strategycases() { return cases; }

}  // namespace tussle::ui
