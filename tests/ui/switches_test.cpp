// The population and strategy switches: enabled lists, grey labels and the
// payoff matrix follow the four switches, whatever order they were clicked in.
#include <QRadioButton>
#include <QTest>
#include <algorithm>

#include "probe.h"

namespace {

// One row of the table in checklook: a list, its label and whether both should be enabled. The
// names point to string literals, so nothing has to own them.
struct ListExpect {
    const char* list;
    const char* label;
    bool enabled;
};

// Works out the whole expected look from the three switches, without regard to how they got there.
// A list of population 2 needs two populations, and for Bully and Retaliator the box as well. A
// failed check returns from this helper only: the test is marked as failed, but its caller goes
// on.
void checklook(const frmtussle& window, bool two, bool bully, bool retaliator) {
    const ListExpect lists[] = {
        {"cbohawkset1", "lblhawkset1", true},
        {"cbodoveset1", "lbldoveset1", true},
        {"cbobullyset1", "lblbullyset1", bully},
        {"cboretaliateset1", "lblretaliateset1", retaliator},
        {"cbohawkset2", "lblhawkset2", two},
        {"cbodoveset2", "lbldoveset2", two},
        {"cbobullyset2", "lblbullyset2", two && bully},
        {"cboretaliateset2", "lblretaliateset2", two && retaliator},
    };
    // The label is checked twice, because a label that isn't grey might still have some other
    // wrong colour. An enabled list needs a label in the button text colour.
    for (const ListExpect& e : lists) {
        QVERIFY2(probe::enabled(window, e.list) == e.enabled, e.list);
        QVERIFY2(probe::grey(window, e.label) == !e.enabled, e.label);
        QVERIFY2(probe::buttontext(window, e.label) == e.enabled, e.label);
    }
    // These four lists stay enabled whatever the switches say.
    for (const char* list : {"cbosurviverate", "cbodeath", "cboturns", "cbomutate"})
        QVERIFY(probe::enabled(window, list));
    // The frame of population 2 turns grey with one population, while that of population 1 keeps
    // its normal colour.
    QCOMPARE(probe::grey(window, "Frapop2"), !two);
    QVERIFY(probe::buttontext(window, "Frapop1"));
    // An unticked strategy shows 0 in both lists, in either population mode. The counts of ticked
    // ones depend on the test and are left to it.
    if (!bully) {
        QCOMPARE(probe::text(window, "cbobullyset1"), QStringLiteral("0"));
        QCOMPARE(probe::text(window, "cbobullyset2"), QStringLiteral("0"));
    }
    if (!retaliator) {
        QCOMPARE(probe::text(window, "cboretaliateset1"), QStringLiteral("0"));
        QCOMPARE(probe::text(window, "cboretaliateset2"), QStringLiteral("0"));
    }
    // Compares the matrix as a whole, so a cell left over from an earlier look fails here too.
    QCOMPARE(probe::shownmatrix(window), probe::expectedmatrix(two, bully, retaliator));
}

// Clicks in the order of the list, which is what the tests of order depend on.
void clickall(frmtussle& window, const QStringList& clicks) {
    for (const QString& name : clicks) probe::click(window, qPrintable(name));
}

}  // namespace

// The tests click the switches in a fresh window and compare the outcome with checklook, or with
// single lists where a count matters. No run is started. The table of the first test covers the
// look in many orders of clicks, and the others follow the counts through changes of mode and
// strategy.
class SwitchesTest : public QObject {
    Q_OBJECT
private slots:
    void lookFollowsTheSwitchesInAnyOrder_data();
    void lookFollowsTheSwitchesInAnyOrder();
    void bullyInOnePopulationThenTwo();
    void untickingBullyLeavesRetaliatorThird();
    void untickingResetsPopulation2ListInOnePopulation();
    void tickingAgainShowsZero();
    void tickedStrategiesKeepTheirCounts();
    void onePopulationKeepsPopulation2Counts();
    void clickingTheSelectedOptionChangesNothing();
    void selectingOnePopulationByProgramAppliesItsLook();
    void checkBoxHandlerSeesTheNewState();
};

