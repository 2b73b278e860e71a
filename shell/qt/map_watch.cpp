/*
 * Asks the window system again to map top-level windows that were shown but never exposed. The
 * event filter turns each Show of a Window or Dialog into a delayed look. A look that still finds
 * the window shown, not minimised and unexposed calls ask_ and schedules the next look. The chain
 * ends on exposure, minimising, hiding or deletion of the window, or after kMapAsksAtMost asks,
 * and looks_due_ counts the timers still pending.
 */
#include "shell/qt/map_watch.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#endif

namespace dv::qt {
namespace {

// The map request again, as it was sent when the window was shown; the window manager that
// left the first one waiting takes this one and the waiting one with it.
void MapAgain(QWidget& window) {
#if QT_CONFIG(xcb)
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return;
    xcb_map_window(x11->connection(), static_cast<xcb_window_t>(window.winId()));
    xcb_flush(x11->connection());
#else
    (void)window;
#endif
}

}  // namespace

// An empty ask falls back to MapAgain, so ask_ always holds something to call.
MapWatch::MapWatch(std::function<void(QWidget&)> ask, std::chrono::milliseconds first_wait)
    : ask_(ask ? std::move(ask) : std::function<void(QWidget&)>(MapAgain)),
      first_wait_(first_wait) {}

bool MapWatch::Look(QWidget& window) {
    if (!window.isVisible() || window.isMinimized()) return false;
    const QWindow* handle = window.windowHandle();
    if (handle == nullptr || handle->isExposed()) return false;
    ask_(window);
    return true;
}

bool MapWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        const Qt::WindowType type = widget->windowType();
        if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog)) LookLater(widget, 0);
    }
    // The Show event is only observed, never consumed, so the window is shown as usual.
    return QObject::eventFilter(watched, event);
}

void MapWatch::LookLater(QPointer<QWidget> window, int asked) {
    if (asked >= kMapAsksAtMost) return;
    ++looks_due_;
    // The wait doubles with each ask and stops growing after three: with 250 ms the looks come at
    // 250, 500 and 1000 ms, then every 2000 ms. The QPointer ends the chain when the window is
    // deleted.
    QTimer::singleShot(first_wait_ * (1 << std::min(asked, 3)), this, [this, window, asked] {
        --looks_due_;
        if (window && Look(*window)) LookLater(window, asked + 1);
    });
}

}  // namespace dv::qt
