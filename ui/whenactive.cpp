/*
 * A helper object filters the window's events and runs the callback once, on activation or on a
 * timer, whichever comes first. Both routes end in go, which empties the callback so that later
 * calls do nothing.
 */
#include "ui/whenactive.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace tussle::ui {

namespace {

class ActiveWait final : public QObject {
public:
    // Being the window's child, the wait is destroyed with it, and its pending calls go too.
    ActiveWait(QWidget& window, std::function<void()> then) : QObject(&window), then_(std::move(then)) {
        window.installEventFilter(this);
        QTimer::singleShot(1000, this, &ActiveWait::go);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        // Queued, so the callback runs after the activation event has been handled.
        if (event->type() == QEvent::WindowActivate)
            QMetaObject::invokeMethod(this, &ActiveWait::go, Qt::QueuedConnection);
        return false;
    }

    void go() {
        if (!then_) return;
        // Moved out and cleared before the call, so a callback that runs its own event loop, such
        // as a message box, cannot be started twice.
        const auto then = std::move(then_);
        then_ = nullptr;
        deleteLater();
        then();
    }

private:
    std::function<void()> then_;
};

}  // namespace

void whenactive(QWidget& window, std::function<void()> then) {
    auto* wait = new ActiveWait(*window.window(), std::move(then));
    if (window.window()->isActiveWindow()) {
        // Already active, so no activation event may come; go is queued directly.
        QMetaObject::invokeMethod(wait, &ActiveWait::go, Qt::QueuedConnection);
    } else {
        window.window()->activateWindow();
    }
}

}  // namespace tussle::ui
