// What a screen reader learns of the window through Qt's accessibility
// interfaces: a name for every control that takes the focus, saying what it
// sets; each list's entry as its text and value, and the events of a change;
// the summary's values named by their captions; the end of a run announced;
// no access keys but two.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "probe.h"
#include "sim/results.h"
#include "sim/settings.h"
#include "ui/controltable.h"
#include "ui/runstatus.h"

namespace {

QAccessibleInterface* face(const frmtussle& window, const char* name) {
    QWidget* w = window.control(name);
    if (!w) qFatal("no control %s", name);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    if (!iface) qFatal("no accessible interface for %s", name);
    return iface;
}

QString accessiblename(const frmtussle& window, const char* name) {
    return face(window, name)->text(QAccessible::Name);
}

// The summary's value boxes and the captions above them.
const std::pair<const char*, const char*> valueboxes[] = {
    {"lblhawkvar", "Total Hawks"},     {"lbldovevar", "Total Doves"},
    {"lblbullyvar", "Total Bullies"},  {"lblretalvar", "Total Retaliators"},
    {"lblgrowthvar1", "Pop.1 Growth"}, {"lblgrowthvar2", "Pop. 2 Growth"},
};

// The window's run status: its last accessible child.
QAccessibleInterface* runstatus(const frmtussle& window) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(const_cast<frmtussle*>(&window));
    QAccessibleInterface* last = iface->child(iface->childCount() - 1);
    if (!last || last->role() != QAccessible::Notification)
        qFatal("the window's last child is no notification");
    return last;
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void focusControlsAreNamedForWhatTheySet_data();
    void focusControlsAreNamedForWhatTheySet();
    void namesAreUniqueAndCoverEveryFocusControl();
    void listsGiveTheirEntryAsValueAndOpenTheirPopup();
    void listsReadTheirEntryAsTextAndValue_data();
    void listsReadTheirEntryAsTextAndValue();
    void newEntryGetsTheFocusInTheClosedList();
    void runEndIsAnnounced();
    void runFinishedTextNamesTheStrategiesInPlay_data();
    void runFinishedTextNamesTheStrategiesInPlay();
    void summaryValuesAreNamedByTheirCaptions();
    void onlyTheTwoCommandsHaveAccessKeys();
};

void AccessibilityTest::focusControlsAreNamedForWhatTheySet_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    const auto add = [](const char* control, const char* name, QAccessible::Role role) {
        QTest::newRow(control) << control << name << role;
    };
    add("cmdstart", "Start Simualtion", QAccessible::Button);
    add("grdresults", "Results", QAccessible::Table);
    add("cmddefault", "Default", QAccessible::Button);
    add("Opt1pop", "1 Population", QAccessible::RadioButton);
    add("Opt2pop", "2 Populations", QAccessible::RadioButton);
    add("Chkbully", "Bully Strategy", QAccessible::CheckBox);
    add("Chkretaliate", "Retaliator Strategy", QAccessible::CheckBox);
    add("cbohawkset1", "Population 1 Hawks", QAccessible::ComboBox);
    add("cbodoveset1", "Population 1 Doves", QAccessible::ComboBox);
    add("cbobullyset1", "Population 1 Bullies", QAccessible::ComboBox);
    add("cboretaliateset1", "Population 1 Retaliators", QAccessible::ComboBox);
    add("cbohawkset2", "Population 2 Hawks", QAccessible::ComboBox);
    add("cbodoveset2", "Population 2 Doves", QAccessible::ComboBox);
    add("cbobullyset2", "Population 2 Bullies", QAccessible::ComboBox);
    add("cboretaliateset2", "Population 2 Retaliators", QAccessible::ComboBox);
    add("cbosurviverate", "Reproduction Threshold", QAccessible::ComboBox);
    add("cbodeath", "Death Threshold", QAccessible::ComboBox);
    add("cboturns", "# of Turns", QAccessible::ComboBox);
    add("cbomutate", "Mutation %", QAccessible::ComboBox);
}

void AccessibilityTest::focusControlsAreNamedForWhatTheySet() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    frmtussle window;
    probe::show(window);
    // Enabled or not: a disabled list keeps its name.
    probe::click(window, "Opt2pop");
    probe::click(window, "Chkbully");
    probe::choose(window, "cbohawkset2", "7");
    QAccessibleInterface* iface = face(window, qPrintable(control));
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->role(), role);
    QVERIFY(iface->state().focusable);
    probe::click(window, "cmddefault");
    QCOMPARE(iface->text(QAccessible::Name), name);
}