void SwitchesTest::lookFollowsTheSwitchesInAnyOrder_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<bool>("two");
    QTest::addColumn<bool>("bully");
    QTest::addColumn<bool>("retaliator");
    // From the opening state, back to it by a detour that touches every switch.
    const QStringList detour{"Chkretaliate", "Opt2pop", "Chkbully", "Chkretaliate", "Opt1pop", "Chkbully"};
    // Three bits for three switches, the population mode lowest: state 5 is binary 101, so two
    // populations with Retaliator and without Bully.
    for (int state = 0; state < 8; ++state) {
        const bool two = state & 1, bully = state & 2, retaliator = state & 4;
        QStringList needed;
        if (two) needed << "Opt2pop";
        if (bully) needed << "Chkbully";
        if (retaliator) needed << "Chkretaliate";
        // next_permutation steps through the orders that come after the present one and returns
        // false when it wraps round, so it reaches all of them only from sorted names.
        std::sort(needed.begin(), needed.end());
        int order = 0;
        // The body runs before the first step, so state 0, which needs no clicks, gets its rows
        // too. The states need 0 to 3 clicks, which makes 1 + 3 + 6 + 6 = 16 orders, and 32 rows
        // with and without the detour.
        do {
            for (bool withdetour : {false, true}) {
                // The detour ticks and unticks both boxes and goes to two populations and back, so
                // both variants must end in the same look.
                const QStringList clicks = withdetour ? detour + needed : needed;
                const QString name =
                    QStringLiteral("%1%2%3 order %4%5")
                        .arg(two ? "two" : "one", bully ? " bully" : "", retaliator ? " retaliator" : "")
                        .arg(order)
                        .arg(withdetour ? " after detour" : "");
                QTest::newRow(qPrintable(name)) << clicks << two << bully << retaliator;
            }
            // The number keeps the names of rows apart that differ only in the order of clicks.
            ++order;
        } while (std::next_permutation(needed.begin(), needed.end()));
    }
    // Clicking Opt2pop before and after the boxes, with the mode switched back and forth.
    QTest::newRow("two, back to one, boxes, two again")
        << QStringList{"Opt2pop", "Opt1pop", "Chkbully", "Chkretaliate", "Opt2pop"} << true << true << true;
    // The other way round: the boxes are ticked while both populations are enabled, and the lists
    // of population 2 must be disabled again afterwards.
    QTest::newRow("boxes in two, then one")
        << QStringList{"Opt2pop", "Chkbully", "Chkretaliate", "Opt1pop"} << false << true << true;
}

void SwitchesTest::lookFollowsTheSwitchesInAnyOrder() {
    QFETCH(QStringList, clicks);
    QFETCH(bool, two);
    QFETCH(bool, bully);
    QFETCH(bool, retaliator);
    frmtussle window;
    probe::show(window);
    clickall(window, clicks);
    // The buttons are checked before the look, so that a click that didn't take effect shows up as
    // such and not as a wrong colour or matrix.
    QCOMPARE(probe::button(window, "Opt2pop")->isChecked(), two);
    QCOMPARE(probe::button(window, "Chkbully")->isChecked(), bully);
    QCOMPARE(probe::button(window, "Chkretaliate")->isChecked(), retaliator);
    checklook(window, two, bully, retaliator);
}

void SwitchesTest::bullyInOnePopulationThenTwo() {
    frmtussle window;
    probe::show(window);
    probe::click(window, "Chkbully");
    QVERIFY(probe::enabled(window, "cbobullyset1"));
    QVERIFY(!probe::enabled(window, "cbobullyset2"));
    QVERIFY(probe::grey(window, "lblbullyset2"));
    // Chkbully isn't clicked again: the change of mode alone has to enable the second list of a
    // strategy ticked earlier.
    probe::click(window, "Opt2pop");
    QVERIFY(probe::enabled(window, "cbobullyset2"));
    QVERIFY(probe::buttontext(window, "lblbullyset2"));
}

