// The drop-down lists, the summary's value boxes and the chart views as screen
// readers see them. Qt names a drop-down list on Linux by its current entry
// and a label by its text; these are named by what they set or show, with the
// entry or the value as their text and value.
#pragma once

#include <QComboBox>
#include <QLabel>

namespace tussle::ui {

class ListBox final : public QComboBox {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent);

    // Where the list draws its current entry, in its own pixels.
    QRect entrybox() const;

private:
    // Tells a screen reader that the entry's text changed, from what to what.
    void entrychanged(const QString& now);

    QString shown_;  // the entry a screen reader was last told of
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