void AccessibilityTest::namesAreUniqueAndCoverEveryFocusControl() {
    frmtussle window;
    probe::show(window);
    QStringList focusable;
    QMap<QString, QString> byname;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->focusPolicy() == Qt::NoFocus || w->isWindow() || w->window() != &window) continue;
        const QString control = w->objectName();
        const QString name = QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
        QVERIFY2(!name.isEmpty(), qPrintable(control + " has no accessible name"));
        QVERIFY2(!byname.contains(name),
                 qPrintable(control + " and " + byname.value(name) + " share " + name));
        byname.insert(name, control);
        focusable.append(control);
    }
    for (const auto& [box, caption] : valueboxes) {
        const QString name = accessiblename(window, box);
        QVERIFY2(!byname.contains(name), qPrintable(QString::fromLatin1(box) + " shares " + name));
        byname.insert(name, QString::fromLatin1(box));
    }
    // The controls that take the focus are those of the focus order, no others.
    QStringList order;
    for (const char* name : tussle::ui::taborder()) order.append(QString::fromLatin1(name));
    focusable.sort();
    order.sort();
    QCOMPARE(focusable, order);
}

void AccessibilityTest::listsGiveTheirEntryAsValueAndOpenTheirPopup() {
    frmtussle window;
    probe::show(window);
    QAccessibleInterface* turns = face(window, "cboturns");
    QCOMPARE(turns->text(QAccessible::Value), QStringLiteral("200"));
    probe::choose(window, "cboturns", "1500");
    QCOMPARE(turns->text(QAccessible::Value), QStringLiteral("1500"));
    QCOMPARE(turns->text(QAccessible::Name), QStringLiteral("# of Turns"));

    // The popup list is the first child, with an entry for each of the list's;
    // the two items of the entry shown follow it.
    auto* list = probe::list(window, "cboturns");
    QCOMPARE(turns->childCount(), 3);
    QAccessibleInterface* entries = turns->child(0);
    QVERIFY(entries);
    QCOMPARE(entries->object(), list->view());
    QCOMPARE(turns->indexOfChild(entries), 0);
    QVERIFY(entries->tableInterface());
    QCOMPARE(entries->tableInterface()->rowCount(), 60);

    QVERIFY(turns->actionInterface());
    QVERIFY(turns->state().collapsed);
    turns->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    QTRY_VERIFY(list->view()->isVisible());
    QVERIFY(turns->state().expanded);
    turns->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    QTRY_VERIFY(!list->view()->isVisible());
    QCOMPARE(probe::text(window, "cboturns"), QStringLiteral("1500"));
}

void AccessibilityTest::listsReadTheirEntryAsTextAndValue_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("entry");  // chosen
    QTest::addColumn<double>("lowest");
    QTest::addColumn<double>("highest");
    QTest::addColumn<double>("step");
    QTest::newRow("a count") << "cbohawkset1"
                             << "7" << 0.0 << 100.0 << 1.0;
    QTest::newRow("the turns") << "cboturns"
                               << "3000" << 50.0 << 3000.0 << 50.0;
    QTest::newRow("a negative threshold") << "cbodeath"
                                          << "-150" << -200.0 << 0.0 << 10.0;
    QTest::newRow("the mutation rate") << "cbomutate"
                                       << "0.35" << 0.0 << 1.0 << 0.05;
    QTest::newRow("no mutants, read as 0") << "cbomutate"
                                           << "0." << 0.0 << 1.0 << 0.05;
}

