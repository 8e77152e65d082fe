// The window's procedures called on their own: each does its own steps and
// touches nothing beyond them.
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>

#include "probe.h"
#include "sim/settings.h"
#include "ui/resultsmodel.h"

namespace {

// The first two and last two are blanked by clearresults; the middle two outlast it.
const char* const summaryvalues[] = {"lblhawkvar",  "lbldovevar",    "lblbullyvar",
                                     "lblretalvar", "lblgrowthvar1", "lblgrowthvar2"};

// The parts of the third and fourth rows and columns.
const QStringList extras{
    "Line7",         "Line8",         "Line9",         "Line10",   "Line11",    "Line12",    "Line13",
    "Line14",        "Line15",        "Line16",        "Line17",   "Line18",    "Line19",    "Line20",
    "Line21",        "Line22",        "Line23",        "Line24",   "lblbully1", "lblbully2", "lblretaliate1",
    "lblretaliate2", "lblretaliate3", "lblretaliate4", "lblr1c3b", "lblr2c3b",  "lblr3c3b",  "lblr3c2b",
    "lblr3c1b",      "lblr1c3r",      "lblr2c3r",      "lblr3c3r", "lblr3c2r",  "lblr3c1r",  "lblr1c4",
    "lblr2c4",       "lblr3c4",       "lblr4c4",       "lblr4c3",  "lblr4c2",   "lblr4c1"};

// Reads the widths from the view, not the model, so a test can tell whether a procedure that
// changes the cells has also disturbed the columns.
QList<int> columnwidths(const frmtussle& window) {
    const auto* grid = window.control<QTableView>("grdresults");
    QList<int> widths;
    for (int c = 0; c < 11; ++c) widths.append(grid->columnWidth(c));
    return widths;
}

// Starts at row 1 to leave out the header row. The cells come row by row, 11 to a row, so a run of
// 50 turns gives 550 texts.
QStringList rows(const frmtussle& window) {
    QStringList cells;
    for (int r = 1; r < probe::gridrows(window); ++r)
        for (int c = 0; c < 11; ++c) cells.append(probe::cell(window, r, c));
    return cells;
}

QStringList summary(const frmtussle& window) {
    QStringList values;
    for (const char* v : summaryvalues) values.append(probe::text(window, v));
    return values;
}

// The names whose snapshot line differs.
QStringList changed(const QMap<QString, QString>& before, const QMap<QString, QString>& after) {
    // Goes through the later snapshot only. A control that is new there differs from the empty
    // default and is listed, but one that has gone since the first snapshot is not.
    QStringList names;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (before.value(it.key()) != it.value()) names.append(it.key());
    names.sort();
    return names;
}

// A two-population run of 50 turns with both strategies on and a few members each.
void runwithboth(frmtussle& window) {
    // The boxes are clicked before the lists are set, because a click on either box puts the lists
    // of an unticked strategy back to 0. A Retaliator count chosen before the click on Chkbully
    // would be lost.
    probe::click(window, "Opt2pop");
    probe::click(window, "Chkbully");
    probe::click(window, "Chkretaliate");
    for (const char* list : {"cbobullyset1", "cboretaliateset1", "cbobullyset2", "cboretaliateset2"})
        probe::choose(window, list, "10");
    probe::choose(window, "cboturns", "50");
    probe::click(window, "cmdstart");
}

}  // namespace

// Each test builds its own window, so the rows, choices and column widths left by one cannot reach
// the next. Qt Test pairs a function ending in _data with the test of the same name and runs that
// test once for each row.
class ProceduresTest : public QObject {
    Q_OBJECT
private slots:
    void clearresultsEmptiesTheGridAndFourValues();
    void gridheadersWritesRowZeroOnly();
    void gridheadersMakesTheHeaderRowCurrent();
    void hideextracellsHidesTheFortyOneAndNothingElse();
    void setdefaultsLeavesTheMatrixToThePopulationLook();
    void defaultRestoresWidenedColumns();
    void readsettingsFollowsTheSettingsTable_data();
    void readsettingsFollowsTheSettingsTable();
};

