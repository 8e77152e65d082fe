#include "ui/accessible.h"

#include <QAbstractItemView>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cmath>

#include "ui/chartview.h"
#include "ui/frmtussle.h"
#include "ui/onelinetext.h"
#include "ui/runstatus.h"

namespace tussle::ui {

ListBox::ListBox(QWidget* parent) : QComboBox(parent), entries_{new ListEntry(this), new ListEntry(this)} {
    connect(this, &QComboBox::currentTextChanged, this, &ListBox::entrychanged);
}

QRect ListBox::entrybox() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
}

void ListBox::entrychanged(const QString& now) {
    // The list itself tells of its new value; this tells of its new text.
    QAccessibleTextUpdateEvent event(this, 0, shown_, now);
    shown_ = now;
    QAccessible::updateAccessibility(&event);
    // A reader speaks a new entry of a list that has the keyboard where the
    // focus lands, not on a change of value or text, nor of a selection,
    // which Qt 6.4 does not pass on: so the focus goes to the list's entry,
    // while the keyboard stays here. Not to the entry in the closed popup:
    // a reader then walks all its entries, for seconds, at each key.
    if (!hasFocus() || currentIndex() < 0) return;
    focused_ = focused_ == 0 ? 1 : 0;
    focusedentry()->text = now;
    QAccessibleEvent focused(focusedentry(), QAccessible::Focus);
    QAccessible::updateAccessibility(&focused);
}

void ListBox::focusInEvent(QFocusEvent* event) {
    focused_ = -1;
    QComboBox::focusInEvent(event);
}

namespace {

// An entry as a number: "50", "-100", "0.05", "0." (which is 0).
double entrynumber(const QString& entry) { return entry.toDouble(); }

// A drop-down list as Qt's own interface presents it, its popup list the one
// child, but named by its accessible name, with its entry as text and value.
class ListInterface final : public QAccessibleWidget, public OneLineText, public QAccessibleValueInterface {
public:
    explicit ListInterface(ListBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return line();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The popup list, then the two items of the entry shown.
    int childCount() const override { return 3; }
    QAccessibleInterface* child(int index) const override {
        if (index == 1 || index == 2) return QAccessible::queryAccessibleInterface(list()->entry(index - 1));
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        for (int i = 0; i < 2; ++i) {
            if (child->object() == list()->entry(i)) return i + 1;
        }
        return child->object() == list()->view() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = list()->view()->isVisible();
        s.collapsed = !s.expanded;
        return s;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) return;
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // The entry as a number, between the lowest and the highest entry.
    QVariant currentValue() const override { return entrynumber(line()); }
    void setCurrentValue(const QVariant& value) override {
        for (int i = 0; i < list()->count(); ++i) {
            if (std::abs(entrynumber(list()->itemText(i)) - value.toDouble()) < 1e-9) {
                list()->setCurrentIndex(i);
                return;
            }
        }
    }
    QVariant maximumValue() const override { return bound(true); }
    QVariant minimumValue() const override { return bound(false); }
    // The step between neighbouring entries; the lists step evenly.
    QVariant minimumStepSize() const override {
        if (list()->count() < 2) return 0.0;
        return std::abs(entrynumber(list()->itemText(1)) - entrynumber(list()->itemText(0)));
    }

protected:
    QString line() const override { return list()->currentText(); }
    const QWidget& owner() const override { return *list(); }
    QRect linebox(const QFontMetrics& metrics) const override {
        const QSize size(metrics.horizontalAdvance(line()), metrics.height());
        return QStyle::alignedRect(list()->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter, size,
                                   list()->entrybox());
    }

private:
    ListBox* list() const { return static_cast<ListBox*>(widget()); }
    QVariant bound(bool highest) const {
        if (list()->count() == 0) return {};
        double out = entrynumber(list()->itemText(0));
        for (int i = 1; i < list()->count(); ++i) {
            const double n = entrynumber(list()->itemText(i));
            out = highest ? std::max(out, n) : std::min(out, n);
        }
        return out;
    }
};

// The entry shown by a closed list: named by it, focused with the list, and
// where the list draws it.
class EntryInterface final : public QAccessibleObject {
public:
    explicit EntryInterface(ListEntry* entry) : QAccessibleObject(entry) {}

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(list()); }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? entry()->text : QString();
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        s.selectable = true;
        s.selected = true;
        s.focused = list()->hasFocus() && !list()->view()->isVisible() && list()->focusedentry() == entry();
        s.invisible = !list()->isVisible();
        return s;
    }
    QRect rect() const override {
        const QRect box = list()->entrybox();
        return QRect(list()->mapToGlobal(box.topLeft()), box.size());
    }

private:
    ListEntry* entry() const { return static_cast<ListEntry*>(object()); }
    ListBox* list() const { return static_cast<ListBox*>(object()->parent()); }
};

