// The grid's table model: its operations, the run's table it takes, and what
// the view reads.
#include <QSignalSpy>
#include <QTest>

#include "sim/results.h"
#include "ui/resultsmodel.h"

using tussle::ui::ResultsModel;

// Two ways of counting rows meet in these tests. The grid's own calls, setcell, cell and gridrows,
// count the header as row 0, while the view's calls, data, index and rowCount, leave it out, so
// grid row r is view row r - 1. There are 11 columns in both.
class ResultsModelTest : public QObject {
    Q_OBJECT
private slots:
    void headerRowIsTheHorizontalHeader();
    void rowCountKeepsTheCellsBothSizesHave();
    void clearEmptiesEveryCellHeaderIncluded();
    void setCellTellsTheView();
    void takesARunsTableAsItIs();
    void cellsOutsideTheGridAreIgnored();
    void longTextIsCut();
    void cellsAreReadOnly();
};

void ResultsModelTest::headerRowIsTheHorizontalHeader() {
    ResultsModel model(nullptr);
    model.setgridrows(4);
    model.setcell(0, 1, QLatin1String("Head"));
    model.setcell(1, 1, QLatin1String("first"));
    // Four grid rows less the header leave three for the view.
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 11);
    QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Head"));
    // The grid has no row titles, and below, a read in the edit role gives nothing either.
    QVERIFY(!model.headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
    QCOMPARE(model.data(model.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("first"));
    QVERIFY(!model.data(model.index(0, 1), Qt::EditRole).isValid());
}

void ResultsModelTest::rowCountKeepsTheCellsBothSizesHave() {
    ResultsModel model(nullptr);
    model.setgridrows(10);
    model.setcell(3, 0, QLatin1String("three"));
    model.setcell(9, 10, QLatin1String("nine"));
    // Created after the cells are set, so that it counts only what the change of size sends.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setgridrows(5);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.gridrows(), 5);
    QCOMPARE(model.cell(3, 0), QStringLiteral("three"));
    model.setgridrows(10);
    // Cell (9, 10) was cut off at five rows, and growing back to ten must not bring its old text
    // back.
    QVERIFY(model.cell(9, 10).isEmpty());
    model.setgridrows(0);  // the header row always stays
    QCOMPARE(model.gridrows(), 1);
    QCOMPARE(model.rowCount(), 0);
}

void ResultsModelTest::clearEmptiesEveryCellHeaderIncluded() {
    ResultsModel model(nullptr);
    model.setgridrows(3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 11; ++c) model.setcell(r, c, QLatin1String("x"));
    // Both spies start after the 33 cells are filled. Clearing must then send one signal for the
    // header and one for the cells, not one for each cell.
    QSignalSpy header(&model, &QAbstractItemModel::headerDataChanged);
    QSignalSpy data(&model, &QAbstractItemModel::dataChanged);
    model.clearcells();
    QCOMPARE(model.gridrows(), 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 11; ++c) QVERIFY(model.cell(r, c).isEmpty());
    QCOMPARE(header.count(), 1);
    QCOMPARE(data.count(), 1);
}

void ResultsModelTest::setCellTellsTheView() {
    ResultsModel model(nullptr);
    model.setgridrows(3);
    QSignalSpy data(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy header(&model, &QAbstractItemModel::headerDataChanged);
    model.setcell(2, 3, QLatin1String("v"));
    QCOMPARE(data.count(), 1);
    // Grid row 2 is view row 1. The first argument of dataChanged is the top left index of the
    // change.
    QCOMPARE(data.at(0).at(0).toModelIndex(), model.index(1, 3));
    model.setcell(0, 2, QLatin1String("h"));
    QCOMPARE(header.count(), 1);
    // Argument 0 of headerDataChanged is the orientation and argument 1 the first section changed,
    // here column 2.
    QCOMPARE(header.at(0).at(1).toInt(), 2);
}

void ResultsModelTest::takesARunsTableAsItIs() {
    ResultsModel model(nullptr);
    model.setgridrows(50);
    model.setcell(40, 2, QLatin1String("old"));
    // Four rows against the 50 in the model: the table brings its own size, and the old text in
    // row 40 goes with the old rows.
    tussle::ResultsTable table(4);
    table.setcell(1, 0, "1");
    table.setcell(3, 10, "12.50%");
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // The table is moved into the call and must not be used afterwards.
    model.showtable(std::move(table));
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.gridrows(), 4);
    QCOMPARE(model.rowCount(), 3);
    // This test sets no header text, so the title comes with the table itself.
    QCOMPARE(model.headerData(10, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Pop. 2"));
    QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("1"));
    QCOMPARE(model.data(model.index(2, 10), Qt::DisplayRole).toString(), QStringLiteral("12.50%"));
    QVERIFY(model.cell(2, 5).isEmpty());
    // An empty table still leaves the header row.
    model.showtable(tussle::ResultsTable());
    QCOMPARE(model.gridrows(), 1);
    QVERIFY(model.cell(0, 0).isEmpty());
}

void ResultsModelTest::cellsOutsideTheGridAreIgnored() {
    ResultsModel model(nullptr);
    model.setgridrows(2);
    // Filling the grid makes a stray write visible, wherever in it the text might land.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 11; ++c) model.setcell(r, c, QLatin1String("in"));
    QSignalSpy data(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy header(&model, &QAbstractItemModel::headerDataChanged);
    // Each of the four calls oversteps one edge: below the last row, past the last column, above
    // the header and left of column 0.
    model.setcell(2, 0, QLatin1String("x"));
    model.setcell(1, 11, QLatin1String("x"));
    model.setcell(-1, 0, QLatin1String("x"));
    model.setcell(0, -1, QLatin1String("x"));
    QCOMPARE(data.count(), 0);
    QCOMPARE(header.count(), 0);
    QCOMPARE(model.gridrows(), 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 11; ++c) QCOMPARE(model.cell(r, c), QStringLiteral("in"));
    // Reading outside the grid gives an empty text too.
    QVERIFY(model.cell(2, 0).isEmpty());
    QVERIFY(model.cell(1, 11).isEmpty());
}

void ResultsModelTest::longTextIsCut() {
    ResultsModel model(nullptr);
    // No setgridrows first: a new model already has its header row. This label has 14 characters
    // and fits. The next text has 18 and keeps its first 15.
    model.setcell(0, 0, QLatin1String("%Retaliator(2)"));
    QCOMPARE(model.cell(0, 0), QStringLiteral("%Retaliator(2)"));
    model.setcell(0, 0, QLatin1String("0123456789abcdefgh"));
    QCOMPARE(model.cell(0, 0), QStringLiteral("0123456789abcde"));
}

void ResultsModelTest::cellsAreReadOnly() {
    ResultsModel model(nullptr);
    model.setgridrows(2);
    // The flags keep a view from opening an editor, and setData has to refuse as well, since code
    // can call it without asking for the flags.
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("typed"), Qt::EditRole));
}

QTEST_MAIN(ResultsModelTest)
#include "resultsmodel_test.moc"
