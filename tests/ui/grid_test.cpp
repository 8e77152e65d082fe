// A run from the window's side: the grid's rows and empty columns, the header
// row, the summary panel, and empty populations.
#include <QHeaderView>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <memory>

#include "probe.h"
#include "sim/random.h"
#include "sim/run.h"
#include "sim/textform.h"

namespace {

// Runs simulations through the window's controls and checks what the grid and the summary labels
// show afterwards. Each test sets options and lists through probe, clicks cmdstart and reads the
// cells back. In probe's numbering row 0 is the header row, so turn n stands in row n and a run of
// n turns has n + 1 rows, while the model behind the view has n. Runs without a seed are random,
// so those tests check forms, ranges and values that chance cannot change; the last test fixes the
// seed and compares every cell with the engine.
const QStringList headers{"Turn #",         "%Hawk(1)", "%Dove(1)", "%Bully(1)",
                          "%Retaliator(1)", "%Hawk(2)", "%Dove(2)", "%Bully(2)",
                          "%Retaliator(2)", "Pop. 1",   "Pop. 2"};

// Exactly two decimals and a percent sign are required, so "0.00%" passes while "0%" and an empty
// text fail. The static pattern is built once, which matters with thousands of cells to match.
bool isshare(const QString& text) {
    static const QRegularExpression share(QStringLiteral("^-?\\d+\\.\\d\\d%$"));
    return share.match(text).hasMatch();
}

bool iswhole(const QString& text) {
    static const QRegularExpression whole(QStringLiteral("^-?\\d+$"));
    return whole.match(text).hasMatch();
}

QString summary(const frmtussle& window, const char* label) { return probe::text(window, label); }

}  // namespace

class GridTest : public QObject {
    Q_OBJECT
private slots:
    void writtenColumnsPerModeAndSwitch_data();
    void writtenColumnsPerModeAndSwitch();
    void headerRowAfterARun();
    void shorterRunLeavesNothingOfALongerOne();
    void onePopulationSummary();
    void twoPopulationSummaryThenOnePopulation();
    void emptyPopulationShowsEmptyTexts();
    void emptySecondPopulation();
    void scrollBarWhenRowsOverflow();
    void viewShowsTheFirstTurnsWhereDownGoes_data();
    void viewShowsTheFirstTurnsWhereDownGoes();
    void gridAndSummaryAreTheEnginesRunForASeed_data();
    void gridAndSummaryAreTheEnginesRunForASeed();
};

// Columns 1 to 4 are the shares of population 1, 5 to 8 those of population 2, and 9 and 10 the
// sizes. With one population columns 3 and 4 are written even when their switches are off. With
// two, a strategy that is off leaves its column empty in both halves: bully alone writes 3 and 7
// but not 4 and 8.
void GridTest::writtenColumnsPerModeAndSwitch_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("turns");
    QTest::addColumn<QList<int>>("written");
    QTest::newRow("one population, 50 turns") << QStringList{} << "50" << QList<int>{0, 1, 2, 3, 4, 9};
    QTest::newRow("one population, both on")
        << QStringList{"Chkbully", "Chkretaliate"} << "100" << QList<int>{0, 1, 2, 3, 4, 9};
    QTest::newRow("two populations, both off")
        << QStringList{"Opt2pop"} << "50" << QList<int>{0, 1, 2, 5, 6, 9, 10};
    QTest::newRow("two populations, bully on")
        << QStringList{"Opt2pop", "Chkbully"} << "150" << QList<int>{0, 1, 2, 3, 5, 6, 7, 9, 10};
    QTest::newRow("two populations, retaliator on")
        << QStringList{"Opt2pop", "Chkretaliate"} << "50" << QList<int>{0, 1, 2, 4, 5, 6, 8, 9, 10};
    // Here bully is switched on before the second population is chosen, so the switch has to
    // survive the change of mode. 3000 is the largest entry of cboturns.
    QTest::newRow("two populations, both on") << QStringList{"Chkbully", "Opt2pop", "Chkretaliate"} << "3000"
                                              << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
}

