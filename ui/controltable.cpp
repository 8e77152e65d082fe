/*
 * Describes the main window as constant data: a table with one row per control and a list of names
 * in Tab order. A row gives a control's kind, parent, place, caption, look and first visibility.
 * Names join the tables: a row finds its frame by name, the Tab order refers to rows by name, and
 * the screen reader names use the same ones. The compiler does not check these strings, so a
 * control renamed here must be renamed in each place that uses it. Frames stand before the rows
 * placed inside them.
 */
#include "ui/controltable.h"

#include <array>

namespace tussle::ui {

namespace {

// The parent of the rows that lie directly in the window; test for null before reading a parent as
// text. Other rows name a frame of the first block, and their left and top count from that frame's
// corner, which is why the two population frames can hold nearly the same numbers. For example,
// cbohawkset1 at (1080, 240) in Frapop1, itself at (5160, 120), lies at (6240, 360) in the window.
// Moving a frame's row therefore moves everything in it, with no change to the other rows.
constexpr const char* window = nullptr;
// Marks what is visible at first: everything outside the matrix frame, and within it the matrix of
// Hawk and Dove alone. That is Line1 to Line6, which draw the grid from (1200, 840) to (2880,
// 2040), with four cells, two column headers, two row headers and the two population titles. A
// line with a width or height of 0 is a real one: Line2, with width 0 and height 1200, runs
// straight down from (1200, 840) to (1200, 2040).
constexpr bool shown = true;
// Marks the parts of the larger matrices. Line7 to Line14 add the third row and column, out to
// (3720, 2640), and Line15 to Line24 the fourth, out to (4560, 3240). The b and r cells lie on the
// same places: row 2, column 3 is at 1320 + 840 * 2 = 3000 and 1080 + 600 = 1680 for both lblr2c3b
// and lblr2c3r. Their backgrounds are transparent, so showing both sets at once would print one
// payoff over the other; the same holds for the Bully and Retaliator headers of the third row and
// column.
constexpr bool hidden = false;

// A line runs from (left, top) to (left + width, top + height).
// clang-format off
constexpr ControlRow rows[] = {
    // name               kind          parent        left   top  width height caption                  look                    laid out
    {"Framatrix",         Kind::Frame,  window,        120,    0, 4815, 3495, "",                        Plain,                  shown},
    {"Frapop1",           Kind::Frame,  window,       5160,  120, 3855, 1335, "Population1",             Plain,                  shown},
    {"Frapop2",           Kind::Frame,  window,       5160, 1560, 3855, 1335, "Population2",             Plain,                  shown},
    {"cmddefault",        Kind::Button, window,       5400, 3000, 1455,  495, "&Default",                Plain,                  shown},
    {"cmdstart",          Kind::Button, window,       7200, 3000, 1455,  495, "&Start Simualtion",       Plain,                  shown},
    {"fraresults",        Kind::Frame,  window,        120, 3600, 4695, 1695, "",                        Plain,                  shown},
    {"Frapop",            Kind::Frame,  window,       4920, 3600, 4215, 1695, "",                        Plain,                  shown},
    {"grdresults",        Kind::Grid,   window,        120, 5400, 9015, 2775, "",                        Plain,                  shown},

    {"lblhawkset1",       Kind::Label,  "Frapop1",     120,  240,  855,  255, "Hawks",                   Right,                  shown},
    {"cbohawkset1",       Kind::List,   "Frapop1",    1080,  240,  735,  315, "",                        Plain,                  shown},
    {"lbldoveset1",       Kind::Label,  "Frapop1",     120,  840,  855,  255, "Doves",                   Right,                  shown},
    {"cbodoveset1",       Kind::List,   "Frapop1",    1080,  840,  735,  315, "",                        Plain,                  shown},
    {"lblbullyset1",      Kind::Label,  "Frapop1",    2160,  240,  735,  255, "Bully",                   Right,                  shown},
    {"cbobullyset1",      Kind::List,   "Frapop1",    3000,  240,  735,  315, "",                        Plain,                  shown},
    {"lblretaliateset1",  Kind::Label,  "Frapop1",    2040,  840,  855,  255, "Retaliator",              Right,                  shown},
    {"cboretaliateset1",  Kind::List,   "Frapop1",    3000,  840,  735,  315, "",                        Plain,                  shown},

    {"lblhawkset2",       Kind::Label,  "Frapop2",     120,  240,  735,  255, "Hawks",                   Right,                  shown},
    {"cbohawkset2",       Kind::List,   "Frapop2",     960,  240,  735,  315, "",                        Plain,                  shown},
    {"lbldoveset2",       Kind::Label,  "Frapop2",     120,  840,  735,  255, "Doves",                   Right,                  shown},
    {"cbodoveset2",       Kind::List,   "Frapop2",     960,  840,  735,  315, "",                        Plain,                  shown},
    {"lblbullyset2",      Kind::Label,  "Frapop2",    1920,  240,  855,  255, "Bully",                   Right,                  shown},
    {"cbobullyset2",      Kind::List,   "Frapop2",    2880,  240,  735,  315, "",                        Plain,                  shown},
    {"lblretaliateset2",  Kind::Label,  "Frapop2",    1800,  840,  975,  255, "Retaliator",              Right,                  shown},
    {"cboretaliateset2",  Kind::List,   "Frapop2",    2880,  840,  735,  315, "",                        Plain,                  shown},

    {"Opt1pop",           Kind::Option, "Frapop",      120,  240, 1335,  255, "1 Population",            Plain,                  shown},
    {"Opt2pop",           Kind::Option, "Frapop",      120,  480, 1335,  375, "2 Populations",           Plain,                  shown},
    {"Chkbully",          Kind::Check,  "Frapop",      120,  960, 1335,  255, "Bully Strategy",          Plain,                  shown},
    {"Chkretaliate",      Kind::Check,  "Frapop",      120, 1320, 1695,  255, "Retaliator Strategy",     Plain,                  shown},
    {"lblsurviverate",    Kind::Label,  "Frapop",     1440,  240, 1815,  255, "Reproduction Threshold",  Left,                   shown},
    {"cbosurviverate",    Kind::List,   "Frapop",     2040,  480,  735,  315, "",                        Plain,                  shown},
    {"lbldeathrate",      Kind::Label,  "Frapop",     1560,  960, 1695,  255, "Death Threshold",         Centred,                shown},
    {"cbodeath",          Kind::List,   "Frapop",     2040, 1200,  735,  315, "",                        Plain,                  shown},
    {"lblturns",          Kind::Label,  "Frapop",     3360,  240,  735,  255, "# of Turns",              Right,                  shown},
    {"cboturns",          Kind::List,   "Frapop",     3360,  480,  735,  315, "",                        Plain,                  shown},
    {"lblmutate",         Kind::Label,  "Frapop",     3240,  960,  855,  255, "Mutation %",              Centred,                shown},
    {"cbomutate",         Kind::List,   "Frapop",     3360, 1200,  735,  315, "",                        Plain,                  shown},

    {"lbltotalhawk",      Kind::Label,  "fraresults",  240,  240,  975,  255, "Total Hawks",             Centred,                shown},
    {"lblhawkvar",        Kind::Label,  "fraresults",  360,  480,  735,  255, "",                        Centred | Bordered,     shown},
    {"lbltotaldove",      Kind::Label,  "fraresults",  240,  960,  975,  255, "Total Doves",             Centred,                shown},
    {"lbldovevar",        Kind::Label,  "fraresults",  360, 1200,  735,  255, "",                        Centred | Bordered,     shown},
    {"lbltotalbully",     Kind::Label,  "fraresults", 1800,  240,  975,  255, "Total Bullies",           Centred | Transparent,  shown},
    {"lblbullyvar",       Kind::Label,  "fraresults", 1920,  480,  735,  255, "",                        Centred | Bordered,     shown},
    {"lbltotalretal",     Kind::Label,  "fraresults", 1560,  960, 1335,  255, "Total Retaliators",       Centred | Transparent,  shown},
    {"lblretalvar",       Kind::Label,  "fraresults", 1920, 1200,  735,  255, "",                        Centred | Bordered,     shown},
    {"lblgrowth1",        Kind::Label,  "fraresults", 3120,  240, 1455,  255, "Pop.1 Growth",            Centred,                shown},
    {"lblgrowthvar1",     Kind::Label,  "fraresults", 3480,  480,  735,  255, "",                        Centred | Bordered,     shown},
    {"lblgrowth2",        Kind::Label,  "fraresults", 3120,  960, 1455,  255, "Pop. 2 Growth",           Centred,                shown},
    {"lblgrowthvar2",     Kind::Label,  "fraresults", 3480, 1200,  735,  255, "",                        Centred | Bordered,     shown},

    // The payoff matrix: column lines x = 1200, 2040, 2880, 3720, 4560; row lines
    // y = 840, 1440, 2040, 2640, 3240.
    {"Line1",             Kind::Line,   "Framatrix",  1200,  840, 1680,    0, "",                        Plain,                  shown},
    {"Line2",             Kind::Line,   "Framatrix",  1200,  840,    0, 1200, "",                        Plain,                  shown},
    {"Line3",             Kind::Line,   "Framatrix",  1200, 1440, 1680,    0, "",                        Plain,                  shown},
    {"Line4",             Kind::Line,   "Framatrix",  2040,  840,    0, 1200, "",                        Plain,                  shown},
    {"Line5",             Kind::Line,   "Framatrix",  1200, 2040, 1680,    0, "",                        Plain,                  shown},
    {"Line6",             Kind::Line,   "Framatrix",  2880,  840,    0, 1200, "",                        Plain,                  shown},
    {"Line7",             Kind::Line,   "Framatrix",  2880,  840,  840,    0, "",                        Plain,                  hidden},
    {"Line8",             Kind::Line,   "Framatrix",  2880, 1440,  840,    0, "",                        Plain,                  hidden},
    {"Line9",             Kind::Line,   "Framatrix",  2880, 2040,  840,    0, "",                        Plain,                  hidden},
    {"Line10",            Kind::Line,   "Framatrix",  1200, 2040,    0,  600, "",                        Plain,                  hidden},
    {"Line11",            Kind::Line,   "Framatrix",  2040, 2040,    0,  600, "",                        Plain,                  hidden},
    {"Line12",            Kind::Line,   "Framatrix",  2880, 2040,    0,  600, "",                        Plain,                  hidden},
    {"Line13",            Kind::Line,   "Framatrix",  1200, 2640, 2520,    0, "",                        Plain,                  hidden},
    {"Line14",            Kind::Line,   "Framatrix",  3720,  840,    0, 1800, "",                        Plain,                  hidden},
    {"Line15",            Kind::Line,   "Framatrix",  3720,  840,  840,    0, "",                        Plain,                  hidden},
    {"Line16",            Kind::Line,   "Framatrix",  3720, 1440,  840,    0, "",                        Plain,                  hidden},
    {"Line17",            Kind::Line,   "Framatrix",  3720, 2040,  840,    0, "",                        Plain,                  hidden},
    {"Line18",            Kind::Line,   "Framatrix",  3720, 2640,  840,    0, "",                        Plain,                  hidden},
    {"Line19",            Kind::Line,   "Framatrix",  1200, 2640,    0,  600, "",                        Plain,                  hidden},
    {"Line20",            Kind::Line,   "Framatrix",  2040, 2640,    0,  600, "",                        Plain,                  hidden},
    {"Line21",            Kind::Line,   "Framatrix",  2880, 2640,    0,  600, "",                        Plain,                  hidden},
    {"Line22",            Kind::Line,   "Framatrix",  3720, 2640,    0,  600, "",                        Plain,                  hidden},
    {"Line23",            Kind::Line,   "Framatrix",  1200, 3240, 3360,    0, "",                        Plain,                  hidden},
    {"Line24",            Kind::Line,   "Framatrix",  4560,  840,    0, 2400, "",                        Plain,                  hidden},

    // Cell of row r, column c at 1320 + 840 (c - 1), 1080 + 600 (r - 1). The b cells
    // serve when Bully is third, the r cells when Retaliator is.
    {"lblr1c1",           Kind::Label,  "Framatrix",  1320, 1080,  615,  255, "(-25,-25)",               Centred,                shown},
    {"lblr1c2",           Kind::Label,  "Framatrix",  2160, 1080,  615,  255, "(50,0)",                  Centred,                shown},
    {"lblr2c1",           Kind::Label,  "Framatrix",  1320, 1680,  615,  255, "(0,50)",                  Centred,                shown},
    {"lblr2c2",           Kind::Label,  "Framatrix",  2160, 1680,  615,  255, "(15,15)",                 Centred,                shown},
    {"lblr1c3b",          Kind::Label,  "Framatrix",  3000, 1080,  615,  255, "(50,0)",                  Centred | Transparent,  hidden},
    {"lblr2c3b",          Kind::Label,  "Framatrix",  3000, 1680,  615,  255, "(0,50)",                  Centred | Transparent,  hidden},
    {"lblr3c1b",          Kind::Label,  "Framatrix",  1320, 2280,  615,  255, "(0,50)",                  Centred | Transparent,  hidden},
    {"lblr3c2b",          Kind::Label,  "Framatrix",  2160, 2280,  615,  255, "(50,0)",                  Centred | Transparent,  hidden},
    {"lblr3c3b",          Kind::Label,  "Framatrix",  3000, 2280,  615,  255, "(25,25)",                 Centred | Transparent,  hidden},
    {"lblr1c3r",          Kind::Label,  "Framatrix",  3000, 1080,  615,  255, "(-25,-25)",               Centred | Transparent,  hidden},
    {"lblr2c3r",          Kind::Label,  "Framatrix",  3000, 1680,  615,  255, "(15,15)",                 Centred | Transparent,  hidden},
    {"lblr3c1r",          Kind::Label,  "Framatrix",  1320, 2280,  615,  255, "(-25,-25)",               Centred | Transparent,  hidden},
    {"lblr3c2r",          Kind::Label,  "Framatrix",  2160, 2280,  615,  255, "(15,15)",                 Centred | Transparent,  hidden},
    {"lblr3c3r",          Kind::Label,  "Framatrix",  3000, 2280,  615,  255, "(15,15)",                 Centred | Transparent,  hidden},
    {"lblr1c4",           Kind::Label,  "Framatrix",  3840, 1080,  615,  255, "(-25,-25)",               Centred,                hidden},
    {"lblr2c4",           Kind::Label,  "Framatrix",  3840, 1680,  615,  255, "(15,15)",                 Centred,                hidden},
    {"lblr3c4",           Kind::Label,  "Framatrix",  3840, 2280,  615,  255, "(0,50)",                  Centred,                hidden},
    {"lblr4c1",           Kind::Label,  "Framatrix",  1320, 2880,  615,  255, "(-25,-25)",               Centred,                hidden},
    {"lblr4c2",           Kind::Label,  "Framatrix",  2160, 2880,  615,  255, "(15,15)",                 Centred,                hidden},
    {"lblr4c3",           Kind::Label,  "Framatrix",  3000, 2880,  615,  255, "(50,0)",                  Centred,                hidden},
    {"lblr4c4",           Kind::Label,  "Framatrix",  3840, 2880,  615,  255, "(15,15)",                 Centred,                hidden},

    // Titles and strategy headers; the column headers reach over the top line, which
    // shows through them.
    {"lblpop2",           Kind::Label,  "Framatrix",  1080,  240,  975,  255, "Population 2",            Left,                   shown},
    {"lblpop1",           Kind::Label,  "Framatrix",   120,  720,  975,  255, "Population 1",            Left,                   shown},
    {"lblhawk1",          Kind::Label,  "Framatrix",  1200,  600,  735,  255, "Hawk",                    Centred | Transparent,  shown},
    {"lbldove1",          Kind::Label,  "Framatrix",  2040,  600,  855,  255, "Dove",                    Centred | Transparent,  shown},
    {"lblbully1",         Kind::Label,  "Framatrix",  2880,  600,  855,  255, "Bully",                   Centred | Transparent,  hidden},
    {"lblretaliate1",     Kind::Label,  "Framatrix",  2880,  600,  855,  255, "Retaliator",              Centred | Transparent,  hidden},
    {"lblretaliate3",     Kind::Label,  "Framatrix",  3720,  600,  855,  255, "Retaliator",              Centred | Transparent,  hidden},
    {"lblhawk2",          Kind::Label,  "Framatrix",   600, 1080,  495,  255, "Hawk",                    Right | Transparent,    shown},
    {"lbldove2",          Kind::Label,  "Framatrix",   600, 1680,  495,  255, "Dove",                    Right | Transparent,    shown},
    {"lblbully2",         Kind::Label,  "Framatrix",   600, 2280,  495,  255, "Bully",                   Right | Transparent,    hidden},
    {"lblretaliate2",     Kind::Label,  "Framatrix",   240, 2280,  855,  255, "Retaliator",              Right | Transparent,    hidden},
    {"lblretaliate4",     Kind::Label,  "Framatrix",   240, 2880,  855,  255, "Retaliator",              Right,                  hidden},
};
// clang-format on

constexpr const char* tabs[] = {
    "cmdstart",       "grdresults",       "cmddefault",       "Opt1pop",      "Opt2pop",
    "Chkbully",       "Chkretaliate",     "cboretaliateset1", "cbobullyset1", "cbodoveset1",
    "cbohawkset1",    "cboretaliateset2", "cbobullyset2",     "cbodoveset2",  "cbohawkset2",
    "cbosurviverate", "cbodeath",         "cboturns",         "cbomutate",
};

}  // namespace

// The rows in table order, valid as long as the program runs. The first block holds all the
// frames, so one pass that creates controls in this order meets each parent before its children; a
// new frame belongs there too. In the matrix the lines come before the labels. The column headers
// need their transparent look: they run from 600 to 600 + 255 = 855, across the top line at 840.
// The six bordered labels are the value boxes, and each has its row among the screen reader names,
// as a new one would need.
std::span<const ControlRow> controlrows() { return rows; }

// The names of the controls in the order Tab visits them, which is not the order of the rows: it
// begins at the start button and the results, and within each population goes from Retaliator back
// to Hawk. Each button, list, option button, check box and grid of the table occurs exactly once,
// 19 in all; labels, lines and frames do not occur. A new control of those kinds needs an entry
// here as well as a row. The entries are plain character pointers, so match them to row names by
// their text, as == would compare addresses.
std::span<const char* const> taborder() { return tabs; }

}  // namespace tussle::ui
