// The desktop's system colours, taken from the palette's roles.
#pragma once

#include <QColor>

class QComboBox;
class QWidget;

namespace tussle::ui {

// Disabled text: marks a setting that takes no part.
QColor greytext();
QColor buttontext();
// The desktop's window text, which the window's own palette gives over to button text.
QColor windowtext();

// Button face and button text for the window, its frames and labels.
void applywindowcolours(QWidget& window);
// The window colours for the chosen entry of an enabled list.
void applylistcolours(QComboBox& list);
// Text colour of a label, or caption colour of a frame.
void settextcolour(QWidget& widget, const QColor& colour);
QColor textcolour(const QWidget& widget);

}  // namespace tussle::ui
