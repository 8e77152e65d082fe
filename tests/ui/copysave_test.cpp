// Results that leave the window: a range of the grid selected and copied, the
// grid's context menu, the table saved as CSV, and the settings copied as a
// tussle-batch command that the batch program reads back.
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "batch/options.h"
#include "experiment/settingfields.h"
#include "fulldisk.h"
#include "modal.h"
#include "probe.h"
#include "sim/random.h"
#include "sim/run.h"
#include "sim/tablecsv.h"
#include "ui/savefile.h"

namespace {

QTableView* grid(const frmtussle& window) { return window.control<QTableView>("grdresults"); }

QAction* action(const frmtussle& window, const char* name) {
    auto* a = window.findChild<QAction*>(QString::fromLatin1(name));
    if (!a) qFatal("no action %s", name);
    return a;
}

QMenu* menu(const frmtussle& window) { return window.findChild<QMenu*>(QStringLiteral("mnuresults")); }

void clickcell(const frmtussle& window, int row, int column, Qt::KeyboardModifiers modifiers = {}) {
    QTableView* g = grid(window);
    const QModelIndex index = g->model()->index(row, column);
    // The view lays out its rows after a run only when it next draws.
    QTRY_VERIFY(g->verticalScrollBar()->maximum() > 0);
    g->scrollTo(index);
    QTRY_VERIFY(g->viewport()->rect().contains(g->visualRect(index).center()));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, modifiers, g->visualRect(index).center());
}

// Keys as the platform delivers them, to the window's focus widget.
void key(frmtussle& window, Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(window.windowHandle(), k, modifiers);
}

// The engine's table of the window's first run with this seed.
tussle::ResultsTable enginetable(const frmtussle& window, std::uint64_t seed) {
    tussle::SeededRandom random(seed);
    return tussle::runsimulation(window.readsettings(), random).table;
}

QString celltext(const tussle::ResultsTable& table, int row, int column) {
    const std::string_view text = table.cell(row, column);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Grid rows first to last and columns first to last of the engine's table, as
// a spreadsheet reads them: the columns' header texts first.
QString expectedcopy(const tussle::ResultsTable& table, int firstrow, int lastrow, int firstcolumn,
                     int lastcolumn) {
    QString text;
    const auto line = [&](int row) {
        for (int column = firstcolumn; column <= lastcolumn; ++column) {
            if (column > firstcolumn) text += '\t';
            text += celltext(table, row, column);
        }
        text += '\n';
    };
    line(0);
    for (int row = firstrow; row <= lastrow; ++row) line(row);
    return text;
}

QByteArray readfile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

void runwith(frmtussle& window, const QStringList& clicks, const QString& turns) {
    probe::show(window);
    for (const QString& c : clicks) probe::click(window, qPrintable(c));
    for (const char* list : {"cbobullyset1", "cbobullyset2", "cboretaliateset1", "cboretaliateset2"}) {
        if (probe::enabled(window, list)) probe::choose(window, list, "15");
    }
    probe::choose(window, "cboturns", turns);
    probe::click(window, "cmdstart");
}

QString describe(const tussle::SimulationSettings& s) {
    const bool both = s.mode == tussle::PopulationMode::TwoPopulations;
    QString text = both ? "2 pops" : "1 pop";
    for (std::size_t p = 0; p < (both ? 2u : 1u); ++p) {
        for (int n : s.initialcount[p]) text += ' ' + QString::number(n);
    }
    return text + QStringLiteral(" turns %1 reproduction %2 death %3 mutation %4 bully %5 retaliator %6")
                      .arg(s.turns)
                      .arg(s.reproductionthreshold)
                      .arg(s.deaththreshold)
                      .arg(s.mutationrate)
                      .arg(s.bullyon)
                      .arg(s.retaliatoron);
}

}  // namespace

class CopySaveTest : public QObject {
    Q_OBJECT
private slots:
    // The file dialogs keep their last folder among Qt's test settings, not the user's.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup() { probe::forgetmodals(); }
    void copiedRangeIsTheEnginesTable_data();
    void copiedRangeIsTheEnginesTable();
    void menuOpensByMouseMenuKeyAndShiftF10_data();
    void menuOpensByMouseMenuKeyAndShiftF10();
    void gridTooltipTellsOfItsMenu();
    void actionsThatNeedResultsWaitForTheFirstRun();
    void savedTableIsTheBatchBlockOfTheRun();
    void failedSaveShowsTheFileAndReasonAndWritesNothing_data();
    void failedSaveShowsTheFileAndReasonAndWritesNothing();
    void failureMessageWaitsForTheWindowAtMostASecond();
    void savingOnAFullDiskKeepsTheOldFile_data();
    void savingOnAFullDiskKeepsTheOldFile();
    void copiedCommandRunsTheWindowsSettingsInTheBatch_data();
    void copiedCommandRunsTheWindowsSettingsInTheBatch();
    void copiedCommandNamesEverySettingOfTheTable();
};