// What a reader on Linux reads of a list: its text and its value, both the
// entry it shows, and where each character of it lies on the screen.
void AccessibilityTest::listsReadTheirEntryAsTextAndValue() {
    QFETCH(QString, list);
    QFETCH(QString, entry);
    QFETCH(double, lowest);
    QFETCH(double, highest);
    QFETCH(double, step);
    frmtussle window;
    probe::show(window);
    probe::choose(window, qPrintable(list), entry);
    QAccessibleInterface* iface = face(window, qPrintable(list));
    QAccessibleTextInterface* text = iface->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), entry.size());
    QCOMPARE(text->text(0, text->characterCount()), entry);
    QCOMPARE(text->text(0, -1), entry);
    const QRect box = window.control(qPrintable(list))
                          ->rect()
                          .translated(window.control(qPrintable(list))->mapToGlobal(QPoint()));
    const QRect first = text->characterRect(0), last = text->characterRect(text->characterCount() - 1);
    QVERIFY(box.contains(first) && box.contains(last) && first.left() <= last.left());
    QCOMPARE(text->offsetAtPoint(last.center()), text->characterCount() - 1);

    QAccessibleValueInterface* value = iface->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toDouble(), entry.toDouble());
    QCOMPARE(value->minimumValue().toDouble(), lowest);
    QCOMPARE(value->maximumValue().toDouble(), highest);
    QVERIFY(qAbs(value->minimumStepSize().toDouble() - step) < 1e-9);
    // A reader may set the value: to an entry's number, or else not at all.
    value->setCurrentValue(highest);
    QCOMPARE(probe::text(window, qPrintable(list)).toDouble(), highest);
    value->setCurrentValue(highest - step / 2);
    QCOMPARE(value->currentValue().toDouble(), highest);
}

// A reader speaks a list's new entry where the focus lands: on an item of the
// list itself, one of two in turn (a reader takes an item like the last one
// for the same and says nothing), never on one of the closed popup, whose
// many entries a reader would walk at each key. The keyboard stays put.
void AccessibilityTest::newEntryGetsTheFocusInTheClosedList() {
    frmtussle window;
    probe::show(window);
    QWidget* turns = window.control("cboturns");
    turns->setFocus();
    QTRY_VERIFY(turns->hasFocus());
    QAccessibleInterface* list = face(window, "cboturns");
    QAccessibleInterface* items[2] = {list->child(1), list->child(2)};
    for (QAccessibleInterface* item : items) {
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->parent()->object(), turns);
        QVERIFY(item->state().focusable && !item->state().focused);
    }
    // (The focus event itself is seen through AT-SPI in the end-to-end tests.)
    QAccessibleInterface* last = nullptr;
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
        QTest::keyClick(turns, key);
        QVERIFY(turns->hasFocus());
        const int now = items[0]->state().focused ? 0 : 1;
        QAccessibleInterface* item = items[now];
        QVERIFY(item->state().focused && !items[1 - now]->state().focused);
        QVERIFY(item != last);
        last = item;
        QCOMPARE(item->text(QAccessible::Name), probe::text(window, "cboturns"));
        QVERIFY(items[1 - now]->text(QAccessible::Name) != item->text(QAccessible::Name));
        QVERIFY(list->rect().contains(item->rect()));
    }
    QCOMPARE(probe::text(window, "cboturns"), QStringLiteral("250"));
    // With the popup open the focus is in it, on the popup's own entries.
    probe::list(window, "cboturns")->showPopup();
    QTRY_VERIFY(probe::list(window, "cboturns")->view()->isVisible());
    QVERIFY(!items[0]->state().focused && !items[1]->state().focused);
}

// The end of a run is a notification in the accessibility layer only: the
// window has no control more. Its one line holds the text, which a reader
// shows in braille and keeps. (That it is shown afresh at each run, so that a
// reader speaks it, is seen through AT-SPI in the end-to-end tests.)
void AccessibilityTest::runEndIsAnnounced() {
    frmtussle window;
    probe::show(window);
    const int widgets = static_cast<int>(window.findChildren<QWidget*>().size());
    QAccessibleInterface* status = runstatus(window);
    QVERIFY(status->state().invisible);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&window);
    QCOMPARE(status->parent()->object(), &window);
    QCOMPARE(iface->indexOfChild(status), iface->childCount() - 1);
    QCOMPARE(status->childCount(), 1);
    QAccessibleInterface* line = status->child(0);
    QCOMPARE(line->role(), QAccessible::StaticText);
    QCOMPARE(line->parent()->object(), status->object());
    QCOMPARE(status->indexOfChild(line), 0);
    QCOMPARE(line->text(QAccessible::Name), QString());

    probe::click(window, "cmdstart");
    const QString said = QStringLiteral("Run finished: 200 turns, %1 Hawks, %2 Doves")
                             .arg(probe::text(window, "lblhawkvar"), probe::text(window, "lbldovevar"));
    QCOMPARE(line->text(QAccessible::Name), said);
    QCOMPARE(status->text(QAccessible::Name), QString());
    QVERIFY(!status->state().invisible && !line->state().invisible);
    probe::click(window, "Opt2pop");
    probe::choose(window, "cboturns", "50");
    probe::click(window, "cmdstart");
    QVERIFY(line->text(QAccessible::Name).startsWith(QStringLiteral("Run finished: 50 turns, ")));
    QCOMPARE(window.findChildren<QWidget*>().size(), widgets);
}

