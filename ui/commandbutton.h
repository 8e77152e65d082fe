// A command button: Enter presses it while it has the focus, yet it is never
// the window's default button, so Enter elsewhere presses nothing.
#pragma once

#include <QPushButton>

namespace tussle::ui {

class CommandButton final : public QPushButton {
    Q_OBJECT
public:
    CommandButton(const QString& caption, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tussle::ui