void CopySaveTest::copiedRangeIsTheEnginesTable_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QList<int>>("range");  // grid rows and columns, first to last
    QTest::newRow("click, shift+click") << QStringList{} << "shift-click" << QList<int>{4, 11, 1, 4};
    QTest::newRow("shift+arrows") << QStringList{"Opt2pop"} << "shift-arrows" << QList<int>{1, 5, 0, 2};
    QTest::newRow("ctrl+a, two populations, every strategy")
        << QStringList{"Opt2pop", "Chkbully", "Chkretaliate"} << "ctrl-a" << QList<int>{1, 100, 0, 10};
    QTest::newRow("one cell") << QStringList{} << "click" << QList<int>{100, 100, 9, 9};
}

// The clipboard holds what the grid shows for the selected range, which is
// the engine's table for the same seed, led by the columns' header texts.
void CopySaveTest::copiedRangeIsTheEnginesTable() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, gesture);
    QFETCH(QList<int>, range);
    constexpr std::uint64_t seed = 91;
    frmtussle window(std::make_unique<tussle::SeededRandom>(seed));
    runwith(window, clicks, "100");
    const tussle::ResultsTable table = enginetable(window, seed);

    // Model rows are grid rows less the header row.
    const int first = range[0] - 1, last = range[1] - 1;
    if (gesture == "ctrl-a") {
        clickcell(window, 7, 3);
        key(window, Qt::Key_A, Qt::ControlModifier);
    } else if (gesture == "shift-arrows") {
        clickcell(window, first, range[2]);
        for (int i = first; i < last; ++i) key(window, Qt::Key_Down, Qt::ShiftModifier);
        for (int i = range[2]; i < range[3]; ++i) key(window, Qt::Key_Right, Qt::ShiftModifier);
    } else {
        clickcell(window, first, range[2]);
        if (gesture == "shift-click") clickcell(window, last, range[3], Qt::ShiftModifier);
    }
    const QString expected = expectedcopy(table, range[0], range[1], range[2], range[3]);

    QGuiApplication::clipboard()->clear();
    key(window, Qt::Key_C, Qt::ControlModifier);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), expected);
    // The menu's Copy copies the same.
    QGuiApplication::clipboard()->clear();
    action(window, "mnucopy")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
}

void CopySaveTest::menuOpensByMouseMenuKeyAndShiftF10_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("right click") << "mouse";
    QTest::newRow("Menu key") << "menu";
    QTest::newRow("Shift+F10") << "shift-f10";
}

void CopySaveTest::menuOpensByMouseMenuKeyAndShiftF10() {
    QFETCH(QString, how);
    frmtussle window;
    runwith(window, {}, "50");
    clickcell(window, 2, 2);
    QMenu* m = menu(window);
    QVERIFY(m && !m->isVisible());
    const QRect cell = grid(window)->visualRect(grid(window)->model()->index(2, 2));
    if (how == "mouse") {
        const QPoint at = grid(window)->viewport()->mapTo(&window, cell.center());
        QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, at);
    } else {
        key(window, how == "menu" ? Qt::Key_Menu : Qt::Key_F10,
            how == "menu" ? Qt::NoModifier : Qt::ShiftModifier);
    }
    QTRY_VERIFY(m->isVisible());
    // By key it opens under the current cell; by mouse where the pointer is.
    const QPoint corner =
        grid(window)->viewport()->mapToGlobal(how == "mouse" ? cell.center() : cell.bottomLeft());
    QVERIFY2((m->pos() - corner).manhattanLength() <= 2,
             qPrintable(QStringLiteral("menu at %1,%2, cell at %3,%4")
                            .arg(m->pos().x())
                            .arg(m->pos().y())
                            .arg(corner.x())
                            .arg(corner.y())));
    QStringList names;
    for (const QAction* a : m->actions()) {
        if (!a->isSeparator()) names << a->objectName();
    }
    QCOMPARE(names, (QStringList{"mnucopy", "mnuselectall", "mnusavetable", "mnuchart", "mnucopycommand"}));
    // The chart's shortcut is shown beside it.
    QVERIFY(!action(window, "mnuchart")->shortcut().isEmpty());
    QVERIFY(action(window, "mnuchart")->isShortcutVisibleInContextMenu());
    QTest::keyClick(m, Qt::Key_Escape);
    QTRY_VERIFY(!m->isVisible());
    QVERIFY(window.isVisible());
}

