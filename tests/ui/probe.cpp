/*
 * Finds the window's controls by object name and reads or works them, so that a test deals in
 * names and texts instead of widget pointers. A name that finds no control ends the whole test
 * program through qFatal, so callers need not check for null. The two matrix functions form a
 * pair: one reports what the window lays out, the other builds what the switches call for, and
 * both sort their names so that the lists compare directly. A snapshot is meant to be compared
 * with a later one. No window state is kept between calls.
 */
#include "probe.h"

#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include "ui/resultsmodel.h"
#include "ui/syscolours.h"

namespace probe {

void show(frmtussle& window) {
    window.show();
    window.activateWindow();
    // When the wait fails, QVERIFY records the failure and returns from this function only, so the
    // calling test runs on with a window that is not active.
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

QComboBox* list(const frmtussle& window, const char* name) {
    auto* box = window.control<QComboBox>(name);
    if (!box) qFatal("no list %s", name);
    return box;
}

QAbstractButton* button(const frmtussle& window, const char* name) {
    auto* b = window.control<QAbstractButton>(name);
    if (!b) qFatal("no button %s", name);
    return b;
}

QString text(const frmtussle& window, const char* name) {
    if (auto* box = window.control<QComboBox>(name)) return box->currentText();
    if (auto* label = window.control<QLabel>(name)) return label->text();
    qFatal("no list or label %s", name);
}

static QWidget* widget(const frmtussle& window, const char* name) {
    QWidget* w = window.control(name);
    if (!w) qFatal("no control %s", name);
    return w;
}

// isVisibleTo takes the parents up to the window into account, so a control inside a hidden frame
// counts as hidden whatever its own setting.
bool shown(const frmtussle& window, const char* name) { return widget(window, name)->isVisibleTo(&window); }

bool enabled(const frmtussle& window, const char* name) { return widget(window, name)->isEnabled(); }

bool grey(const frmtussle& window, const char* name) {
    return tussle::ui::textcolour(*widget(window, name)) == tussle::ui::greytext();
}

bool buttontext(const frmtussle& window, const char* name) {
    return tussle::ui::textcolour(*widget(window, name)) == tussle::ui::buttontext();
}

void click(const frmtussle& window, const char* name) {
    QAbstractButton* b = button(window, name);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

void choose(const frmtussle& window, const char* name, const QString& entry) {
    QComboBox* box = list(window, name);
    const int index = box->findText(entry, Qt::MatchExactly);
    if (index < 0) qFatal("list %s has no entry %s", name, qPrintable(entry));
    // Setting the index in code works on a disabled list too, so a test that must act only where a
    // user could has to check the list first.
    box->setCurrentIndex(index);
}

QStringList shownmatrix(const frmtussle& window) {
    QStringList names;
    const QWidget* matrix = widget(window, "Framatrix");
    for (const QWidget* part : matrix->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (part->isVisibleTo(&window)) names.append(part->objectName());
    }
    names.sort();
    return names;
}

static const QStringList core{"Line1",    "Line2",    "Line3",    "Line4",   "Line5",   "Line6",   "lblhawk1",
                              "lbldove1", "lblhawk2", "lbldove2", "lblr1c1", "lblr1c2", "lblr2c1", "lblr2c2"};
static const QStringList third{"Line7", "Line8", "Line9", "Line10", "Line11", "Line12", "Line13", "Line14"};
static const QStringList fourth{"Line15", "Line16", "Line17", "Line18", "Line19",
                                "Line20", "Line21", "Line22", "Line23", "Line24"};
static const QStringList bullythird{"lblbully1", "lblbully2", "lblr1c3b", "lblr2c3b",
                                    "lblr3c3b",  "lblr3c2b",  "lblr3c1b"};
static const QStringList retaliatorthird{"lblretaliate1", "lblretaliate2", "lblr1c3r", "lblr2c3r",
                                         "lblr3c3r",      "lblr3c2r",      "lblr3c1r"};
static const QStringList retaliatorfourth{"lblretaliate3", "lblretaliate4", "lblr1c4", "lblr2c4", "lblr3c4",
                                          "lblr4c4",       "lblr4c3",       "lblr4c2", "lblr4c1"};

QStringList expectedmatrix(bool two, bool bully, bool retaliator) {
    QStringList parts = core;
    if (two)
        parts << "lblpop1"
              << "lblpop2";
    if (bully || retaliator) parts << third;
    if (bully) parts << bullythird;
    // With both strategies on, Retaliator takes the fourth row and column: 14 core, 8 + 7 third
    // and 10 + 9 fourth parts make 48, or 50 with the two titles. Retaliator alone takes the third
    // instead: 14 + 8 + 7 = 29.
    if (bully && retaliator) parts << fourth << retaliatorfourth;
    if (retaliator && !bully) parts << retaliatorthird;
    parts.sort();
    return parts;
}

QMap<QString, QString> snapshot(const frmtussle& window) {
    QMap<QString, QString> lines;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        // The name is the map's key, so unnamed widgets have no place in it; names starting with
        // qt_ are those Qt gives its own inner widgets.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        QString line = QString::fromLatin1(w->metaObject()->className());
        line += w->isVisibleTo(&window) ? " shown" : " hidden";
        line += w->isEnabled() ? " enabled" : " disabled";
        line += ' ' + tussle::ui::textcolour(*w).name();
        if (auto* box = qobject_cast<const QComboBox*>(w)) line += " [" + box->currentText() + ']';
        if (auto* label = qobject_cast<const QLabel*>(w)) line += " [" + label->text() + ']';
        if (auto* b = qobject_cast<const QAbstractButton*>(w))
            line += b->isChecked() ? " checked" : " unchecked";
        lines.insert(w->objectName(), line);
    }
    return lines;
}

QString cell(const frmtussle& window, int row, int column) {
    return window.resultsmodel()->cell(row, column);
}

int gridrows(const frmtussle& window) { return window.resultsmodel()->gridrows(); }

}  // namespace probe
