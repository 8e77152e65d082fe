// An option button of a group in which only the selected button is a Tab stop.
// Qt hands the group's Tab stop to whichever button last took the focus, so a
// selection made by program (the Default command) or a press dragged off an
// unselected button would leave the selected one out of the Tab order.
#pragma once

#include <QRadioButton>

namespace tussle::ui {

class OptionButton final : public QRadioButton {
    Q_OBJECT
public:
    OptionButton(const QString& caption, QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    // Tab focus to the selected button of the group and to no other.
    void followselection();
};

}  // namespace tussle::ui