void GridTest::writtenColumnsPerModeAndSwitch() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, turns);
    QFETCH(QList<int>, written);
    frmtussle window;
    probe::show(window);
    for (const QString& c : clicks) probe::click(window, qPrintable(c));
    probe::choose(window, "cboturns", turns);
    probe::click(window, "cmdstart");
    const int n = turns.toInt();
    QCOMPARE(probe::gridrows(window), n + 1);
    QCOMPARE(window.control<QTableView>("grdresults")->model()->rowCount(), n);
    for (int row = 1; row <= n; ++row) {
        QCOMPARE(probe::cell(window, row, 0), QString::number(row));
        for (int column = 1; column < 11; ++column) {
            const QString text = probe::cell(window, row, column);
            // A column outside the list has to be empty in every row; a zero written there would
            // fail.
            if (!written.contains(column)) {
                QVERIFY2(text.isEmpty(), qPrintable(QStringLiteral("row %1 column %2").arg(row).arg(column)));
            } else if (column >= 9) {
                QVERIFY(iswhole(text));
            } else {
                QVERIFY2(isshare(text), qPrintable(text));
            }
        }
    }
    // Mutation 0, death threshold below 0: a strategy switched off has no members.
    if (clicks.isEmpty()) {
        for (int row = 1; row <= n; ++row) {
            QCOMPARE(probe::cell(window, row, 3), QStringLiteral("0.00%"));
            QCOMPARE(probe::cell(window, row, 4), QStringLiteral("0.00%"));
        }
    }
    // Row 1 is the state after the first turn: at most four births away from 100.
    const int first = probe::cell(window, 1, 9).toInt();
    // The run has no seed, so only a range can be checked. The lower bound leaves room for a loss
    // of two.
    QVERIFY(first >= 98 && first <= 104);
}

void GridTest::headerRowAfterARun() {
    frmtussle window;
    probe::show(window);
    probe::click(window, "cmdstart");
    auto* model = window.control<QTableView>("grdresults")->model();
    // The captions are read twice, once as probe's row 0 and once from the model, so that both
    // routes have to agree.
    for (int c = 0; c < 11; ++c) {
        QCOMPARE(probe::cell(window, 0, c), headers[c]);
        QCOMPARE(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), headers[c]);
    }
    QCOMPARE(probe::gridrows(window), 201);
    QCOMPARE(probe::cell(window, 200, 0), QStringLiteral("200"));
}

void GridTest::shorterRunLeavesNothingOfALongerOne() {
    frmtussle window;
    probe::show(window);
    probe::click(window, "Opt2pop");
    probe::click(window, "cmdstart");
    QCOMPARE(probe::gridrows(window), 201);
    // Shows that the long run really filled row 200 and column 10; otherwise finding them empty
    // later would prove nothing.
    QVERIFY(!probe::cell(window, 200, 10).isEmpty());
    probe::click(window, "Opt1pop");
    probe::choose(window, "cboturns", "50");
    probe::click(window, "cmdstart");
    QCOMPARE(probe::gridrows(window), 51);
    QCOMPARE(window.control<QTableView>("grdresults")->model()->rowCount(), 50);
    // Row 51 lies just past the last turn, so any text there would be left over from the 200-turn
    // run.
    QVERIFY(probe::cell(window, 51, 0).isEmpty());
    for (int row = 1; row <= 50; ++row) {
        // These columns belong to population 2. Column 9 is left out because one population still
        // writes its size there.
        for (int column : {5, 6, 7, 8, 10}) QVERIFY(probe::cell(window, row, column).isEmpty());
    }
}

void GridTest::onePopulationSummary() {
    frmtussle window;
    probe::show(window);
    probe::click(window, "cmdstart");
    const int last = 200;
    // The last row and the summary describe the same final population.
    QCOMPARE(summary(window, "lblhawkvar"), probe::cell(window, last, 1));
    QCOMPARE(summary(window, "lbldovevar"), probe::cell(window, last, 2));
    QCOMPARE(summary(window, "lblbullyvar"), probe::cell(window, last, 3));
    QCOMPARE(summary(window, "lblretalvar"), probe::cell(window, last, 4));
    const int final = probe::cell(window, last, 9).toInt();
    // The expected text is built from the change since the starting 100 and the final size, so a
    // final size of 150 means percenttext(50, 150).
    QCOMPARE(summary(window, "lblgrowthvar1"),
             QString::fromStdString(tussle::percenttext(final - 100, final)));
    QVERIFY(summary(window, "lblgrowthvar2").isEmpty());
}

void GridTest::twoPopulationSummaryThenOnePopulation() {
    frmtussle window;
    probe::show(window);
    probe::click(window, "Opt2pop");
    // 20 hawks and 80 doves keep population 2 at 100, the starting size that the growth check
    // below subtracts.
    probe::choose(window, "cbohawkset2", "20");
    probe::choose(window, "cbodoveset2", "80");
    probe::click(window, "cmdstart");
    const int final1 = probe::cell(window, 200, 9).toInt();
    const int final2 = probe::cell(window, 200, 10).toInt();
    QCOMPARE(summary(window, "lblgrowthvar1"),
             QString::fromStdString(tussle::percenttext(final1 - 100, final1)));
    QCOMPARE(summary(window, "lblgrowthvar2"),
             QString::fromStdString(tussle::percenttext(final2 - 100, final2)));
    for (const char* share : {"lblhawkvar", "lbldovevar", "lblbullyvar", "lblretalvar"})
        QVERIFY(isshare(summary(window, share)));
    // The summary writes 0.00% for a strategy that is off, while the grid leaves that strategy's
    // columns empty when there are two populations.
    QCOMPARE(summary(window, "lblbullyvar"), QStringLiteral("0.00%"));

    probe::click(window, "Opt1pop");
    // The growth of population 2 is checked only after a new run, so this test says nothing about
    // the labels between the option click and the run.
    probe::click(window, "cmdstart");
    QVERIFY(summary(window, "lblgrowthvar2").isEmpty());
    QVERIFY(!summary(window, "lblgrowthvar1").isEmpty());
}

