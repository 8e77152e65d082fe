/*
 * Answers a screen reader's questions about a line of text from what a subclass supplies: the
 * line, its widget and the box it is drawn in. Nothing is stored, so each answer follows the
 * current text and font.
 */
#include "ui/onelinetext.h"

#include <QWidget>

namespace tussle::ui {

QString OneLineText::text(int start, int end) const {
    // A reader asks for the end as -1 to mean the whole text.
    const QString shown = line();
    if (end < 0 || end > shown.size()) end = static_cast<int>(shown.size());
    if (start < 0 || start >= end) return {};
    return shown.mid(start, end - start);
}

int OneLineText::characterCount() const { return static_cast<int>(line().size()); }

QRect OneLineText::characterRect(int offset) const {
    const QString shown = line();
    if (offset < 0 || offset >= shown.size()) return {};
    const QFontMetrics metrics(owner().font());
    const QRect box = linebox(metrics);
    // A character begins where the text before it ends.
    const int x = box.left() + metrics.horizontalAdvance(shown.left(offset));
    const QRect glyph(x, box.top(), metrics.horizontalAdvance(shown.at(offset)), box.height());
    // The box is in the widget's pixels, but the interface deals in screen positions.
    return glyph.translated(owner().mapToGlobal(QPoint(0, 0)));
}

int OneLineText::offsetAtPoint(const QPoint& point) const {
    // Asking characterRect keeps both directions in agreement.
    for (int i = 0; i < characterCount(); ++i) {
        if (characterRect(i).contains(point)) return i;
    }
    return -1;
}

QString OneLineText::attributes(int offset, int* start, int* end) const {
    *start = offset;
    *end = offset;
    return {};
}

}  // namespace tussle::ui