void AccessibilityTest::runFinishedTextNamesTheStrategiesInPlay_data() {
    QTest::addColumn<bool>("bully");
    QTest::addColumn<bool>("retaliator");
    QTest::addColumn<double>("mutation");
    QTest::addColumn<QString>("text");
    QTest::newRow("Hawks and Doves") << false << false << 0.0
                                     << "Run finished: 3000 turns, 61.33% Hawks, 38.67% Doves";
    QTest::newRow("with Bullies") << true << false << 0.0
                                  << "Run finished: 3000 turns, 61.33% Hawks, 38.67% Doves, 0.50% Bullies";
    QTest::newRow("mutants of every strategy")
        << false << false << 1.0
        << "Run finished: 3000 turns, 61.33% Hawks, 38.67% Doves, 0.50% Bullies, 0.00% Retaliators";
}

void AccessibilityTest::runFinishedTextNamesTheStrategiesInPlay() {
    QFETCH(bool, bully);
    QFETCH(bool, retaliator);
    QFETCH(double, mutation);
    QFETCH(QString, text);
    tussle::SimulationSettings settings;
    settings.turns = 3000;
    settings.bullyon = bully;
    settings.retaliatoron = retaliator;
    if (bully) settings.initialcount[0][2] = 5;
    settings.mutationrate = mutation;
    tussle::RunSummary summary;
    summary.hawkshare = "61.33%";
    summary.doveshare = "38.67%";
    summary.bullyshare = "0.50%";
    summary.retaliatorshare = "0.00%";
    summary.growth1 = "40.00%";
    QCOMPARE(tussle::ui::runfinishedtext(settings, summary), text);
}

void AccessibilityTest::summaryValuesAreNamedByTheirCaptions() {
    frmtussle window;
    probe::show(window);
    for (const auto& [box, caption] : valueboxes) {
        QCOMPARE(probe::text(window, box), QString());
        QCOMPARE(accessiblename(window, box), QString::fromLatin1(caption));
        QCOMPARE(face(window, box)->text(QAccessible::Value), QString());
    }
    probe::click(window, "Opt2pop");
    probe::click(window, "cmdstart");
    for (const auto& [box, caption] : valueboxes) {
        QAccessibleInterface* iface = face(window, box);
        const QString value = probe::text(window, box);
        QVERIFY2(value.endsWith(QLatin1Char('%')), qPrintable(box));
        QCOMPARE(iface->role(), QAccessible::StaticText);
        QCOMPARE(iface->text(QAccessible::Name), QString::fromLatin1(caption));
        QCOMPARE(iface->text(QAccessible::Value), value);
        // Read as text too, which is how a screen reader on Linux reads a value.
        QAccessibleTextInterface* text = iface->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), value.size());
        QCOMPARE(text->text(0, text->characterCount()), value);
        const QRect first = text->characterRect(0);
        const QRect last = text->characterRect(text->characterCount() - 1);
        const QRect box_ = window.control(box)->rect().translated(window.control(box)->mapToGlobal(QPoint()));
        QVERIFY(box_.contains(first) && box_.contains(last) && first.left() < last.left());
        QCOMPARE(text->offsetAtPoint(last.center()), text->characterCount() - 1);
    }
}

void AccessibilityTest::onlyTheTwoCommandsHaveAccessKeys() {
    frmtussle window;
    probe::show(window);
    QStringList keyed;
    for (const char* name : tussle::ui::taborder()) {
        QAccessibleInterface* iface = face(window, name);
        // Qt's table interface answers every kind of text with the table's name.
        if (iface->role() == QAccessible::Table) continue;
        const QString key = iface->text(QAccessible::Accelerator);
        if (!key.isEmpty()) keyed.append(QString::fromLatin1(name) + ' ' + key);
    }
    QCOMPARE(keyed, (QStringList{"cmdstart Alt+S", "cmddefault Alt+D"}));
    for (const QLabel* label : window.findChildren<QLabel*>()) QVERIFY(label->buddy() == nullptr);
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
