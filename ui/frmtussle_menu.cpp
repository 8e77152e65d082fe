// The grid's context menu: copy and save the results, the chart of the run,
// and the settings as a tussle-batch command.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QMenu>

#include "experiment/command.h"
#include "sim/tablecsv.h"
#include "ui/frmchart.h"
#include "ui/frmtussle.h"
#include "ui/gridcopy.h"
#include "ui/manyruns.h"
#include "ui/resultsgrid.h"
#include "ui/resultsmodel.h"
#include "ui/savedialog.h"
#include "ui/savefile.h"

using namespace tussle::ui;

namespace {

enum class Scope { Grid, Window };  // where the shortcut works

// One row of the menu. The name becomes the action's object name, by which updatemenu finds it, so
// a name changed here must change there too.
struct MenuEntry {
    const char* name;
    const char* text;  // UTF-8
    QKeySequence shortcut;
    Scope scope;
    bool separatorbefore;
    void (frmtussle::*handler)();
};

// The order of the entries is their order in the menu. The table is built at the first call rather
// than at program start, because the standard keys, such as QKeySequence::Copy, depend on the
// platform the running application has loaded. The count goes out by reference, as the returned
// pointer does not carry it.
const MenuEntry* menuentries(std::size_t& count) {
    static const MenuEntry entries[] = {
        {"mnucopy", "Copy", QKeySequence::Copy, Scope::Grid, false, &frmtussle::mnucopy_Click},
        {"mnuselectall", "Select All", QKeySequence::SelectAll, Scope::Grid, false,
         &frmtussle::mnuselectall_Click},
        {"mnusavetable", "Save Table As\u2026", QKeySequence(Qt::CTRL | Qt::Key_S), Scope::Window, true,
         &frmtussle::mnusavetable_Click},
        {"mnuchart", "Show Chart", QKeySequence(Qt::CTRL | Qt::Key_G), Scope::Window, false,
         &frmtussle::mnuchart_Click},
        {"mnucopycommand", "Copy Settings as Command", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
         Scope::Window, true, &frmtussle::mnucopycommand_Click},
    };
    count = std::size(entries);
    return entries;
}

}  // namespace

// Needs the grid with its model already set, so it runs after createcontrols. Giving the grid
// another model later would also give it another selection model, and the connection made below
// would stay with the old one.
void frmtussle::createmenu() {
    auto* grid = control<ResultsGrid>("grdresults");
    auto* menu = new QMenu(grid);
    menu->setObjectName(QStringLiteral("mnuresults"));
    menu->setFont(font());  // a popup does not take its parent's font
    std::size_t count = 0;
    const MenuEntry* entries = menuentries(count);
    for (std::size_t i = 0; i < count; ++i) {
        const MenuEntry& entry = entries[i];
        if (entry.separatorbefore) menu->addSeparator();
        // The window is the parent of the action, not the menu, so that findChild on the window
        // reaches it.
        auto* action = new QAction(QString::fromUtf8(entry.text), this);
        action->setObjectName(QString::fromLatin1(entry.name));
        action->setShortcut(entry.shortcut);
        // Some platforms leave shortcuts out of context menus unless asked to show them.
        action->setShortcutVisibleInContextMenu(true);
        // A shortcut works only through a widget that holds its action. Copy and Select All go to
        // the grid and act only while it has the focus, which leaves Ctrl+C to other controls; the
        // rest go to the window and work from any control in it.
        if (entry.scope == Scope::Grid) {
            action->setShortcutContext(Qt::WidgetShortcut);
            grid->addAction(action);
        } else {
            action->setShortcutContext(Qt::WindowShortcut);
            addAction(action);
        }
        menu->addAction(action);
        connect(action, &QAction::triggered, this, entry.handler);
    }
    // popup takes a place in screen coordinates and returns at once, without waiting for a choice.
    connect(grid, &ResultsGrid::menurequested, this, [this, menu](const QPoint& place) {
        updatemenu();
        menu->popup(place);
    });
    // Refreshing when the menu opens is not enough: shortcuts work with the menu closed, and a
    // disabled action ignores its shortcut. So the state also follows the grid's run and its
    // selection.
    connect(resultsmodel(), &ResultsModel::shownrunchanged, this, &frmtussle::updatemenu);
    connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, &frmtussle::updatemenu);
    // Sets the state at the start, when no signal has come yet.
    updatemenu();
}

