// The Start command: the settings from the controls, the run, the grid and the summary.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <cmath>
#include <utility>

#include "sim/run.h"
#include "ui/frmtussle.h"
#include "ui/resultsmodel.h"
#include "ui/runstatus.h"

using namespace tussle::ui;

namespace {

// Per population, in code order: Hawk, Dove, Bully, Retaliator.
constexpr const char* countlists[2][tussle::strategycount] = {
    {"cbohawkset1", "cbodoveset1", "cbobullyset1", "cboretaliateset1"},
    {"cbohawkset2", "cbodoveset2", "cbobullyset2", "cboretaliateset2"},
};

// Ties a label's object name to the summary text it shows. The pointer to member lets one loop
// fill the labels from any RunSummary.
struct SummaryLabel {
    const char* label;
    std::string tussle::RunSummary::*value;
};

constexpr SummaryLabel summarylabels[] = {
    {"lblhawkvar", &tussle::RunSummary::hawkshare},   {"lbldovevar", &tussle::RunSummary::doveshare},
    {"lblbullyvar", &tussle::RunSummary::bullyshare}, {"lblretalvar", &tussle::RunSummary::retaliatorshare},
    {"lblgrowthvar1", &tussle::RunSummary::growth1},  {"lblgrowthvar2", &tussle::RunSummary::growth2},
};

double number(const QComboBox* list) { return list->currentText().toDouble(); }

int wholenumber(const QComboBox* list) { return static_cast<int>(std::lround(number(list))); }

}  // namespace

// The delegated constructor finishes before random_ is set, so nothing in it can draw from the
// given source.
frmtussle::frmtussle(std::unique_ptr<tussle::RandomSource> random, QWidget* parent) : frmtussle(parent) {
    random_ = std::move(random);
}

frmtussle::~frmtussle() = default;

// Disabled lists are read like the others, so the second population's counts are filled in even
// for a run with one population; mode and the two switches travel with them in the settings.
tussle::SimulationSettings frmtussle::readsettings() const {
    tussle::SimulationSettings settings;
    for (std::size_t p = 0; p < 2; ++p) {
        for (std::size_t s = 0; s < tussle::strategycount; ++s)
            settings.initialcount[p][s] = wholenumber(control<QComboBox>(countlists[p][s]));
    }
    settings.turns = wholenumber(control<QComboBox>("cboturns"));
    settings.reproductionthreshold = wholenumber(control<QComboBox>("cbosurviverate"));
    settings.deaththreshold = wholenumber(control<QComboBox>("cbodeath"));
    settings.mutationrate = number(control<QComboBox>("cbomutate"));
    settings.mode = control<QRadioButton>("Opt2pop")->isChecked() ? tussle::PopulationMode::TwoPopulations
                                                                  : tussle::PopulationMode::OnePopulation;
    settings.bullyon = control<QCheckBox>("Chkbully")->isChecked();
    settings.retaliatoron = control<QCheckBox>("Chkretaliate")->isChecked();
    return settings;
}

// The bully and retaliator labels are not among these four; cmdstart_Click empties them after the
// run, together with the rest.
void frmtussle::clearresults() {
    resultsmodel()->clearcells();
    for (const char* label : {"lblhawkvar", "lbldovevar", "lblgrowthvar1", "lblgrowthvar2"})
        control<QLabel>(label)->clear();
}

void frmtussle::cmdstart_Click() {
    // One constant copy serves the run, the grid, the summary and the announcement, so all of them
    // describe the same run.
    const tussle::SimulationSettings settings = readsettings();
    clearresults();

    // With a source given to the constructor, a second Start goes on with that same object instead
    // of beginning a new one.
    tussle::RunResult result =
        random_ ? tussle::runsimulation(settings, *random_) : tussle::runsimulation(settings);

    // The run's table holds exactly the cells the grid writes for the mode and
    // the switches, in turns plus one rows: the grid takes it as it is.
    resultsmodel()->showtable(std::move(result.table), settings);
    // Has to follow showtable, which replaces the whole table including its header row. The table
    // has been moved out by then, so only result.summary may still be read.
    gridheaders();

    // All six are emptied first because the next loop skips growth2 with one population;
    // lblgrowthvar2 then stays blank rather than keeping the figure of an earlier run.
    for (const SummaryLabel& entry : summarylabels) control<QLabel>(entry.label)->clear();
    const bool twopops = settings.mode == tussle::PopulationMode::TwoPopulations;
    for (const SummaryLabel& entry : summarylabels) {
        if (!twopops && entry.value == &tussle::RunSummary::growth2) continue;
        control<QLabel>(entry.label)->setText(QString::fromStdString(result.summary.*entry.value));
    }
    findChild<RunStatus*>()->announce(runfinishedtext(settings, result.summary));
}
