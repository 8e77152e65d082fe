// The Default command: every default back, the check boxes and the results left alone.
#include <QTest>

#include "probe.h"

namespace {

// changeeverything needs all of these enabled at once, which takes both populations and both
// optional strategies switched on.
const char* const alllists[] = {"cbohawkset1",    "cbodoveset1", "cbobullyset1", "cboretaliateset1",
                                "cbohawkset2",    "cbodoveset2", "cbobullyset2", "cboretaliateset2",
                                "cbosurviverate", "cbodeath",    "cboturns",     "cbomutate"};

// Every switch on and every list away from its default, as a user would leave it.
void changeeverything(frmtussle& window) {
    // The switches come before the loop because the lists they govern stay disabled until then,
    // and the loop checks that each list is enabled. The clicks toggle the check boxes, so the
    // window must come in with both unticked.
    probe::click(window, "Opt2pop");
    probe::click(window, "Chkbully");
    probe::click(window, "Chkretaliate");
    for (const char* name : alllists) {
        QComboBox* list = probe::list(window, name);
        QVERIFY2(list->isEnabled(), name);
        list->setCurrentIndex(list->count() - 1);
    }
    // Replaces the last entry, which the loop has just chosen; 50 still differs from the default
    // of 200 turns.
    probe::choose(window, "cboturns", "50");
}

}  // namespace

// Each test builds and shows its own window, so no choice or result carries over from one test to
// the next.
class DefaultsTest : public QObject {
    Q_OBJECT
private slots:
    void bringsBackTheWindowAsFirstShown();
    void twiceInARowEqualsOnce();
    void leavesTheResultsOfTheLastRun();
    void leavesATickedBoxTickedWithItsListsOff();
    void tickedBoxAfterDefaultThenTwoPopulations();
};

void DefaultsTest::bringsBackTheWindowAsFirstShown() {
    // A second, untouched window supplies the expected state, so the test need not spell out the
    // default values.
    frmtussle fresh;
    probe::show(fresh);
    const auto opened = probe::snapshot(fresh);

    frmtussle window;
    probe::show(window);
    changeeverything(window);
    // Default leaves check boxes as they are, so both are unticked by hand to match a fresh
    // window. Opt2pop is not undone here: going back to one population is left to Default.
    probe::click(window, "Chkbully");  // unticked again: Default must not care
    probe::click(window, "Chkretaliate");
    // Without this check the final comparison would also pass if nothing had been changed.
    QVERIFY(probe::snapshot(window) != opened);
    probe::click(window, "cmddefault");
    auto after = probe::snapshot(window);
    // The button pressed has the focus, which the snapshot does not record.
    QCOMPARE(after, opened);
}

void DefaultsTest::twiceInARowEqualsOnce() {
    frmtussle window;
    probe::show(window);
    // Here both boxes stay ticked, so the result is compared with the state after the first
    // Default and not with a fresh window.
    changeeverything(window);
    probe::click(window, "cmddefault");
    const auto once = probe::snapshot(window);
    probe::click(window, "cmddefault");
    QCOMPARE(probe::snapshot(window), once);
}

