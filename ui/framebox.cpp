/*
 * Paints a group box by hand, as an etched rectangle with its caption set into the top edge.
 * paintEvent takes the caption's place from captionrect, so the text, the gap in the border and
 * the height of the top line follow one rectangle.
 */
#include "ui/framebox.h"

#include <QPainter>

namespace tussle::ui {

namespace {

constexpr int captionindent = 8;  // pixels from the frame's left edge
constexpr int captionpadding = 2;

}  // namespace

FrameBox::FrameBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    setFocusPolicy(Qt::NoFocus);
}

QRect FrameBox::captionrect() const {
    if (title().isEmpty()) return {};
    const QFontMetrics metrics(font());
    return {captionindent, 0, metrics.horizontalAdvance(title()), metrics.height()};
}

void FrameBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect caption = captionrect();
    // A caption 14 pixels high covers rows 0 to 13, so the border's top runs at row 6.
    const int top = caption.isNull() ? 0 : caption.center().y();
    const QRect outer = rect().adjusted(0, top, -1, -1);
    // Etched: a shadow line with a highlight line one pixel right and below.
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(outer.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(outer.adjusted(1, 1, 0, 0));
    if (caption.isNull()) return;
    // Painted after both borders, to clear them behind the text.
    painter.fillRect(caption.adjusted(-captionpadding, 0, captionpadding, 0), palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title());
}

}  // namespace tussle::ui
