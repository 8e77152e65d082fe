// Keeping the window on a screen too small for it at its own place.
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace tussle::ui {

// The top-left corner for a window frame now at `frame`: where it is while the
// frame lies inside `available`; otherwise moved just far enough to come inside,
// and where it is larger than the area, aligned with the area's top or left
// edge, so the title bar and the top-left controls stay on the screen.
QPoint windowplace(const QRect& frame, const QRect& available);

// Moves a top-level window by windowplace() within its screen's available area.
void keeponscreen(QWidget& window);

// The frame of a window is known only once the window is on the screen: checks
// it then, at the first exposure after this call, and once only. Call it from
// the window's show event.
void keeponscreenwhenshown(QWidget& window);

}  // namespace tussle::ui
