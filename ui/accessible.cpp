#include "ui/accessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QStyle>

namespace tussle::ui {

namespace {

// A drop-down list as Qt's own interface presents it, its popup list the one
// child, but named by its accessible name.
class ListInterface final : public QAccessibleWidget {
public:
    explicit ListInterface(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return list()->currentText();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == list()->view() ? 0 : -1;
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

private:
    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
};

// A value box: named by its caption, its text as value and as read-only text.
class ValueInterface final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ValueInterface(QLabel* box) : QAccessibleWidget(box, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return value();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(int start, int end) const override { return value().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(value().size()); }
    QRect characterRect(int offset) const override {
        if (offset < 0 || offset >= characterCount()) return {};
        const QFontMetrics metrics(box()->font());
        const QRect line = textline(metrics);
        const int x = line.left() + metrics.horizontalAdvance(value().left(offset));
        const QRect glyph(x, line.top(), metrics.horizontalAdvance(value().at(offset)), line.height());
        return glyph.translated(box()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override {
        for (int i = 0; i < characterCount(); ++i) {
            if (characterRect(i).contains(point)) return i;
        }
        return -1;
    }
    QString attributes(int offset, int* start, int* end) const override {
        *start = offset;
        *end = offset;
        return {};
    }
    // Nothing to select, no cursor, nothing to scroll.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}

private:
    QLabel* box() const { return static_cast<QLabel*>(widget()); }
    QString value() const { return box()->text(); }
    // Where the label draws its one line of text, in its own pixels.
    QRect textline(const QFontMetrics& metrics) const {
        const QSize size(metrics.horizontalAdvance(value()), metrics.height());
        return QStyle::alignedRect(box()->layoutDirection(), box()->alignment(), size, box()->contentsRect());
    }
};

QAccessibleInterface* factory(const QString& classname, QObject* object) {
    if (classname == QLatin1String(ListBox::staticMetaObject.className()))
        return new ListInterface(static_cast<ListBox*>(object));
    if (classname == QLatin1String(ValueBox::staticMetaObject.className()))
        return new ValueInterface(static_cast<ValueBox*>(object));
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
