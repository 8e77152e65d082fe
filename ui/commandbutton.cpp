/*
 * Makes a push button that Enter clicks only while it has the focus.
 */
#include "ui/commandbutton.h"

#include <QKeyEvent>

namespace tussle::ui {

CommandButton::CommandButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    // In a dialog Qt turns this on by itself.
    setAutoDefault(false);
    setDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent* event) {
    // Repeats of a held key are passed on, so holding Enter clicks once.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace tussle::ui
