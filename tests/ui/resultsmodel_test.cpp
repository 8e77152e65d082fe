// The grid's table model: its three operations and what the view reads.
#include <QSignalSpy>
#include <QTest>

#include "ui/resultsmodel.h"

using tussle::ui::ResultsModel;

class ResultsModelTest : public QObject {
    Q_OBJECT
private slots:
    void headerRowIsTheHorizontalHeader();
    void rowCountKeepsTheCellsBothSizesHave();
    void clearEmptiesEveryCellHeaderIncluded();
    void setCellTellsTheView();
    void cellsOutsideTheGridAreIgnored();
    void longTextIsCut();
    void cellsAreReadOnly();
};

void ResultsModelTest::headerRowIsTheHorizontalHeader() {
    ResultsModel model(3, nullptr);
    model.setgridrows(4);
    model.setcell(0, 1, QLatin1String("Head"));
    model.setcell(1, 1, QLatin1String("first"));
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Head"));
    QVERIFY(!model.headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
    QCOMPARE(model.data(model.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("first"));
    QVERIFY(!model.data(model.index(0, 1), Qt::EditRole).isValid());
}

void ResultsModelTest::rowCountKeepsTheCellsBothSizesHave() {
    ResultsModel model(2, nullptr);
    model.setgridrows(10);
    model.setcell(3, 0, QLatin1String("three"));
    model.setcell(9, 1, QLatin1String("nine"));
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setgridrows(5);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.gridrows(), 5);
    QCOMPARE(model.cell(3, 0), QStringLiteral("three"));
    model.setgridrows(10);
    QVERIFY(model.cell(9, 1).isEmpty());
    model.setgridrows(0);  // the header row always stays
    QCOMPARE(model.gridrows(), 1);
    QCOMPARE(model.rowCount(), 0);
}

void ResultsModelTest::clearEmptiesEveryCellHeaderIncluded() {
    ResultsModel model(2, nullptr);
    model.setgridrows(3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) model.setcell(r, c, QLatin1String("x"));
    QSignalSpy header(&model, &QAbstractItemModel::headerDataChanged);
    QSignalSpy data(&model, &QAbstractItemModel::dataChanged);
    model.clearcells();
    QCOMPARE(model.gridrows(), 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) QVERIFY(model.cell(r, c).isEmpty());
    QCOMPARE(header.count(), 1);
    QCOMPARE(data.count(), 1);
}

void ResultsModelTest::setCellTellsTheView() {
    ResultsModel model(4, nullptr);
    model.setgridrows(3);
    QSignalSpy data(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy header(&model, &QAbstractItemModel::headerDataChanged);
    model.setcell(2, 3, QLatin1String("v"));
    QCOMPARE(data.count(), 1);
    QCOMPARE(data.at(0).at(0).toModelIndex(), model.index(1, 3));
    model.setcell(0, 2, QLatin1String("h"));
    QCOMPARE(header.count(), 1);
    QCOMPARE(header.at(0).at(1).toInt(), 2);
}

void ResultsModelTest::cellsOutsideTheGridAreIgnored() {
    ResultsModel model(2, nullptr);
    model.setgridrows(2);
    model.setcell(2, 0, QLatin1String("x"));
    model.setcell(1, 2, QLatin1String("x"));
    model.setcell(-1, 0, QLatin1String("x"));
    QVERIFY(model.cell(2, 0).isEmpty());
    QVERIFY(model.cell(1, 2).isEmpty());
}

void ResultsModelTest::longTextIsCut() {
    ResultsModel model(1, nullptr);
    model.setcell(0, 0, QLatin1String("%Retaliator(2)"));
    QCOMPARE(model.cell(0, 0), QStringLiteral("%Retaliator(2)"));
    model.setcell(0, 0, QLatin1String("0123456789abcdefgh"));
    QCOMPARE(model.cell(0, 0), QStringLiteral("0123456789abcde"));
}

void ResultsModelTest::cellsAreReadOnly() {
    ResultsModel model(1, nullptr);
    model.setgridrows(2);
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("typed"), Qt::EditRole));
}

QTEST_MAIN(ResultsModelTest)
#include "resultsmodel_test.moc"
