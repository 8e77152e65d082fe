// Waiting for a window to be the active one again, as after a dialog closes.
#pragma once

#include <functional>

class QWidget;

namespace tussle::ui {

// Asks for `window` to be activated and calls `then` once it is, from the
// event loop; at the latest after a second, should the window system never
// activate it. Not at all when the window goes first.
void whenactive(QWidget& window, std::function<void()> then);

}  // namespace tussle::ui
