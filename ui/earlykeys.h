// Keys typed while a dialog is opening reach the dialog. Until the X server
// gives a new window the keyboard, it sends keys to the window that had it:
// the one the dialog blocks, which drops them. So the first letters of a name
// typed fast after Ctrl+S would be lost.
#pragma once

class QWidget;

namespace tussle::ui {

// From each time `dialog` is shown until it has the keyboard, keys sent to the
// program's other windows, and those it had read but not yet handled, are kept
// and then sent on to the dialog in the order typed. Only on X11; elsewhere
// nothing changes.
void keepearlykeys(QWidget& dialog);

}  // namespace tussle::ui