void SwitchesTest::untickingBullyLeavesRetaliatorThird() {
    frmtussle window;
    probe::show(window);
    probe::click(window, "Chkbully");
    probe::click(window, "Chkretaliate");
    // A count other than 0, so that the reset below can be seen.
    probe::choose(window, "cbobullyset1", "12");
    probe::click(window, "Chkbully");
    // With Bully gone, Retaliator takes the third row and column. Its row is checked against Hawk,
    // Dove and itself, together with its name, because text left over from Bully would show here.
    QCOMPARE(probe::text(window, "lblr3c1r"), QStringLiteral("(-25,-25)"));
    QCOMPARE(probe::text(window, "lblr3c2r"), QStringLiteral("(15,15)"));
    QCOMPARE(probe::text(window, "lblr3c3r"), QStringLiteral("(15,15)"));
    QCOMPARE(probe::text(window, "lblretaliate2"), QStringLiteral("Retaliator"));
    QCOMPARE(probe::text(window, "cbobullyset1"), QStringLiteral("0"));
    QCOMPARE(probe::text(window, "cbobullyset2"), QStringLiteral("0"));
    checklook(window, false, false, true);
}

void SwitchesTest::untickingResetsPopulation2ListInOnePopulation() {
    frmtussle window;
    probe::show(window);
    probe::click(window, "Opt2pop");
    probe::click(window, "Chkretaliate");
    probe::choose(window, "cboretaliateset2", "20");
    // The list is disabled now but keeps its 20. Only unticking the strategy sets it to 0.
    probe::click(window, "Opt1pop");
    QCOMPARE(probe::text(window, "cboretaliateset2"), QStringLiteral("20"));
    // The reset has to reach the list of population 2 even while one population keeps it disabled,
    // or the 20 would come back with the second population.
    probe::click(window, "Chkretaliate");
    QCOMPARE(probe::text(window, "cboretaliateset2"), QStringLiteral("0"));
    QVERIFY(!probe::enabled(window, "cboretaliateset2"));
}

void SwitchesTest::tickingAgainShowsZero() {
    frmtussle window;
    probe::show(window);
    probe::click(window, "Chkbully");
    probe::choose(window, "cbobullyset1", "40");
    probe::click(window, "Chkbully");
    // The third click in all: ticked, unticked, ticked. The 40 was lost with the second, and the
    // list comes back enabled at 0.
    probe::click(window, "Chkbully");
    QCOMPARE(probe::text(window, "cbobullyset1"), QStringLiteral("0"));
    QVERIFY(probe::enabled(window, "cbobullyset1"));
}

// Every case leaves the lists of a ticked strategy at their counts, the
// population 2 list that one population leaves disabled included.
void SwitchesTest::tickedStrategiesKeepTheirCounts() {
    frmtussle window;
    probe::show(window);
    probe::click(window, "Opt2pop");
    probe::click(window, "Chkbully");
    probe::choose(window, "cbobullyset1", "12");
    probe::choose(window, "cbobullyset2", "7");
    probe::click(window, "Chkretaliate");  // both
    probe::choose(window, "cboretaliateset1", "30");
    probe::choose(window, "cboretaliateset2", "40");
    probe::click(window, "Opt1pop");
    // Unticking Bully with one population sets both its lists to 0 and must leave Retaliator's 30
    // and 40 alone.
    probe::click(window, "Chkbully");  // Retaliator only, in one population
    QCOMPARE(probe::text(window, "cboretaliateset1"), QStringLiteral("30"));
    QCOMPARE(probe::text(window, "cboretaliateset2"), QStringLiteral("40"));
    QVERIFY(!probe::enabled(window, "cboretaliateset2"));
    QVERIFY(probe::grey(window, "lblretaliateset2"));
    probe::click(window, "Chkbully");  // both again; Bully back at 0
    QCOMPARE(probe::text(window, "cbobullyset1"), QStringLiteral("0"));
    probe::choose(window, "cbobullyset1", "5");
    probe::click(window, "Chkretaliate");  // Bully only
    // Now the other strategy is unticked, and Bully's count has to stay.
    QCOMPARE(probe::text(window, "cbobullyset1"), QStringLiteral("5"));
    probe::click(window, "Opt2pop");
    // The 7 chosen earlier went when Bully was unticked, although its list was disabled at that
    // moment. The 5 was chosen for population 1 alone.
    QCOMPARE(probe::text(window, "cbobullyset2"), QStringLiteral("0"));
    checklook(window, true, true, false);

    probe::click(window, "Chkretaliate");  // both, in two populations
    probe::choose(window, "cboretaliateset2", "9");
    probe::choose(window, "cbobullyset2", "8");
    // To one population and back with both boxes ticked: the mode by itself must not change a
    // count.
    probe::click(window, "Opt1pop");
    probe::click(window, "Opt2pop");
    QCOMPARE(probe::text(window, "cbobullyset1"), QStringLiteral("5"));
    QCOMPARE(probe::text(window, "cbobullyset2"), QStringLiteral("8"));
    QCOMPARE(probe::text(window, "cboretaliateset2"), QStringLiteral("9"));
    checklook(window, true, true, true);
}

