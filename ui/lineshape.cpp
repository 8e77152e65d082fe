#include "ui/lineshape.h"

#include <QPainter>

#include "ui/syscolours.h"

namespace tussle::ui {

LineShape::LineShape(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The window's palette carries button text as its window text.
    settextcolour(*this, windowtext());
}

// The widget is the line's one-pixel-wide box, so filling it draws the line.
void LineShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::WindowText));
}

}  // namespace tussle::ui