void GridTest::emptyPopulationShowsEmptyTexts() {
    frmtussle window;
    probe::show(window);
    // Bully and retaliator are off in a newly opened window, so with hawks and doves at 0 nobody
    // is left.
    probe::choose(window, "cbohawkset1", "0");
    probe::choose(window, "cbodoveset1", "0");
    probe::choose(window, "cboturns", "50");
    probe::click(window, "cmdstart");
    QCOMPARE(probe::gridrows(window), 51);
    for (int row = 1; row <= 50; ++row) {
        QCOMPARE(probe::cell(window, row, 0), QString::number(row));
        // Without members there is no share to state, so the cells are empty rather than 0.00%.
        // The size is still written, as "0", and the turns still count up to 50.
        for (int column = 1; column <= 4; ++column) QVERIFY(probe::cell(window, row, column).isEmpty());
        QCOMPARE(probe::cell(window, row, 9), QStringLiteral("0"));
    }
    for (const char* value :
         {"lblhawkvar", "lbldovevar", "lblbullyvar", "lblretalvar", "lblgrowthvar1", "lblgrowthvar2"})
        QVERIFY(summary(window, value).isEmpty());
}

void GridTest::emptySecondPopulation() {
    frmtussle window;
    probe::show(window);
    probe::click(window, "Opt2pop");
    probe::choose(window, "cbohawkset2", "0");
    probe::choose(window, "cbodoveset2", "0");
    probe::choose(window, "cboturns", "50");
    probe::click(window, "cmdstart");
    for (int row = 1; row <= 50; ++row) {
        // Only the hawk and dove shares need checking here: with both switches off, columns 7 and
        // 8 are not written in any case.
        QVERIFY(probe::cell(window, row, 5).isEmpty());
        QVERIFY(probe::cell(window, row, 6).isEmpty());
        QCOMPARE(probe::cell(window, row, 10), QStringLiteral("0"));
        // With no one to meet, population 1 stays as it started.
        QCOMPARE(probe::cell(window, row, 1), QStringLiteral("50.00%"));
    }
    QVERIFY(summary(window, "lblgrowthvar2").isEmpty());
    // Population 1 ends at its starting 100, a change of 0. Its growth is therefore written as
    // 0.00%, while the empty population gets no text.
    QCOMPARE(summary(window, "lblgrowthvar1"), QStringLiteral("0.00%"));
    QCOMPARE(summary(window, "lblhawkvar"), QStringLiteral("50.00%"));
}

void GridTest::scrollBarWhenRowsOverflow() {
    frmtussle window;
    probe::show(window);
    auto* grid = window.control<QTableView>("grdresults");
    QVERIFY(!grid->verticalScrollBar()->isVisible());
    probe::click(window, "cmdstart");
    // The scroll bar may appear only once the view has laid out its new rows, so this is polled.
    QTRY_VERIFY(grid->verticalScrollBar()->isVisible());
    // The vertical bar takes width from the columns, which still have to fit beside it.
    QVERIFY(!grid->horizontalScrollBar()->isVisible());
    // The header row stays in view while the rows scroll.
    grid->scrollToBottom();
    QVERIFY(grid->horizontalHeader()->isVisible());
    // The header sits directly inside the frame; if it scrolled with the rows, its top would move
    // away from there.
    QCOMPARE(grid->horizontalHeader()->geometry().top(), grid->frameWidth());
}

void GridTest::viewShowsTheFirstTurnsWhereDownGoes_data() {
    QTest::addColumn<Qt::Key>("key");  // with Alt, the focus staying in the grid
    QTest::newRow("another run") << Qt::Key_S;
    QTest::newRow("the Default command") << Qt::Key_D;
}

