// Tab and Shift+Tab after any mix of clicks, arrow keys, Default and selections
// by program: a full round in either direction visits exactly the enabled
// controls of the focus order, and of the two option buttons the selected one.
#include <QApplication>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <random>

#include "probe.h"
#include "ui/controltable.h"

namespace {

// A missing focus widget gives the text "(none)" and not an empty string, so it stays readable in
// the log and matches no control name in the focus order.
QString focused() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
}

// A disabled control is no stop, and a radio button is one only while checked, so the answer
// changes with the window's state and must be asked afresh after each action. The name has to be
// one that window.control finds, because the result is used at once.
bool isstop(const frmtussle& window, const char* name) {
    const QWidget* w = window.control(name);
    if (!w->isEnabled()) return false;
    if (auto* option = qobject_cast<const QRadioButton*>(w)) return option->isChecked();
    return true;
}

// The controls that `presses` keys visit from the one named `from`, walking the
// focus order forwards or backwards and stopping only where a Tab stop is.
QStringList expectedround(const frmtussle& window, const QString& from, int presses, bool forwards) {
    const auto order = tussle::ui::taborder();
    const int n = static_cast<int>(order.size());
    // Stays -1 when the starting name is not in the order, which includes "(none)". The message
    // returned for that case equals no list of control names, so the caller's comparison fails and
    // prints it.
    int at = -1;
    for (int i = 0; i < n; ++i) {
        if (from == QLatin1String(order[static_cast<std::size_t>(i)])) at = i;
    }
    QStringList visited;
    if (at < 0) return {QStringLiteral("focus outside the focus order: ") + from};
    // Controls that are not stops are passed over without being counted. The loop therefore ends
    // only if there is at least one stop or presses is 0; the caller passes stopcount, which is 0
    // exactly when there is none.
    while (visited.size() < presses) {
        // Adding n - 1 is one step back without a negative operand for %. With n = 5, going back
        // from 0 gives (0 + 4) % 5 = 4.
        at = (at + (forwards ? 1 : n - 1)) % n;
        const char* name = order[static_cast<std::size_t>(at)];
        if (isstop(window, name)) visited.append(QString::fromLatin1(name));
    }
    return visited;
}

// Each key goes to whichever widget holds the focus at that moment, so the focus is read again
// before every press. If the focus is lost the list comes out shorter than presses, and the
// comparison fails.
QStringList round(int presses, Qt::Key key) {
    QStringList visited;
    for (int i = 0; i < presses; ++i) {
        QWidget* w = QApplication::focusWidget();
        if (!w) break;
        QTest::keyClick(w, key);
        visited.append(focused());
    }
    return visited;
}

// As many presses as there are stops make one full round. From a stop the round ends where it
// began; from an option button that has the focus but is not selected, it ends on the stop before
// it.
int stopcount(const frmtussle& window) {
    int stops = 0;
    for (const char* name : tussle::ui::taborder()) stops += isstop(window, name) ? 1 : 0;
    return stops;
}

// The action loop indexes these arrays with pick(5) and pick(4), so a new entry needs the matching
// bound changed too.
const char* const clickable[] = {"Opt1pop", "Opt2pop", "Chkbully", "Chkretaliate", "cmddefault"};
const Qt::Key arrows[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right};

// An access key presses its button a moment later, as a click seen on screen.
bool altd(const frmtussle& window) {
    QAbstractButton* fallback = probe::button(window, "cmddefault");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    // The button being down straight after the key shows that the access key reached it. The wait
    // then runs the event loop until it comes up again; a timeout makes the result false.
    return fallback->isDown() && QTest::qWaitFor([fallback] { return !fallback->isDown(); });
}

}  // namespace

class TabCycleTest : public QObject {
    Q_OBJECT
private slots:
    void defaultAfterSecondOptionKeepsTheSelectedOneATabStop_data();
    void defaultAfterSecondOptionKeepsTheSelectedOneATabStop();
    void everyRoundFollowsTheFocusOrder_data();
    void everyRoundFollowsTheFocusOrder();
};

void TabCycleTest::defaultAfterSecondOptionKeepsTheSelectedOneATabStop_data() {
    QTest::addColumn<bool>("bykeyboard");
    QTest::newRow("click on 2 Populations") << false;
    QTest::newRow("Down from 1 Population") << true;
}

