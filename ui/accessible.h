// The drop-down lists and the summary's value boxes as screen readers see them.
// Qt names a drop-down list on Linux by its current entry and a label by its
// text; these are named by what they set or show, with the entry or the value
// as their value.
#pragma once

#include <QComboBox>
#include <QLabel>

namespace tussle::ui {

class ListBox final : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
};

// A bordered label that shows one value of a run.
class ValueBox final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};

// Makes QAccessible hand out the interfaces of ListBox and ValueBox. Once per
// program is enough; later calls do nothing.
void installaccessibility();

}  // namespace tussle::ui
