// The drop-down lists, the summary's value boxes and the chart views as screen
// readers see them. Qt names a drop-down list on Linux by its current entry
// and a label by its text; these are named by what they set or show, with the
// entry or the value as their text and value.
#pragma once

#include <QComboBox>
#include <QLabel>

#include <array>

namespace tussle::ui {

// The entry a closed list shows, as a screen reader meets it: an item of the
// list, named by the entry, which has the focus while the list has it. There
// are two, the focus going from one to the other at each new entry, as a
// reader speaks an item where the focus lands, not on a change of its name;
// each keeps the entry it was given, so that the two differ.
class ListEntry final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QString text;
};

class ListBox final : public QComboBox {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent);

    // Where the list draws its current entry, in its own pixels.
    QRect entrybox() const;
    ListEntry* entry(int index) const { return entries_[static_cast<std::size_t>(index)]; }
    // The one of the two that has the focus while the list has it: none until
    // the entry changes, when the list itself has it.
    ListEntry* focusedentry() const { return focused_ < 0 ? nullptr : entry(focused_); }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    // Tells a screen reader that the entry's text changed, from what to what.
    void entrychanged(const QString& now);

    QString shown_;  // the entry a screen reader was last told of
    std::array<ListEntry*, 2> entries_;
    int focused_ = -1;
};

// A bordered label that shows one value of a run.
class ValueBox final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};

// Makes QAccessible hand out the interfaces of ListBox, ValueBox, ChartView
// and the window's run status. Once per program is enough; later calls do
// nothing.
void installaccessibility();

}  // namespace tussle::ui