// Default is pressed while the second option has both focus and selection, so the selection must
// move back to the first button without a click or arrow key on it.
void TabCycleTest::defaultAfterSecondOptionKeepsTheSelectedOneATabStop() {
    QFETCH(bool, bykeyboard);
    frmtussle window;
    probe::show(window);
    if (bykeyboard) {
        window.control("Opt1pop")->setFocus(Qt::TabFocusReason);
        // An arrow key inside a group of radio buttons moves focus and selection together, which
        // gives the same starting point as the click in the other row.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    } else {
        probe::click(window, "Opt2pop");
    }
    QVERIFY(probe::button(window, "Opt2pop")->isChecked());
    QCOMPARE(focused(), QStringLiteral("Opt2pop"));
    QVERIFY(altd(window));
    QVERIFY(probe::button(window, "Opt1pop")->isChecked());
    // The group's own focus policy agrees with the selection.
    QVERIFY(window.control("Opt1pop")->focusPolicy() & Qt::TabFocus);
    QVERIFY(!(window.control("Opt2pop")->focusPolicy() & Qt::TabFocus));

    window.control("cmddefault")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("Opt1pop"));
    // Tab must leave the option buttons after one stop, and Shift+Tab must return to the selected
    // one, so Opt2pop shows up in neither direction.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("Chkbully"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(focused(), QStringLiteral("Opt1pop"));
}

void TabCycleTest::everyRoundFollowsTheFocusOrder_data() {
    QTest::addColumn<unsigned>("seed");
    // A fixed seed repeats the same actions on each run with the same standard library, so a
    // failing row can be run again by its name.
    QTest::newRow("seed 1") << 1u;
    QTest::newRow("seed 20261218") << 20261218u;
    QTest::newRow("seed 99") << 99u;
}

void TabCycleTest::everyRoundFollowsTheFocusOrder() {
    QFETCH(unsigned, seed);
    frmtussle window;
    probe::show(window);
    probe::choose(window, "cboturns", "50");
    std::mt19937 random(seed);
    // The distribution includes both bounds, hence n - 1: pick(8) gives 0 to 7.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };

    QStringList log;
    for (int action = 0; action < 150; ++action) {
        const int kind = pick(8);
        if (kind == 0 || kind == 1) {
            const char* name = clickable[pick(5)];
            probe::click(window, name);
            log.append(QStringLiteral("click %1").arg(name));
        } else if (kind == 2) {
            // Pressed, then dragged off before the release: the button takes the
            // focus but is not selected.
            const char* name = pick(2) ? "Opt1pop" : "Opt2pop";
            QAbstractButton* option = probe::button(window, name);
            QTest::mousePress(option, Qt::LeftButton, {}, option->rect().center());
            QTest::mouseRelease(option, Qt::LeftButton, {}, option->rect().bottomRight() + QPoint(40, 40));
            log.append(QStringLiteral("press %1, release off it").arg(name));
        } else if (kind == 3 || kind == 4) {
            const Qt::Key key = arrows[pick(4)];
            // Logged before the key is sent, because the key may move the focus and the entry
            // should name the control that received it.
            log.append(QStringLiteral("arrow %1 on %2").arg(key).arg(focused()));
            QTest::keyClick(QApplication::focusWidget(), key);
        } else if (kind == 5) {
            // Alt+D presses the button a tenth of a second later; most rounds
            // run the Default command straight away.
            if (pick(4) == 0) {
                QVERIFY(altd(window));
                log.append(QStringLiteral("Alt+D"));
            } else {
                window.cmddefault_Click();
                log.append(QStringLiteral("Default by program"));
            }
        } else if (kind == 6) {
            const char* name = pick(2) ? "Opt1pop" : "Opt2pop";
            // setChecked does not itself move the focus, so the focus can be left on an option
            // button that is no longer selected.
            probe::button(window, name)->setChecked(true);
            log.append(QStringLiteral("select %1 by program").arg(name));
        } else {
            // The focus put on a control by program, as a click on it would.
            const auto order = tussle::ui::taborder();
            QWidget* target = window.control(order[static_cast<std::size_t>(pick(int(order.size())))]);
            if (target->isEnabled()) target->setFocus(Qt::OtherFocusReason);
            log.append(QStringLiteral("focus on %1").arg(target->objectName()));
        }

        // Counted after the action, since the action may have enabled controls or changed the
        // selected option.
        const int stops = stopcount(window);
        const QString start = focused();
        const QStringList forwards = round(stops, Qt::Key_Tab);
        const QStringList wantforwards = expectedround(window, start, stops, true);
        // The way back starts from where the forward round ended, which need not be where that one
        // started.
        const QString middle = focused();
        const QStringList backwards = round(stops, Qt::Key_Backtab);
        const QStringList wantbackwards = expectedround(window, middle, stops, false);
        if (forwards != wantforwards || backwards != wantbackwards) {
            QFAIL(qPrintable(QStringLiteral("after %1 (last: %2)\nTab from %3: %4\n  expected %5\n"
                                            "Shift+Tab from %6: %7\n  expected %8")
                                 .arg(log.size())
                                 .arg(log.mid(qMax(0, log.size() - 6)).join(QStringLiteral("; ")), start,
                                      forwards.join(','), wantforwards.join(','), middle, backwards.join(','),
                                      wantbackwards.join(','))));
        }
    }
}

QTEST_MAIN(TabCycleTest)
#include "tabcycle_test.moc"
