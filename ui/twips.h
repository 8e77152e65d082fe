// Twips (1440 a logical inch) to pixels, the one conversion every placement uses.
#pragma once

#include <QRect>

class QWidget;

namespace tussle::ui {

constexpr int twipsperinch = 1440;

int twipstopixels(int twips, int dpi);

// A rectangle given in twips, in the pixels of the widget's screen.
QRect twipsrect(const QWidget& widget, int left, int top, int width, int height);
int twipsx(const QWidget& widget, int twips);
int twipsy(const QWidget& widget, int twips);

}  // namespace tussle::ui
