// The twelve lists' fixed entries, in the order they are listed.
#include <QTest>

#include "probe.h"

namespace {

// Compares the entries that each list offers with the expected ones, as text and in order, and
// checks that typing cannot add to them. Whole string lists are compared, so a missing, extra or
// misplaced entry fails. The range built here includes last and counts down when step is negative:
// (0, -200, -10) gives 21 entries. A step of 0 would not end when first is at or above last.
QStringList numbers(int first, int last, int step) {
    QStringList out;
    for (int v = first; step > 0 ? v <= last : v >= last; v += step) out.append(QString::number(v));
    return out;
}

QStringList entries(const QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out.append(list->itemText(i));
    return out;
}

}  // namespace

class ListsTest : public QObject {
    Q_OBJECT
private slots:
    void entriesInListOrder_data();
    void entriesInListOrder();
    void mutationRatesAreWrittenExactly();
    void listsTakeNoTypedText();
};

void ListsTest::entriesInListOrder_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("expected");
    const QStringList counts = numbers(0, 100, 1);
    for (const char* name : {"cbohawkset1", "cbodoveset1", "cbobullyset1", "cboretaliateset1", "cbohawkset2",
                             "cbodoveset2", "cbobullyset2", "cboretaliateset2"})
        QTest::newRow(name) << name << counts;
    // 50 to 3000 in steps of 50 makes 60 entries, the count that listsTakeNoTypedText expects.
    QTest::newRow("cboturns") << "cboturns" << numbers(50, 3000, 50);
    QTest::newRow("cbosurviverate") << "cbosurviverate" << numbers(10, 200, 10);
    QTest::newRow("cbodeath") << "cbodeath" << numbers(0, -200, -10);
    QTest::newRow("cbomutate") << "cbomutate"
                               << QStringList{"0.",   "0.05", "0.1",  "0.15", "0.2",  "0.25", "0.3",
                                              "0.35", "0.4",  "0.45", "0.5",  "0.55", "0.6",  "0.65",
                                              "0.7",  "0.75", "0.8",  "0.85", "0.9",  "0.95", "1."};
}

void ListsTest::entriesInListOrder() {
    QFETCH(QString, list);
    QFETCH(QStringList, expected);
    frmtussle window;
    // The window is not shown, so the entries have to be in place once it is constructed.
    QCOMPARE(entries(probe::list(window, qPrintable(list))), expected);
}

void ListsTest::mutationRatesAreWrittenExactly() {
    frmtussle window;
    const QComboBox* rates = probe::list(window, "cbomutate");
    QCOMPARE(rates->count(), 21);
    QCOMPARE(rates->itemText(0), QStringLiteral("0."));
    QCOMPARE(rates->itemText(20), QStringLiteral("1."));
    // Each entry reads back as its own k / 20, as the run expects.
    for (int k = 0; k < 21; ++k) QCOMPARE(rates->itemText(k).toDouble(), k / 20.0);
    const QComboBox* counts = probe::list(window, "cbohawkset1");
    // The order has to be by number, not by text. If "9" were missing, findText would return -1
    // and entry 0 would be read, which fails as well.
    QCOMPARE(counts->itemText(counts->findText("9") + 1), QStringLiteral("10"));
}

void ListsTest::listsTakeNoTypedText() {
    frmtussle window;
    probe::show(window);
    QComboBox* turns = probe::list(window, "cboturns");
    QVERIFY(!turns->isEditable());
    turns->setFocus();
    QTest::keyClicks(turns, "x7");
    // Typing may move the selection, so the test only asks that the current text is still one of
    // the entries.
    QVERIFY(turns->findText(turns->currentText()) >= 0);
    QCOMPARE(turns->count(), 60);
}

QTEST_MAIN(ListsTest)
#include "lists_test.moc"