void ProceduresTest::clearresultsEmptiesTheGridAndFourValues() {
    frmtussle window;
    probe::show(window);
    runwithboth(window);
    // A width set by hand shows whether clearing keeps the columns as the user left them or lays
    // them out afresh.
    window.control<QTableView>("grdresults")->setColumnWidth(4, 90);
    const QList<int> widths = columnwidths(window);
    const QString bullies = probe::text(window, "lblbullyvar");
    const QString retaliators = probe::text(window, "lblretalvar");
    // Both labels must hold something here, or the comparisons at the end would also pass if
    // clearresults blanked them.
    QVERIFY(!bullies.isEmpty() && !retaliators.isEmpty());

    window.clearresults();
    // The run's 50 turns and the header row make 51. Clearing empties the cells but leaves the
    // rows in place.
    QCOMPARE(probe::gridrows(window), 51);
    QCOMPARE(window.resultsmodel()->columnCount(), 11);
    QCOMPARE(columnwidths(window), widths);
    // Begins at row 0: the header texts go too, and stay away until gridheaders writes them again.
    for (int r = 0; r <= 50; ++r)
        for (int c = 0; c < 11; ++c)
            QVERIFY2(probe::cell(window, r, c).isEmpty(), qPrintable(QString::number(r)));
    for (const char* value : {"lblhawkvar", "lbldovevar", "lblgrowthvar1", "lblgrowthvar2"})
        QVERIFY2(probe::text(window, value).isEmpty(), value);
    // These two are blanked by the Start command after the run, not here.
    QCOMPARE(probe::text(window, "lblbullyvar"), bullies);
    QCOMPARE(probe::text(window, "lblretalvar"), retaliators);
}

void ProceduresTest::gridheadersWritesRowZeroOnly() {
    frmtussle window;
    probe::show(window);
    runwithboth(window);
    const QList<int> widths = columnwidths(window);
    // Clearing first leaves row 0 blank, so the header texts found below can only come from
    // gridheaders, and any text in a later row would be its doing as well.
    window.clearresults();
    window.gridheaders();
    QCOMPARE(probe::gridrows(window), 51);
    QCOMPARE(columnwidths(window), widths);
    // The first and the last of the 11 columns stand for the whole header row.
    QCOMPARE(probe::cell(window, 0, 0), QStringLiteral("Turn #"));
    QCOMPARE(probe::cell(window, 0, 10), QStringLiteral("Pop. 2"));
    // The joined text is empty only if every cell below the header is empty.
    QVERIFY(rows(window).join(QString()).isEmpty());
}

void ProceduresTest::gridheadersMakesTheHeaderRowCurrent() {
    frmtussle window;
    probe::show(window);
    probe::click(window, "cmdstart");
    auto* grid = window.control<QTableView>("grdresults");
    // Puts the view in the opposite state, with a valid current cell and a selection, so that each
    // check afterwards proves a change. It is called again before each command because the step
    // before has cleared both. A QVERIFY that fails in here leaves only the lambda, not the test.
    const auto pickcell = [&] {
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(4, 2));
        QVERIFY(grid->currentIndex().isValid());
        QVERIFY(grid->selectionModel()->hasSelection());
    };
    pickcell();
    window.gridheaders();
    // The header row being current shows in the view as no valid current index, together with an
    // empty selection.
    QVERIFY(!grid->currentIndex().isValid());
    QVERIFY(!grid->selectionModel()->hasSelection());

    // The Start command and Default both end with the header row current, even
    // when the row count stays.
    pickcell();
    probe::click(window, "cmdstart");
    // The first run had the same 200 turns, so the grid had 201 rows before and after. The lost
    // current cell is therefore not a side effect of rows being added or removed.
    QCOMPARE(probe::gridrows(window), 201);
    QVERIFY(!grid->currentIndex().isValid());
    pickcell();
    probe::click(window, "cmddefault");
    QVERIFY(!grid->currentIndex().isValid());
    QVERIFY(!grid->selectionModel()->hasSelection());
}

