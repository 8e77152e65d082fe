// The focus order, the access keys, Enter and Escape.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "probe.h"

namespace {

// Sends key events to a shown window and checks where the focus goes, which keys start a run and
// which change nothing. Each test builds its own frmtussle, and the key tests send to whatever
// widget QApplication reports as focused. The helpers read that application-wide focus too, so a
// window has to be shown and hold the focus before they are used. Outcomes are read back as object
// names, list texts and grid row counts.
QString focused() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

// The focus is looked up again before each press, since each key has to go to the control the last
// one reached. The starting control is not in the result until a full round comes back to it.
QStringList tabround(int presses, Qt::Key key) {
    QStringList visited;
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(QApplication::focusWidget(), key);
        visited.append(focused());
    }
    return visited;
}

}  // namespace

class FocusTest : public QObject {
    Q_OBJECT
private slots:
    void tabOrderSkipsDisabledLists_data();
    void tabOrderSkipsDisabledLists();
    void backTabGoesTheOtherWay();
    void accessKeysWorkWhereverTheFocusIs_data();
    void accessKeysWorkWhereverTheFocusIs();
    void onlyTheTwoCommandsHaveAccessKeys();
    void enterAtOnceStartsARun();
    void enterPressesOnlyTheFocusedButton();
    void escapeDoesNothing();
};

// Each order starts at the stop after cmdstart and ends with cmdstart, so it covers one full
// round: 12 stops as opened. Only the chosen one of Opt1pop and Opt2pop is a stop.
void FocusTest::tabOrderSkipsDisabledLists_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("as opened") << QStringList{}
                               << QStringList{"grdresults",   "cmddefault",  "Opt1pop",     "Chkbully",
                                              "Chkretaliate", "cbodoveset1", "cbohawkset1", "cbosurviverate",
                                              "cbodeath",     "cboturns",    "cbomutate",   "cmdstart"};
    // Both switches and the second population bring in six more lists, which makes 18 stops. With
    // bully alone, in the next row, the two cboretaliateset lists drop out and 16 remain.
    QTest::newRow("two populations, both strategies")
        << QStringList{"Opt2pop", "Chkbully", "Chkretaliate", "cmdstart"}
        << QStringList{"grdresults",   "cmddefault",       "Opt2pop",      "Chkbully",
                       "Chkretaliate", "cboretaliateset1", "cbobullyset1", "cbodoveset1",
                       "cbohawkset1",  "cboretaliateset2", "cbobullyset2", "cbodoveset2",
                       "cbohawkset2",  "cbosurviverate",   "cbodeath",     "cboturns",
                       "cbomutate",    "cmdstart"};
    QTest::newRow("two populations, bully")
        << QStringList{"Opt2pop", "Chkbully", "cmdstart"}
        << QStringList{"grdresults",   "cmddefault",   "Opt2pop",     "Chkbully",
                       "Chkretaliate", "cbobullyset1", "cbodoveset1", "cbohawkset1",
                       "cbobullyset2", "cbodoveset2",  "cbohawkset2", "cbosurviverate",
                       "cbodeath",     "cboturns",     "cbomutate",   "cmdstart"};
}

void FocusTest::tabOrderSkipsDisabledLists() {
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, order);
    frmtussle window;
    probe::show(window);
    for (const QString& c : clicks) probe::click(window, qPrintable(c));
    // The clicks may leave the focus elsewhere, and the expected order only holds when counted
    // from cmdstart.
    window.control("cmdstart")->setFocus();
    QCOMPARE(focused(), QStringLiteral("cmdstart"));
    // A run's rows in the grid: Tab still leaves the grid at once.
    probe::click(window, "cmdstart");
    QCOMPARE(tabround(static_cast<int>(order.size()), Qt::Key_Tab), order);
}

// The expected list is the "as opened" order read backwards. No setFocus is needed, because a
// newly shown window has the focus on cmdstart.
void FocusTest::backTabGoesTheOtherWay() {
    frmtussle window;
    probe::show(window);
    const QStringList back{"cbomutate",   "cboturns",    "cbodeath",     "cbosurviverate",
                           "cbohawkset1", "cbodoveset1", "Chkretaliate", "Chkbully",
                           "Opt1pop",     "cmddefault",  "grdresults",   "cmdstart"};
    QCOMPARE(tabround(static_cast<int>(back.size()), Qt::Key_Backtab), back);
}