void SwitchesTest::onePopulationKeepsPopulation2Counts() {
    frmtussle window;
    probe::show(window);
    probe::click(window, "Opt2pop");
    probe::choose(window, "cbohawkset2", "30");
    probe::choose(window, "cbodoveset2", "7");
    probe::click(window, "Opt1pop");
    // The captions of both populations are hidden while there is just one.
    QVERIFY(!probe::shown(window, "lblpop1"));
    QVERIFY(!probe::shown(window, "lblpop2"));
    for (const char* list : {"cbohawkset2", "cbodoveset2", "cbobullyset2", "cboretaliateset2"})
        QVERIFY(!probe::enabled(window, list));
    // The counts were kept in the disabled lists, so 30 and 7 are there again without being chosen
    // anew.
    probe::click(window, "Opt2pop");
    QVERIFY(probe::shown(window, "lblpop1"));
    QCOMPARE(probe::text(window, "cbohawkset2"), QStringLiteral("30"));
    QCOMPARE(probe::text(window, "cbodoveset2"), QStringLiteral("7"));
}

void SwitchesTest::clickingTheSelectedOptionChangesNothing() {
    frmtussle window;
    probe::show(window);
    probe::click(window, "Opt2pop");
    probe::click(window, "Chkbully");
    // Taken with two populations and Bully ticked, so that a look applied a second time, or a
    // count set back, would make a difference.
    const auto before = probe::snapshot(window);
    probe::click(window, "Opt2pop");
    QCOMPARE(probe::snapshot(window), before);

    // In one-population mode, with a box ticked after a Default: no second look.
    probe::click(window, "cmddefault");
    // Taken after the Default, so that the second comparison starts from one population, where
    // Opt1pop is the option already selected.
    const auto opened = probe::snapshot(window);
    probe::click(window, "Opt1pop");
    QCOMPARE(probe::snapshot(window), opened);
}

void SwitchesTest::selectingOnePopulationByProgramAppliesItsLook() {
    frmtussle window;
    probe::show(window);
    probe::click(window, "Opt2pop");
    probe::click(window, "Chkbully");
    // setChecked sends toggled but not clicked, so the look has to follow the change of state and
    // not the mouse.
    window.control<QRadioButton>("Opt1pop")->setChecked(true);
    // The two options exclude each other, so selecting one by program must also clear the other.
    QVERIFY(!probe::button(window, "Opt2pop")->isChecked());
    checklook(window, false, true, false);
}

void SwitchesTest::checkBoxHandlerSeesTheNewState() {
    frmtussle window;
    probe::show(window);
    // The space bar toggles the box as a click does.
    QWidget* box = window.control("Chkretaliate");
    // The key goes to the box by way of the focus, and no mouse click is involved.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    checklook(window, false, false, true);
    // Back again: the look must follow the box's new state each time and not the one before the
    // key.
    QTest::keyClick(box, Qt::Key_Space);
    checklook(window, false, false, false);
}

// Builds main() for this class. The moc file below holds the code for its Q_OBJECT and has to come
// after the class.
QTEST_MAIN(SwitchesTest)
#include "switches_test.moc"
