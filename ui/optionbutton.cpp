/*
 * Keeps a group's Tab stop on its checked button. A change of selection and an arriving focus both
 * lead to followselection, which resets the focus policy across the group.
 */
#include "ui/optionbutton.h"

#include <algorithm>

namespace tussle::ui {

OptionButton::OptionButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {
    connect(this, &QAbstractButton::toggled, this, &OptionButton::followselection);
}

void OptionButton::focusInEvent(QFocusEvent* event) {
    // The base class may move the Tab stop, so it runs before the correction.
    QRadioButton::focusInEvent(event);
    followselection();
}

void OptionButton::followselection() {
    if (!parentWidget()) return;
    // The group is the auto-exclusive buttons of one parent, as Qt forms it.
    QList<QRadioButton*> group = parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    group.removeIf([](const QRadioButton* b) { return !b->autoExclusive(); });
    // With nothing checked, going on would leave the group without a Tab stop.
    if (std::none_of(group.begin(), group.end(), [](const QRadioButton* b) { return b->isChecked(); }))
        return;
    for (QRadioButton* b : group) {
        const auto policy =
            b->isChecked() ? b->focusPolicy() | Qt::TabFocus : b->focusPolicy() & ~Qt::TabFocus;
        b->setFocusPolicy(static_cast<Qt::FocusPolicy>(policy));
    }
}

}  // namespace tussle::ui