void FocusTest::accessKeysWorkWhereverTheFocusIs_data() {
    QTest::addColumn<QString>("focus");
    for (const char* name :
         {"cmdstart", "cmddefault", "grdresults", "Opt1pop", "Chkbully", "cbohawkset1", "cbomutate"})
        QTest::newRow(name) << name;
}

void FocusTest::accessKeysWorkWhereverTheFocusIs() {
    QFETCH(QString, focus);
    frmtussle window;
    probe::show(window);
    // 50 turns give 51 grid rows, where the default 200 would give 201, so the count also proves
    // that the run used the chosen value.
    probe::choose(window, "cboturns", "50");
    window.control(qPrintable(focus))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    // An access key presses a button with a short animation and the click follows later, so the
    // result is polled.
    QTRY_COMPARE(probe::gridrows(window), 51);

    // Both lists now differ from their defaults, so Alt+D has something to put back: turns from 50
    // to 200, mutation from 0.5 to "0.".
    probe::choose(window, "cbomutate", "0.5");
    window.control(qPrintable(focus))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    QTRY_COMPARE(probe::text(window, "cboturns"), QStringLiteral("200"));
    QCOMPARE(probe::text(window, "cbomutate"), QStringLiteral("0."));
    // The Default command leaves the rows of the last run in the grid.
    QCOMPARE(probe::gridrows(window), 51);
}

void FocusTest::onlyTheTwoCommandsHaveAccessKeys() {
    frmtussle window;
    QStringList keyed;
    for (const QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        if (b->text().contains(QLatin1Char('&'))) keyed.append(b->objectName() + ' ' + b->text());
    }
    // Sorting makes the comparison independent of the order in which findChildren returns the
    // buttons.
    keyed.sort();
    QCOMPARE(keyed, (QStringList{"cmddefault &Default", "cmdstart &Start Simualtion"}));
    for (const QLabel* label : window.findChildren<QLabel*>())
        QVERIFY(!label->text().contains(QLatin1Char('&')));
}

void FocusTest::enterAtOnceStartsARun() {
    frmtussle window;
    probe::show(window);
    QCOMPARE(focused(), QStringLiteral("cmdstart"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(probe::gridrows(window), 201);
    QCOMPARE(probe::cell(window, 200, 0), QStringLiteral("200"));
}

void FocusTest::enterPressesOnlyTheFocusedButton() {
    frmtussle window;
    probe::show(window);
    auto* start = probe::button(window, "cmdstart");
    auto* fallback = probe::button(window, "cmddefault");
    // In a QDialog a default button takes Enter from other controls, which would break the loop
    // below.
    QVERIFY(!qobject_cast<QPushButton*>(start)->isDefault());
    QVERIFY(!qobject_cast<QPushButton*>(fallback)->isDefault());
    // Enter on a list or a switch presses no button.
    for (const char* name : {"cboturns", "Chkbully", "grdresults"}) {
        window.control(name)->setFocus();
        // Key_Return is the main key and Key_Enter the one on the keypad; Qt reports them as
        // different keys.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    }
    // The grid has 2 rows before any run, while even the shortest run would leave 51.
    QCOMPARE(probe::gridrows(window), 2);
    probe::choose(window, "cboturns", "50");
    fallback->setFocus();
    QTest::keyClick(fallback, Qt::Key_Enter);
    QCOMPARE(probe::text(window, "cboturns"), QStringLiteral("200"));
    QCOMPARE(probe::gridrows(window), 2);
}

void FocusTest::escapeDoesNothing() {
    frmtussle window;
    probe::show(window);
    probe::choose(window, "cboturns", "50");
    // Taken after the choice of 50, so an Escape that reset the lists would show up as a
    // difference.
    const auto before = probe::snapshot(window);
    for (const char* name : {"cmdstart", "cmddefault", "cbodeath", "grdresults"}) {
        window.control(name)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    // Whatever the keys posted has been handled once a timer posted after them fires.
    bool handled = false;
    // The flag is captured by reference, and QTRY_VERIFY runs the event loop until the timer has
    // set it.
    QTimer::singleShot(0, &window, [&handled] { handled = true; });
    QTRY_VERIFY(handled);
    QVERIFY(window.isVisible());
    QCOMPARE(probe::snapshot(window), before);
    QCOMPARE(probe::gridrows(window), 2);
}

QTEST_MAIN(FocusTest)
#include "focus_test.moc"