// The grid's current row becomes the header row, and its view goes back to
// the top with it: the next Down goes to turn 1, which is already in view.
void GridTest::viewShowsTheFirstTurnsWhereDownGoes() {
    QFETCH(Qt::Key, key);
    frmtussle window;
    probe::show(window);
    probe::click(window, "cmdstart");
    auto* grid = window.control<QTableView>("grdresults");
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    for (int i = 0; i < 5; ++i) QTest::keyClick(grid, Qt::Key_PageDown);
    // Makes sure the view has really left the top, since otherwise the zero scroll value expected
    // later would hold without any reset.
    QVERIFY(grid->currentIndex().row() > 20);
    QVERIFY(grid->verticalScrollBar()->value() > 0);

    // Sent to the window rather than to the grid, so that the key is handled as a shortcut of the
    // window while the focus stays where it is.
    QTest::keyClick(window.windowHandle(), key, Qt::AltModifier);
    // The click follows the access key with a delay, hence the polling. An invalid current index
    // stands for the header row, which is not a row of the model.
    QTRY_VERIFY(!grid->currentIndex().isValid());
    QVERIFY(grid->hasFocus());
    QCOMPARE(grid->verticalScrollBar()->value(), 0);
    QCOMPARE(grid->horizontalScrollBar()->value(), grid->horizontalScrollBar()->minimum());
    QTest::keyClick(grid, Qt::Key_Down);
    // Row 0 of the model is turn 1, one less than in probe's numbering.
    QCOMPARE(grid->currentIndex().row(), 0);
    QCOMPARE(grid->verticalScrollBar()->value(), 0);
    QVERIFY(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex())));
}

void GridTest::gridAndSummaryAreTheEnginesRunForASeed_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<quint64>("seed");
    QTest::newRow("one population") << QStringList{} << quint64{5};
    QTest::newRow("two populations, bully on") << QStringList{"Opt2pop", "Chkbully"} << quint64{6};
    QTest::newRow("two populations, both on")
        << QStringList{"Opt2pop", "Chkbully", "Chkretaliate"} << quint64{7};
}

// With a seeded source the window's run is the engine's: every cell of the
// grid, the header row included, and every summary value.
void GridTest::gridAndSummaryAreTheEnginesRunForASeed() {
    QFETCH(QStringList, clicks);
    QFETCH(quint64, seed);
    // The window takes ownership of the source. Its run has to be the first one drawn from it,
    // because the engine's run below starts a new source at the same seed; a second click would
    // continue further along the sequence.
    frmtussle window(std::make_unique<tussle::SeededRandom>(seed));
    probe::show(window);
    for (const QString& c : clicks) probe::click(window, qPrintable(c));
    for (const char* list : {"cbobullyset1", "cbobullyset2", "cboretaliateset1", "cboretaliateset2"}) {
        // The lists of a strategy that is off are disabled and keep their values. So no list is
        // set in the first data row, the two bully lists in the second and all four in the third.
        if (probe::enabled(window, list)) probe::choose(window, list, "20");
    }
    // The highest mutation rate and 500 turns make the run depend heavily on the random numbers,
    // so a draw made out of order is likely to show.
    probe::choose(window, "cbomutate", "1.");
    probe::choose(window, "cboturns", "500");
    probe::click(window, "cmdstart");

    tussle::SeededRandom random(seed);
    // The settings are read from the controls after the window's run, so this relies on the run
    // leaving them unchanged.
    const tussle::RunResult engine = tussle::runsimulation(window.readsettings(), random);
    QCOMPARE(probe::gridrows(window), engine.table.rows());
    // The engine's table counts its header as row 0, as probe does, so the same indexes fit both
    // sides.
    for (int row = 0; row < engine.table.rows(); ++row) {
        for (int column = 0; column < tussle::resultscolumns; ++column) {
            // A string_view need not end in a null character, so the length is passed along with
            // the pointer.
            const std::string_view text = engine.table.cell(row, column);
            QCOMPARE(probe::cell(window, row, column),
                     QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
        }
    }
    // Pointers to members let one loop read all six fields. They pair with labels by position, so
    // both arrays have to keep the same order: index 4 is growth1 and lblgrowthvar1.
    const std::string tussle::RunSummary::*values[] = {
        &tussle::RunSummary::hawkshare,       &tussle::RunSummary::doveshare, &tussle::RunSummary::bullyshare,
        &tussle::RunSummary::retaliatorshare, &tussle::RunSummary::growth1,   &tussle::RunSummary::growth2};
    const char* labels[] = {"lblhawkvar",  "lbldovevar",    "lblbullyvar",
                            "lblretalvar", "lblgrowthvar1", "lblgrowthvar2"};
    for (std::size_t i = 0; i < std::size(labels); ++i)
        QCOMPARE(summary(window, labels[i]), QString::fromStdString(engine.summary.*values[i]));
}

QTEST_MAIN(GridTest)
#include "grid_test.moc"
