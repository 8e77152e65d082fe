/*
 * Scales twips by the widget's logical resolution, taken separately for each axis.
 */
#include "ui/twips.h"

#include <QWidget>

namespace tussle::ui {

// Computed in double, so the product cannot overflow int, then rounded to nearest: 100 twips at 96
// dpi is 6.67, giving 7.
int twipstopixels(int twips, int dpi) {
    return static_cast<int>(qRound(static_cast<double>(twips) * dpi / twipsperinch));
}

int twipsx(const QWidget& widget, int twips) { return twipstopixels(twips, widget.logicalDpiX()); }

int twipsy(const QWidget& widget, int twips) { return twipstopixels(twips, widget.logicalDpiY()); }

QRect twipsrect(const QWidget& widget, int left, int top, int width, int height) {
    // Each value is rounded by itself, so left plus width can differ by a pixel from the converted
    // right edge.
    return {twipsx(widget, left), twipsy(widget, top), twipsx(widget, width), twipsy(widget, height)};
}

}  // namespace tussle::ui