// The way in to the menu: the grid's tooltip, over any of its cells, names the
// three ways to open it and what it does.
void CopySaveTest::gridTooltipTellsOfItsMenu() {
    frmtussle window;
    runwith(window, {}, "50");
    const QString tip = grid(window)->toolTip();
    for (const char* words : {"Right click", "the Menu key", "Shift+F10", "copies", "saves", "chart"})
        QVERIFY2(tip.contains(QLatin1String(words)), qPrintable(tip + " lacks " + words));
    const QRect cell = grid(window)->visualRect(grid(window)->model()->index(3, 2));
    QHelpEvent hover(QEvent::ToolTip, cell.center(), grid(window)->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(grid(window)->viewport(), &hover);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), tip);
}

void CopySaveTest::actionsThatNeedResultsWaitForTheFirstRun() {
    frmtussle window;
    probe::show(window);
    const auto enabled = [&] {
        QStringList on;
        for (const char* name : {"mnucopy", "mnuselectall", "mnusavetable", "mnuchart", "mnucopycommand"}) {
            if (action(window, name)->isEnabled()) on << name;
        }
        return on;
    };
    QCOMPARE(enabled(), (QStringList{"mnuchart", "mnucopycommand"}));
    // Shortcuts of a disabled action do nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    grid(window)->setFocus();
    key(window, Qt::Key_A, Qt::ControlModifier);
    key(window, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    probe::click(window, "cmdstart");
    QCOMPARE(enabled(), (QStringList{"mnuselectall", "mnusavetable", "mnuchart", "mnucopycommand"}));
    clickcell(window, 0, 0);
    QCOMPARE(enabled(),
             (QStringList{"mnucopy", "mnuselectall", "mnusavetable", "mnuchart", "mnucopycommand"}));
    // The next run leaves nothing selected; Default leaves the results.
    probe::click(window, "cmdstart");
    QVERIFY(!action(window, "mnucopy")->isEnabled());
    probe::click(window, "cmddefault");
    QVERIFY(action(window, "mnusavetable")->isEnabled());
}

// The saved file is the block tussle-batch --table writes for the run: the
// engine's table for the same seed, header row first.
void CopySaveTest::savedTableIsTheBatchBlockOfTheRun() {
    constexpr std::uint64_t seed = 17;
    frmtussle window(std::make_unique<tussle::SeededRandom>(seed));
    runwith(window, {"Opt2pop", "Chkbully"}, "150");
    std::string csv;
    tussle::appendtable(csv, enginetable(window, seed));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("run.csv"));
    const auto seen = probe::answerfile(path);
    clickcell(window, 0, 0);
    key(window, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(*seen);
    QCOMPARE(readfile(path), QByteArray::fromStdString(csv));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
             QStringList{"run.csv"});

    // Typed over the offered name as soon as the dialog takes the keyboard; a
    // name without an extension gets ".csv".
    const auto again = probe::typefile(folder.filePath(QStringLiteral("second")));
    action(window, "mnusavetable")->trigger();
    QVERIFY(*again);
    QCOMPARE(readfile(folder.filePath(QStringLiteral("second.csv"))), QByteArray::fromStdString(csv));
}

void CopySaveTest::failedSaveShowsTheFileAndReasonAndWritesNothing_data() {
    QTest::addColumn<QString>("place");
    // Root may write into a read-only folder, but into /proc nobody may.
    QTest::newRow("a folder nobody may write in") << "proc";
    QTest::newRow("a pipe, which a new file would replace") << "fifo";
}