void ProceduresTest::hideextracellsHidesTheFortyOneAndNothingElse() {
    frmtussle window;
    probe::show(window);
    runwithboth(window);
    // Every part of the matrix shown, so that each hidden one shows in the change.
    for (QWidget* part : window.control("Framatrix")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        part->show();
    // Taken after the parts are shown. With both strategies on, the seven Retaliator parts of the
    // third row and column start out hidden, and hiding them again would leave their lines
    // unchanged.
    const auto before = probe::snapshot(window);
    const QStringList rowsbefore = rows(window);

    window.hideextracells();
    const auto after = probe::snapshot(window);
    QStringList expected = extras;
    expected.sort();
    // Checks the test's own table: 18 lines, 6 strategy titles and 17 payoff cells make 41. A name
    // dropped from it by mistake is caught here.
    QCOMPARE(expected.size(), 41);
    QCOMPARE(changed(before, after), expected);
    for (const QString& name : extras) {
        // Works on a copy of the earlier line and swaps one word, so the colour, text and enabled
        // state must be the same as before.
        QString shownline = before.value(name);
        QCOMPARE(after.value(name), shownline.replace(QLatin1String(" shown"), QLatin1String(" hidden")));
    }
    QVERIFY(probe::shown(window, "lblpop1"));
    QVERIFY(probe::shown(window, "lblpop2"));
    // A snapshot does not hold the grid's cells, so they are compared separately.
    QCOMPARE(rows(window), rowsbefore);
}

void ProceduresTest::setdefaultsLeavesTheMatrixToThePopulationLook() {
    frmtussle window;
    probe::show(window);
    probe::click(window, "Opt2pop");
    probe::click(window, "Chkbully");
    probe::choose(window, "cbobullyset2", "20");
    probe::choose(window, "cboturns", "50");
    probe::click(window, "cmdstart");
    const QStringList rowsbefore = rows(window);
    const QStringList summarybefore = summary(window);

    // Called directly rather than through cmddefault, so that the state between the command's two
    // steps can be seen.
    window.setdefaults();
    QVERIFY(probe::button(window, "Opt1pop")->isChecked());
    // The tick stays although the strategy's lists go to 0 and are disabled, so the box alone does
    // not tell whether its lists can be used.
    QVERIFY(probe::button(window, "Chkbully")->isChecked());
    QVERIFY(!probe::button(window, "Chkretaliate")->isChecked());
    for (const char* list : {"cbobullyset1", "cbobullyset2"}) {
        QCOMPARE(probe::text(window, list), QStringLiteral("0"));
        QVERIFY(!probe::enabled(window, list));
    }
    QCOMPARE(probe::text(window, "cboturns"), QStringLiteral("200"));
    // The one-population look hides the titles; the Bully row and column stay
    // until the Default command's second step.
    QCOMPARE(probe::shownmatrix(window), probe::expectedmatrix(false, true, false));
    // The turns list is back at 200, but the grid still holds the 50 turns of the last run; new
    // settings leave old results alone.
    QCOMPARE(probe::gridrows(window), 51);
    QCOMPARE(rows(window), rowsbefore);
    QCOMPARE(summary(window), summarybefore);

    window.hideextracells();
    // With the extra parts hidden, only the 14 core parts remain.
    QCOMPARE(probe::shownmatrix(window), probe::expectedmatrix(false, false, false));
}

void ProceduresTest::defaultRestoresWidenedColumns() {
    frmtussle window;
    probe::show(window);
    const QList<int> opened = columnwidths(window);
    auto* grid = window.control<QTableView>("grdresults");
    // Asks for a different width in each column, 20 for the first up to 30 for the last, so one
    // common width cannot pass for the result.
    for (int c = 0; c < 11; ++c) grid->horizontalHeader()->resizeSection(c, 20 + c);
    probe::click(window, "cmddefault");
    QCOMPARE(columnwidths(window), opened);
}

void ProceduresTest::readsettingsFollowsTheSettingsTable_data() {
    // The lists' values are kept as text because they are chosen by exact entry: "0." and "1."
    // need their trailing point, or choose ends the program. The rate has a number column of its
    // own, which states what each text must be read as.
    QTest::addColumn<QString>("mutate");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("death");
    QTest::addColumn<QString>("turns");
    QTest::addColumn<QString>("reproduction");
    QTest::newRow("0.") << "0." << 0.0 << "0"
                        << "3000"
                        << "10";
    QTest::newRow("0.05") << "0.05" << 0.05 << "-200"
                          << "50"
                          << "200";
    QTest::newRow("0.95") << "0.95" << 0.95 << "-10"
                          << "1550"
                          << "110";
    QTest::newRow("1.") << "1." << 1.0 << "-100"
                        << "200"
                        << "100";
}

void ProceduresTest::readsettingsFollowsTheSettingsTable() {
    QFETCH(QString, mutate);
    QFETCH(double, rate);
    QFETCH(QString, death);
    QFETCH(QString, turns);
    QFETCH(QString, reproduction);
    frmtussle window;
    probe::show(window);
    probe::click(window, "Opt2pop");
    probe::click(window, "Chkbully");
    probe::click(window, "Chkretaliate");
    const char* const lists[2][4] = {{"cbohawkset1", "cbodoveset1", "cbobullyset1", "cboretaliateset1"},
                                     {"cbohawkset2", "cbodoveset2", "cbobullyset2", "cboretaliateset2"}};
    // Gives the eight lists eight different numbers, 1 to 4 for population 1 and 11 to 14 for
    // population 2, so a swapped population or strategy shows up.
    for (int p = 0; p < 2; ++p)
        for (int s = 0; s < 4; ++s) probe::choose(window, lists[p][s], QString::number(10 * p + s + 1));
    probe::choose(window, "cbomutate", mutate);
    probe::choose(window, "cbodeath", death);
    probe::choose(window, "cboturns", turns);
    probe::choose(window, "cbosurviverate", reproduction);

    tussle::SimulationSettings read = window.readsettings();
    for (int p = 0; p < 2; ++p)
        for (int s = 0; s < 4; ++s)
            QCOMPARE(read.initialcount[static_cast<std::size_t>(p)][static_cast<std::size_t>(s)],
                     10 * p + s + 1);
    QCOMPARE(read.mutationrate, rate);
    QCOMPARE(read.deaththreshold, death.toInt());
    QCOMPARE(read.turns, turns.toInt());
    QCOMPARE(read.reproductionthreshold, reproduction.toInt());
    QCOMPARE(read.mode, tussle::PopulationMode::TwoPopulations);
    QVERIFY(read.bullyon);
    QVERIFY(read.retaliatoron);

    // One population: population 2's disabled lists are read all the same; an
    // unticked strategy reads its "0".
    probe::click(window, "Opt1pop");
    probe::click(window, "Chkretaliate");
    read = window.readsettings();
    QCOMPARE(read.mode, tussle::PopulationMode::OnePopulation);
    QVERIFY(read.bullyon);
    QVERIFY(!read.retaliatoron);
    // Population 2's Hawk and Bully counts are still 10 + 0 + 1 = 11 and 10 + 2 + 1 = 13. Its
    // Retaliator count was 14 and is now 0, because the click that unticked the box reset both of
    // that strategy's lists.
    QCOMPARE(read.initialcount[1][0], 11);
    QCOMPARE(read.initialcount[1][2], 13);
    QCOMPARE(read.initialcount[0][3], 0);
    QCOMPARE(read.initialcount[1][3], 0);
}

QTEST_MAIN(ProceduresTest)
#include "procedures_test.moc"
