/*
 * Works out a corner that brings the window's frame inside the screen's available area, and moves
 * the window if that differs from where it is. The check waits for the first exposure when the
 * native window is not yet on the screen.
 */
#include "ui/windowplace.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace tussle::ui {

namespace {

// One axis: the far edge comes inside first, then the near edge, which wins.
int along(int start, int length, int areastart, int arealength) {
    // In an area from 0 to 800, a length of 300 at 600 moves to 500; a length of 1000 at 50 gives
    // -200 here, which the next line raises to 0.
    start = std::min(start, areastart + arealength - length);
    return std::max(start, areastart);
}

// Waits for the first exposure of a window, then goes.
class FirstExposure final : public QObject {
public:
    // Owned by the native window, while the widget is held by a QPointer in case it goes first.
    FirstExposure(QWindow& handle, QWidget& window) : QObject(&handle), window_(&window) {
        handle.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose || !static_cast<QWindow*>(watched)->isExposed()) return false;
        // Removed at once so later exposures are ignored; deletion is deferred because this object
        // is still running its own filter.
        watched->removeEventFilter(this);
        deleteLater();
        if (window_) keeponscreen(*window_);
        return false;
    }

private:
    QPointer<QWidget> window_;
};

}  // namespace

QPoint windowplace(const QRect& frame, const QRect& available) {
    // An empty area gives nothing to fit into, so the window stays put.
    if (available.isEmpty()) return frame.topLeft();
    return {along(frame.x(), frame.width(), available.x(), available.width()),
            along(frame.y(), frame.height(), available.y(), available.height())};
}

void keeponscreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen) return;
    const QRect frame = window.frameGeometry();
    const QPoint place = windowplace(frame, screen->availableGeometry());
    if (place != frame.topLeft()) window.move(place);
}

void keeponscreenwhenshown(QWidget& window) {
    QWindow* handle = window.windowHandle();
    // With no native window, or one already exposed, there is no first exposure to wait for.
    if (!handle || handle->isExposed()) {
        keeponscreen(window);
        return;
    }
    new FirstExposure(*handle, window);
}

}  // namespace tussle::ui