void CopySaveTest::failedSaveShowsTheFileAndReasonAndWritesNothing() {
    QFETCH(QString, place);
    frmtussle window;
    runwith(window, {}, "50");
    QTemporaryDir folder;
    QString path = QStringLiteral("/proc/tussle-table.csv");
    if (place == "fifo") {
        path = folder.filePath(QStringLiteral("pipe.csv"));
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    const auto chosen = probe::answerfile(path);
    auto message = std::make_shared<QString>();
    // An existing name: the dialog asks first whether to replace it.
    const auto shown = place == "fifo" ? probe::replacethenreadmessage(message) : probe::readmessage(message);
    action(window, "mnusavetable")->trigger();
    QVERIFY(*chosen);
    QTRY_VERIFY(*shown);
    QVERIFY2(message->contains(path), qPrintable(*message));
    const QString reason = message->section('\n', 1);
    QVERIFY2(!reason.trimmed().isEmpty(), qPrintable(*message));
    if (place == "proc") {
        QVERIFY(!QFileInfo::exists(path));
    } else {
        struct stat info {};
        QCOMPARE(stat(QFile::encodeName(path).constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
        QCOMPARE(QDir(folder.path())
                     .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"pipe.csv"});
    }
    QVERIFY(window.isVisible());
}

// The message waits for its window to be active again, but not for ever: a
// window that the window system never activates gets it all the same.
void CopySaveTest::failureMessageWaitsForTheWindowAtMostASecond() {
    QWidget hidden;
    auto message = std::make_shared<QString>();
    const auto shown = probe::readmessage(message);
    tussle::ui::showsavefailure(&hidden, QStringLiteral("The table"), QStringLiteral("/nowhere/t.csv"),
                                QStringLiteral("No such file or directory"));
    QVERIFY(!hidden.isActiveWindow());
    QTRY_VERIFY(*shown);
    QCOMPARE(*message,
             QStringLiteral("The table could not be saved to /nowhere/t.csv.\nNo such file or directory"));
}

void CopySaveTest::savingOnAFullDiskKeepsTheOldFile_data() {
    QTest::addColumn<QString>("turns");
    QTest::addColumn<int>("room");  // bytes free on the disk
    // Qt's file buffer holds 16 KB: a smaller file reaches the disk only when
    // it is closed, a larger one while it is written.
    QTest::newRow("smaller than Qt's buffer, 4 KB free") << "200" << 4096;
    QTest::newRow("smaller than Qt's buffer, nothing free") << "200" << 0;
    QTest::newRow("larger than Qt's buffer, 4 KB free") << "1000" << 4096;
}

// A table that does not fit leaves the table saved before as it was and no
// other file, and the message names the file and the system's reason.
void CopySaveTest::savingOnAFullDiskKeepsTheOldFile() {
    QFETCH(QString, turns);
    QFETCH(int, room);
    probe::FullDisk disk;
    if (!disk.mounted()) QSKIP(qPrintable(disk.why()));
    const QString path = disk.filepath(QStringLiteral("table.csv"));
    const QByteArray old = "Turn #,%Hawk(1)\n1,50.00%\n";
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write(old) == old.size() && earlier.flush());
    earlier.close();
    QVERIFY(disk.leave(room));

    constexpr std::uint64_t seed = 5;
    frmtussle window(std::make_unique<tussle::SeededRandom>(seed));
    runwith(window, {}, turns);
    std::string csv;
    tussle::appendtable(csv, enginetable(window, seed));
    QVERIFY(csv.size() > 4096u);
    QCOMPARE(csv.size() < 16384u, turns == "200");

    const auto chosen = probe::answerfile(path);
    auto message = std::make_shared<QString>();
    const auto shown = probe::replacethenreadmessage(message);
    action(window, "mnusavetable")->trigger();
    QVERIFY(*chosen);
    QCOMPARE(readfile(path), old);
    QCOMPARE(
        QDir(disk.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList{"filler", "table.csv"}));
    QCOMPARE(disk.freebytes(), static_cast<long long>(room));
    QTRY_VERIFY(*shown);
    QCOMPARE(*message, QStringLiteral("The table could not be saved to %1.\n%2")
                           .arg(path, QString::fromLocal8Bit(std::strerror(ENOSPC))));
    QVERIFY(window.isVisible());
}

void CopySaveTest::copiedCommandRunsTheWindowsSettingsInTheBatch_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("choices");  // list, entry, list, entry...
    QTest::addColumn<QString>("command");      // the whole line, where it is worth pinning
    QTest::newRow("defaults")
        << QStringList{} << QStringList{}
        << "tussle-batch --mode 1 --hawks1 50 --doves1 50 --turns 200 --reproduction 100 "
           "--death -100 --mutation 0 --runs 1000 --stats";
    QTest::newRow("two populations, every strategy, mutants")
        << QStringList{"Opt2pop", "Chkbully", "Chkretaliate"}
        << QStringList{"cbohawkset1", "7",   "cbobullyset1", "12",  "cboretaliateset2", "100",
                       "cbodoveset2", "0",   "cboturns",     "550", "cbosurviverate",   "60",
                       "cbodeath",    "-50", "cbomutate",    "0.35"}
        << "tussle-batch --mode 2 --bully --retaliator --hawks1 7 --doves1 50 --bullies1 12 --retaliators1 0 "
           "--hawks2 50 --doves2 0 --bullies2 0 --retaliators2 100 --turns 550 --reproduction 60 --death -50 "
           "--mutation 0.35 --runs 1000 --stats";
    QTest::newRow("one population with mutants of a switched-off strategy")
        << QStringList{"Chkretaliate"}
        << QStringList{"cboretaliateset1", "3", "cbomutate", "1.", "cbodeath", "0"}
        << "tussle-batch --mode 1 --retaliator --hawks1 50 --doves1 50 --retaliators1 3 --turns 200 "
           "--reproduction 100 --death 0 --mutation 1 --runs 1000 --stats";
    // Default leaves the box ticked over lists at 0.
    QTest::newRow("bully ticked, then Default, then two populations")
        << QStringList{"Chkbully", "cmddefault", "Opt2pop"} << QStringList{"cbobullyset2", "9"} << QString();
}

