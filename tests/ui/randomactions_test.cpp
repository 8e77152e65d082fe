// Thousands of random clicks and list choices; after each one the look must
// follow the switches, every list show what the user and the switches left in
// it, and nothing may crash.
#include <QTest>
#include <random>

#include "probe.h"

namespace {

// The test tells check boxes from option buttons by the first letter, C or O, and draws an index
// below 4, so a new entry must fit both.
const char* const switches[] = {"Opt1pop", "Opt2pop", "Chkbully", "Chkretaliate"};
// The test draws an index below 12 from this table, so that number must change with its length.
const char* const lists[] = {"cbohawkset1",    "cbodoveset1", "cbobullyset1", "cboretaliateset1",
                             "cbohawkset2",    "cbodoveset2", "cbobullyset2", "cboretaliateset2",
                             "cbosurviverate", "cbodeath",    "cboturns",     "cbomutate"};

struct Strategy {
    const char* box;
    const char* list1;
    const char* label1;
    const char* list2;
    const char* label2;
};

// The order counts: checklook passes the first tick to expectedmatrix as Bully and the second as
// Retaliator.
const Strategy strategies[] = {
    {"Chkbully", "cbobullyset1", "lblbullyset1", "cbobullyset2", "lblbullyset2"},
    {"Chkretaliate", "cboretaliateset1", "lblretaliateset1", "cboretaliateset2", "lblretaliateset2"},
};

// The look as the switches decide it. `fresh`: no Default since the last click
// on a check box; a Default switches the strategy look off until the next one.
QString checklook(const frmtussle& window, bool fresh) {
    const bool two = probe::button(window, "Opt2pop")->isChecked();
    // Equal states mean that both buttons are on or both are off.
    if (two == probe::button(window, "Opt1pop")->isChecked()) return "option buttons not exclusive";
    auto expect = [&](const char* list, const char* label, bool on) -> QString {
        if (probe::enabled(window, list) != on)
            return QStringLiteral("%1 should be %2").arg(list, on ? "enabled" : "disabled");
        // Tests both colours, so a label in some third colour fails whichever state is expected.
        if (probe::grey(window, label) == on || probe::buttontext(window, label) != on)
            return QStringLiteral("%1 should be %2").arg(label, on ? "button text" : "grey");
        return {};
    };
    QString fault;
    if (!(fault = expect("cbohawkset1", "lblhawkset1", true)).isEmpty()) return fault;
    if (!(fault = expect("cbodoveset1", "lbldoveset1", true)).isEmpty()) return fault;
    if (!(fault = expect("cbohawkset2", "lblhawkset2", two)).isEmpty()) return fault;
    if (!(fault = expect("cbodoveset2", "lbldoveset2", two)).isEmpty()) return fault;
    // The caption must be grey exactly when one population is chosen.
    if (probe::grey(window, "Frapop2") == two) return "Frapop2 caption colour";
    bool ticked[2];
    for (int s = 0; s < 2; ++s) {
        const Strategy& st = strategies[s];
        ticked[s] = probe::button(window, st.box)->isChecked();
        if (!(fault = expect(st.list1, st.label1, ticked[s] && fresh)).isEmpty()) return fault;
        // Population 2's lists do not depend on `fresh`. After a Default with Chkbully still
        // ticked, a click on Opt2pop enables cbobullyset2 while cbobullyset1 stays disabled until
        // the next click on a check box.
        if (!(fault = expect(st.list2, st.label2, ticked[s] && two)).isEmpty()) return fault;
        if (!ticked[s] && (probe::text(window, st.list1) != "0" || probe::text(window, st.list2) != "0"))
            return QStringLiteral("%1 unticked but its lists are not at 0").arg(st.box);
    }
    for (const char* list : lists) {
        if (probe::list(window, list)->currentIndex() < 0)
            return QStringLiteral("%1 shows no entry").arg(list);
    }
    const QStringList matrix = probe::shownmatrix(window);
    // After a Default the strategy parts stay out of the matrix even where a box is still ticked.
    const QStringList expected = probe::expectedmatrix(two, fresh && ticked[0], fresh && ticked[1]);
    if (matrix != expected)
        return QStringLiteral("matrix shows %1, expected %2").arg(matrix.join(','), expected.join(','));
    return {};
}

}  // namespace