void DefaultsTest::leavesTheResultsOfTheLastRun() {
    frmtussle window;
    probe::show(window);
    probe::click(window, "Opt2pop");
    probe::choose(window, "cboturns", "100");
    probe::click(window, "cmdstart");
    // One header row and 100 turns; the loops below therefore start at row 1.
    QCOMPARE(probe::gridrows(window), 101);
    QStringList rows;
    for (int r = 1; r <= 100; ++r)
        for (int c = 0; c < 11; ++c) rows.append(probe::cell(window, r, c));
    QStringList values;
    for (const char* v :
         {"lblhawkvar", "lbldovevar", "lblbullyvar", "lblretalvar", "lblgrowthvar1", "lblgrowthvar2"})
        values.append(probe::text(window, v));
    // The last value read is population 2's lblgrowthvar2; were it empty, comparing it later would
    // show nothing.
    QVERIFY(!values.last().isEmpty());

    probe::click(window, "cmddefault");
    // The grid keeps the 100 turns of the run although Default puts the turns list back to 200.
    QCOMPARE(probe::gridrows(window), 101);
    QStringList rowsafter;
    for (int r = 1; r <= 100; ++r)
        for (int c = 0; c < 11; ++c) rowsafter.append(probe::cell(window, r, c));
    QCOMPARE(rowsafter, rows);
    QStringList valuesafter;
    for (const char* v :
         {"lblhawkvar", "lbldovevar", "lblbullyvar", "lblretalvar", "lblgrowthvar1", "lblgrowthvar2"})
        valuesafter.append(probe::text(window, v));
    QCOMPARE(valuesafter, values);
    QCOMPARE(probe::cell(window, 0, 0), QStringLiteral("Turn #"));
    // The two-population column stays too, although the window is back to one population.
    QCOMPARE(probe::cell(window, 0, 10), QStringLiteral("Pop. 2"));
}

void DefaultsTest::leavesATickedBoxTickedWithItsListsOff() {
    frmtussle window;
    probe::show(window);
    probe::click(window, "Chkbully");
    // A value other than 0, so that the 0 found below must come from Default.
    probe::choose(window, "cbobullyset1", "30");
    probe::click(window, "cmddefault");
    QVERIFY(probe::button(window, "Chkbully")->isChecked());
    for (const char* list : {"cbobullyset1", "cbobullyset2"}) {
        QCOMPARE(probe::text(window, list), QStringLiteral("0"));
        QVERIFY(!probe::enabled(window, list));
    }
    QVERIFY(probe::grey(window, "lblbullyset1"));
    QVERIFY(probe::grey(window, "lblbullyset2"));
    // Only Hawk and Dove appear in the matrix although Bully is still ticked. The names are sorted
    // because QStringList compares in order.
    QStringList twobytwo{"Line1",    "Line2",    "Line3",    "Line4",   "Line5",   "Line6",   "lbldove1",
                         "lbldove2", "lblhawk1", "lblhawk2", "lblr1c1", "lblr1c2", "lblr2c1", "lblr2c2"};
    twobytwo.sort();
    QCOMPARE(probe::shownmatrix(window), twobytwo);
}

void DefaultsTest::tickedBoxAfterDefaultThenTwoPopulations() {
    frmtussle window;
    probe::show(window);
    probe::click(window, "Chkbully");
    probe::click(window, "cmddefault");
    probe::click(window, "Opt2pop");
    // The population look enables population 2's list of a ticked strategy only.
    QVERIFY(probe::enabled(window, "cbobullyset2"));
    QVERIFY(probe::buttontext(window, "lblbullyset2"));
    QVERIFY(!probe::enabled(window, "cbobullyset1"));
    QVERIFY(probe::grey(window, "lblbullyset1"));
    // Chkretaliate was never ticked, so switching to two populations must leave its list off.
    QVERIFY(!probe::enabled(window, "cboretaliateset2"));

    // A run then treats Bully as on, with no members.
    probe::choose(window, "cboturns", "50");
    probe::click(window, "cmdstart");
    // Columns 3 and 7 are Bully's in populations 1 and 2: a strategy that is on without members
    // shows 0.00%, while columns 4 and 8, of the strategy that is off, stay blank. The default
    // mutation of 0 lets no bullies arise during the 50 turns.
    for (int r = 1; r <= 50; ++r) {
        QCOMPARE(probe::cell(window, r, 3), QStringLiteral("0.00%"));
        QCOMPARE(probe::cell(window, r, 7), QStringLiteral("0.00%"));
        QVERIFY(probe::cell(window, r, 4).isEmpty());
        QVERIFY(probe::cell(window, r, 8).isEmpty());
    }
}

QTEST_MAIN(DefaultsTest)
#include "defaults_test.moc"