// The actions that need results wait for the first run; Copy also for a selection.
void frmtussle::updatemenu() {
    const bool results = resultsmodel()->shownrun().has_value();
    const bool selected = control<QTableView>("grdresults")->selectionModel()->hasSelection();
    // Show Chart and Copy Settings as Command are not touched here: they need no results and stay
    // enabled.
    findChild<QAction*>(QStringLiteral("mnucopy"))->setEnabled(results && selected);
    findChild<QAction*>(QStringLiteral("mnuselectall"))->setEnabled(results);
    findChild<QAction*>(QStringLiteral("mnusavetable"))->setEnabled(results);
}

void frmtussle::mnucopy_Click() {
    // The slot is public and can be called without the action, so it checks for a run itself.
    if (!resultsmodel()->shownrun()) return;
    const QString text = selectiontext(
        *resultsmodel(), control<QTableView>("grdresults")->selectionModel()->selectedIndexes());
    // With nothing to copy, the clipboard keeps what it had.
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

void frmtussle::mnuselectall_Click() {
    if (resultsmodel()->shownrun()) control<QTableView>("grdresults")->selectAll();
}

void frmtussle::mnusavetable_Click() {
    if (!resultsmodel()->shownrun()) return;
    const QString file =
        runsavedialog(savedialog(this, QStringLiteral("Save Table As"), "dlgsavetable",
                                 {QStringLiteral("CSV files (*.csv)"), QStringLiteral("All files (*)")},
                                 QStringLiteral("csv"), QStringLiteral("tussle-table.csv")));
    // An empty name means that no file was chosen.
    if (file.isEmpty()) return;
    std::string csv;
    // The whole table is put together in memory before the file is written. savewhole answers with
    // the reason of a failure, or with an empty string when the file is saved.
    tussle::appendtable(csv, resultsmodel()->table());
    const QString reason = savewhole(file, QByteArray(csv.data(), static_cast<qsizetype>(csv.size())));
    if (!reason.isEmpty()) showsavefailure(this, QStringLiteral("The table"), file, reason);
}

// The chart window is made at the first call and found by its object name after that, so one
// window serves all calls and keeps its many runs. Raising and activating matter when it is
// already open behind others.
void frmtussle::mnuchart_Click() {
    auto* chart = findChild<frmchart*>(QStringLiteral("frmchart"), Qt::FindDirectChildrenOnly);
    if (!chart) chart = new frmchart(*resultsmodel(), this);
    chart->show();
    chart->raise();
    chart->activateWindow();
}

// After many runs of these settings in the chart window, the batch of those
// runs; else a thousand runs, to set one run beside them.
void frmtussle::mnucopycommand_Click() {
    // These are the settings the controls hold now, which may differ from those of the run in the
    // grid. The many runs are therefore compared with them before their numbers are used.
    const tussle::SimulationSettings settings = readsettings();
    std::vector<std::string> more{"--runs", "1000", "--stats"};
    const auto* chart = findChild<frmchart*>(QStringLiteral("frmchart"), Qt::FindDirectChildrenOnly);
    // There is no chart window before it is first opened, and no result before many runs are made;
    // both cases keep the default words. With 500 runs from seed 42 of equal settings, the words
    // become --runs 500 --seed 42 --stats.
    if (const auto* repeat = chart ? chart->repeated() : nullptr;
        repeat && samesettings(repeat->settings, settings))
        more = {"--runs", std::to_string(repeat->runs), "--seed", std::to_string(repeat->seed), "--stats"};
    const auto words = tussle::experiment::commandwords(settings, more);
    QGuiApplication::clipboard()->setText(QString::fromStdString(tussle::experiment::commandline(words)));
}

// If the chart was never opened, findChild gives null and only the base class handles the event.
void frmtussle::closeEvent(QCloseEvent* event) {
    // The chart is the main window's: it goes when the window goes.
    if (auto* chart = findChild<frmchart*>(QStringLiteral("frmchart"), Qt::FindDirectChildrenOnly))
        chart->close();
    QWidget::closeEvent(event);
}