class RandomActionsTest : public QObject {
    Q_OBJECT
private slots:
    void lookFollowsTheSwitchesAfterEveryAction_data();
    void lookFollowsTheSwitchesAfterEveryAction();
};

void RandomActionsTest::lookFollowsTheSwitchesAfterEveryAction_data() {
    // Fixed seeds let a failing run be repeated. The generator's numbers are set by the C++
    // standard, but the way they are spread over a range is not, so another standard library may
    // give other actions.
    QTest::addColumn<unsigned>("seed");
    QTest::newRow("seed 20261218") << 20261218u;
    QTest::newRow("seed 7") << 7u;
}

void RandomActionsTest::lookFollowsTheSwitchesAfterEveryAction() {
    QFETCH(unsigned, seed);
    frmtussle window;
    probe::show(window);
    std::mt19937 random(seed);
    // Gives 0 to n - 1, so n must be at least 1.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };

    // What every list should show: a user's choice stays until Default, or until
    // a click on a strategy box finds its strategy unticked.
    QMap<QString, QString> texts;
    for (const char* name : lists) texts.insert(name, probe::text(window, name));
    // Copied before the first action, so Default is held to the texts the window opened with.
    const QMap<QString, QString> defaults = texts;

    bool fresh = true;
    int runs = 0;
    for (int action = 0; action < 2500; ++action) {
        QString did;
        const int kind = pick(100);
        // Of 100 draws, 0 to 44 click a switch, 45 to 89 choose an entry, 90 to 94 click Default
        // and 95 to 99 click Start.
        if (kind < 45) {
            const char* name = switches[pick(4)];
            probe::click(window, name);
            if (name[0] == 'C') {
                fresh = true;
                // Looks at both strategies, not only the one clicked, since a click on either box
                // resets the lists of whichever is unticked.
                for (const Strategy& st : strategies) {
                    if (probe::button(window, st.box)->isChecked()) continue;
                    texts[st.list1] = QStringLiteral("0");
                    texts[st.list2] = QStringLiteral("0");
                }
            }
            did = QStringLiteral("click %1").arg(name);
        } else if (kind < 90) {
            const char* name = lists[pick(12)];
            QComboBox* list = probe::list(window, name);
            if (!list->isEnabled()) continue;  // a user cannot choose from a disabled list
            // Short runs: the first five numbers of turns.
            const int entry = pick(std::string_view(name) == "cboturns" ? 5 : list->count());
            list->setCurrentIndex(entry);
            texts[name] = list->currentText();
            did = QStringLiteral("choose %1 in %2").arg(list->currentText(), name);
        } else if (kind < 95) {
            probe::click(window, "cmddefault");
            // The ticks outlast Default, so `fresh` has to record that the strategy look is off
            // although a box may still be ticked.
            fresh = false;
            texts = defaults;
            did = "click cmddefault";
        } else {
            // Read before the click, as the setting the run has to follow. With 50 turns the grid
            // must have 51 rows, and row 50 must start with "50".
            const int turns = probe::text(window, "cboturns").toInt();
            probe::click(window, "cmdstart");
            ++runs;
            did = "click cmdstart";
            if (probe::gridrows(window) != turns + 1)
                QFAIL(qPrintable(QStringLiteral("action %1: grid rows").arg(action)));
            if (probe::cell(window, 0, 0) != "Turn #" ||
                probe::cell(window, turns, 0) != QString::number(turns))
                QFAIL(qPrintable(QStringLiteral("action %1: grid rows' texts").arg(action)));
        }
        QString fault = checklook(window, fresh);
        for (const char* name : lists) {
            // Only the first fault is kept, so a wrong look is reported ahead of a wrong list
            // text.
            if (fault.isEmpty() && probe::text(window, name) != texts.value(name))
                fault = QStringLiteral("%1 shows %2, expected %3")
                            .arg(name, probe::text(window, name), texts.value(name));
        }
        if (!fault.isEmpty())
            QFAIL(qPrintable(QStringLiteral("action %1 (%2): %3").arg(action).arg(did, fault)));
    }
    // About 5 in 100 of 2500 actions are starts, some 125. Demanding more than 50 leaves room for
    // chance and still proves that the command was worked often.
    QVERIFY(runs > 50);
}

QTEST_MAIN(RandomActionsTest)
#include "randomactions_test.moc"
