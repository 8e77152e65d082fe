/*
 * Turns mouse and keyboard requests for a context menu into one signal, menurequested, which
 * carries a screen position; whoever receives it opens the menu. Requests that do not come from
 * the mouse take their position from keyboardmenuplace.
 */
#include "ui/resultsgrid.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

namespace tussle::ui {

ResultsGrid::ResultsGrid(QWidget* parent) : QTableView(parent) {}

void ResultsGrid::keyPressEvent(QKeyEvent* event) {
    // Modifiers are compared exactly, so Ctrl+Shift+F10 still goes to the table view.
    const bool menukey = event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier;
    const bool shiftf10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (menukey || shiftf10) {
        event->accept();
        emit menurequested(keyboardmenuplace());
        return;
    }
    QTableView::keyPressEvent(event);
}

void ResultsGrid::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    emit menurequested(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                   : keyboardmenuplace());
}

// Below the current cell where it is in view, else at the top left of the rows.
QPoint ResultsGrid::keyboardmenuplace() const {
    // The rectangle is in viewport coordinates and is invalid when there is no current cell.
    const QRect cell = visualRect(currentIndex());
    const QRect rows = viewport()->rect();
    const QPoint place = cell.isValid() && rows.intersects(cell) ? cell.bottomLeft() : rows.topLeft();
    return viewport()->mapToGlobal(place);
}

}  // namespace tussle::ui