// The copied line names every setting of the window; tussle-batch reads it
// back to the same settings and runs it.
void CopySaveTest::copiedCommandRunsTheWindowsSettingsInTheBatch() {
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, choices);
    QFETCH(QString, command);
    frmtussle window;
    probe::show(window);
    for (const QString& c : clicks) probe::click(window, qPrintable(c));
    for (qsizetype i = 0; i + 1 < choices.size(); i += 2)
        probe::choose(window, qPrintable(choices[i]), choices[i + 1]);
    QGuiApplication::clipboard()->clear();
    key(window, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    if (!command.isEmpty()) QCOMPARE(copied, command);

    QStringList words = copied.split(' ');
    QCOMPARE(words.takeFirst(), QStringLiteral("tussle-batch"));
    std::vector<std::string> args;
    for (const QString& w : words) args.push_back(w.toStdString());
    const tussle::batch::ParseResult parsed = tussle::batch::parseoptions(args);
    QVERIFY2(parsed.options, parsed.err.c_str());
    QVERIFY(parsed.options->sweep.axes.empty());
    QCOMPARE(describe(parsed.options->sweep.base), describe(window.readsettings()));
    QCOMPARE(parsed.options->runs, 1000LL);
    QVERIFY(parsed.options->output == tussle::experiment::OutputKind::Stats);

    // As pasted into a shell.
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString programs = QFileInfo(QStringLiteral(TUSSLE_BATCH_PROGRAM)).absolutePath();
    environment.insert("PATH", programs + ':' + environment.value("PATH"));
    shell.setProcessEnvironment(environment);
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), copied + QStringLiteral(" --seed 1")});
    QVERIFY(shell.waitForFinished(120000));
    QCOMPARE(shell.exitCode(), 0);
    QVERIFY(shell.readAllStandardOutput().contains("value,n,mean,expected"));
}

// With both populations and every strategy on, a run reads every setting, and
// the command gives each with the window's value; the settings the window has
// no control for, added later, stay at their defaults and unnamed.
void CopySaveTest::copiedCommandNamesEverySettingOfTheTable() {
    frmtussle window;
    probe::show(window);
    for (const char* c : {"Opt2pop", "Chkbully", "Chkretaliate"}) probe::click(window, c);
    probe::choose(window, "cbomutate", QStringLiteral("0.35"));
    QGuiApplication::clipboard()->clear();
    key(window, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QStringList words = QGuiApplication::clipboard()->text().split(' ');
    const tussle::SimulationSettings settings = window.readsettings();
    for (const tussle::experiment::FieldInfo& f : tussle::experiment::fields()) {
        const qsizetype at = words.indexOf(QStringLiteral("--") + QLatin1String(f.name));
        if (tussle::experiment::atlaterdefault(f, settings)) {
            QVERIFY2(at < 0, f.name);
            continue;
        }
        QVERIFY2(at > 0, f.name);
        if (f.kind == tussle::experiment::FieldKind::Switch) continue;
        QVERIFY2(at + 1 < words.size(), f.name);
        QCOMPARE(words[at + 1].toStdString(), fieldtext(f.field, fieldvalue(settings, f.field)));
    }
}

QTEST_MAIN(CopySaveTest)
#include "copysave_test.moc"
