#include "ui/earlykeys.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <vector>
#endif

namespace tussle::ui {

#if QT_CONFIG(xcb)

namespace {

// Qt reads the X server's events in batches, and delivers them one by one:
// keys typed just after the one that opens the dialog may have been read
// already, and wait in Qt's own queue for the window the dialog is about to
// block, which would drop them. While this filter is on the application, such
// keys are taken as X events again, rebuilt from what Qt keeps of them (the
// key code, the modifiers and the time), and any other input meant for that
// window is dropped, as it would be a moment later.
class QueuedKeys final : public QObject {
public:
    explicit QueuedKeys(xcb_connection_t* connection)
        : root_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (!event->spontaneous() || !event->isInputEvent()) return false;
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            keys.push_back(xkey(*static_cast<const QKeyEvent*>(event)));
        // An accepted shortcut override keeps the key from any shortcut.
        event->accept();
        return true;
    }

    std::vector<xcb_key_press_event_t> keys;

private:
    xcb_key_press_event_t xkey(const QKeyEvent& event) const {
        xcb_key_press_event_t key{};
        key.response_type = event.type() == QEvent::KeyRelease ? XCB_KEY_RELEASE : XCB_KEY_PRESS;
        key.detail = static_cast<xcb_keycode_t>(event.nativeScanCode());
        key.time = static_cast<xcb_timestamp_t>(event.timestamp());
        key.root = root_;
        key.state = static_cast<uint16_t>(event.nativeModifiers());
        key.same_screen = 1;
        return key;
    }

    xcb_window_t root_;
};

// Once the dialog has the keyboard, the kept keys go to it as sent events,
// which Qt reads with their own modifiers. Keys that come meanwhile are kept
// and sent after them, so that none overtakes another, until every key sent
// on has come back.
class EarlyKeys final : public QObject, public QAbstractNativeEventFilter {
public:
    EarlyKeys(QWidget& dialog, xcb_connection_t* connection)
        : QObject(&dialog), dialog_(dialog), connection_(connection) {
        dialog.installEventFilter(this);
    }
    ~EarlyKeys() override { stop(); }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) start();
        if (event->type() == QEvent::Hide) stop();
        // Keys sent on before Qt has made the dialog its active window, with
        // the focus in it, would go to the window it blocks: so only once
        // that is done, after the activation's own handling.
        if (event->type() == QEvent::WindowActivate && on_) {
            focused_ = true;
            QMetaObject::invokeMethod(this, &EarlyKeys::sendkept, Qt::QueuedConnection);
        }
        return false;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const int kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        if (event->response_type & 0x80) {  // sent: one of ours back, or another program's
            if (unanswered_ > 0 && --unanswered_ == 0 && kept_.empty() && focused_) stop();
            return false;
        }
        kept_.push_back(*reinterpret_cast<xcb_key_press_event_t*>(event));
        if (focused_) sendkept();
        return true;
    }

private:
    void start() {
        // A dialog of the desktop's own stands in for a Qt one that is never
        // on the screen, and whose window never gets the keyboard.
        if (on_ || dialog_.testAttribute(Qt::WA_DontShowOnScreen)) return;
        window_ = static_cast<xcb_window_t>(dialog_.winId());
        focused_ = false;
        unanswered_ = 0;
        kept_.clear();
        on_ = true;
        qApp->installNativeEventFilter(this);
        takequeued();
    }

    // The dialog's Show comes before it blocks the other windows. Keys read
    // from now on are kept by the native filter; those Qt read before wait in
    // its queue, and are delivered now, until nothing is left to deliver (at
    // most a tenth of a second), to be kept ahead of the others.
    void takequeued() {
        QueuedKeys queued(connection_);
        qApp->installEventFilter(&queued);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        qApp->removeEventFilter(&queued);
        kept_.insert(kept_.begin(), queued.keys.begin(), queued.keys.end());
    }

    void stop() {
        if (!on_) return;
        qApp->removeNativeEventFilter(this);
        on_ = false;
        kept_.clear();
    }

    void sendkept() {
        if (!on_) return;
        for (xcb_key_press_event_t key : kept_) {
            key.event = window_;
            key.child = XCB_NONE;
            xcb_send_event(connection_, false, window_, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE,
                           reinterpret_cast<const char*>(&key));
            ++unanswered_;
        }
        kept_.clear();
        xcb_flush(connection_);
        if (unanswered_ == 0) stop();
    }

    QWidget& dialog_;
    xcb_connection_t* connection_;
    xcb_window_t window_ = XCB_NONE;
    bool on_ = false;
    bool focused_ = false;
    int unanswered_ = 0;
    std::vector<xcb_key_press_event_t> kept_;
};

}  // namespace

void keepearlykeys(QWidget& dialog) {
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection()) new EarlyKeys(dialog, x11->connection());
}

#else

void keepearlykeys(QWidget&) {}

#endif

}  // namespace tussle::ui