// A value box: named by its caption, its text as value and as read-only text.
class ValueInterface final : public QAccessibleWidget, public OneLineText {
public:
    explicit ValueInterface(QLabel* box) : QAccessibleWidget(box, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return line();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

protected:
    QString line() const override { return box()->text(); }
    const QWidget& owner() const override { return *box(); }
    QRect linebox(const QFontMetrics& metrics) const override {
        const QSize size(metrics.horizontalAdvance(line()), metrics.height());
        return QStyle::alignedRect(box()->layoutDirection(), box()->alignment(), size, box()->contentsRect());
    }

private:
    QLabel* box() const { return static_cast<QLabel*>(widget()); }
};

// A chart view is one picture to a reader: a chart, named and described by
// the view's accessible name and description, without the scroll area's parts.
class ChartInterface final : public QAccessibleWidget {
public:
    explicit ChartInterface(ChartView* view) : QAccessibleWidget(view, QAccessible::Chart) {}

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

// The main window, with its run status as its last child.
class WindowInterface final : public QAccessibleWidget {
public:
    explicit WindowInterface(QWidget* window) : QAccessibleWidget(window) {}

    int childCount() const override { return QAccessibleWidget::childCount() + (status() ? 1 : 0); }
    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        if (index == widgets && status()) return QAccessible::queryAccessibleInterface(status());
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child && status() && child->object() == status()) return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    RunStatus* status() const {
        return widget()->findChild<RunStatus*>(QString(), Qt::FindDirectChildrenOnly);
    }
};

// The run status: a notification shown while it has a text, which is its one
// line; named by nothing else, so that a reader takes the line for its message.
class StatusInterface final : public QAccessibleObject {
public:
    explicit StatusInterface(RunStatus* status) : QAccessibleObject(status) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(status()->line()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == status()->line() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = status()->text().isEmpty();
        return s;
    }
    QRect rect() const override { return {}; }

private:
    RunStatus* status() const { return static_cast<RunStatus*>(object()); }
};

// The run status's line: its text as name.
class StatusLineInterface final : public QAccessibleObject {
public:
    explicit StatusLineInterface(RunStatusLine* line) : QAccessibleObject(line) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? status()->text() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = status()->text().isEmpty();
        return s;
    }
    QRect rect() const override { return {}; }

private:
    RunStatus* status() const { return static_cast<RunStatus*>(object()->parent()); }
};

template <class T>
bool is(const QString& classname) {
    return classname == QLatin1String(T::staticMetaObject.className());
}

QAccessibleInterface* factory(const QString& classname, QObject* object) {
    if (is<ListBox>(classname)) return new ListInterface(static_cast<ListBox*>(object));
    if (is<ListEntry>(classname)) return new EntryInterface(static_cast<ListEntry*>(object));
    if (is<ValueBox>(classname)) return new ValueInterface(static_cast<ValueBox*>(object));
    if (is<ChartView>(classname)) return new ChartInterface(static_cast<ChartView*>(object));
    if (is<frmtussle>(classname)) return new WindowInterface(static_cast<frmtussle*>(object));
    if (is<RunStatus>(classname)) return new StatusInterface(static_cast<RunStatus*>(object));
    if (is<RunStatusLine>(classname)) return new StatusLineInterface(static_cast<RunStatusLine*>(object));
    return nullptr;
}

}  // namespace

void installaccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

}  // namespace tussle::ui
