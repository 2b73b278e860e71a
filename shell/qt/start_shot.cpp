#include "shell/qt/start_shot.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

namespace dv::qt {

namespace {

constexpr int kDefaultWaitSeconds = 20;

// The whole screen; where the platform cannot read its screen back (offscreen), the program's
// visible windows drawn where they stand, the main window first and the dialogs over it.
QPixmap GrabScreen(QWidget* window) {
    QScreen* screen = window != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    QPixmap picture = screen->grabWindow(0);
    if (!picture.isNull()) return picture;
    picture = QPixmap(screen->geometry().size());
    picture.fill(Qt::black);
    QPainter painter(&picture);
    if (window != nullptr && window->isVisible())
        painter.drawPixmap(window->geometry().topLeft(), window->grab());
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != window && top->isVisible())
            painter.drawPixmap(top->geometry().topLeft(), top->grab());
    return picture;
}

}  // namespace

std::unique_ptr<StartShot> StartShot::FromEnvironment() {
    const QString path = qEnvironmentVariable("DASHVANE_SHOT");
    if (path.isEmpty()) return nullptr;
    bool whole = false;
    const int wait = qEnvironmentVariable("DASHVANE_SHOT_WAIT").toInt(&whole);
    return std::make_unique<StartShot>(path, whole && wait >= 0 ? wait : kDefaultWaitSeconds);
}

StartShot::StartShot(QString path, int wait_seconds)
    : path_(std::move(path)),
      wait_seconds_(std::clamp(wait_seconds, 0, std::numeric_limits<int>::max() / 1000)) {
    // A timer also fires in a message box's loop while the start-up waits for its click.
    QTimer::singleShot(wait_seconds_ * 1000, this, [this] {
        if (taken_) return;
        std::fprintf(stderr,
                     "dashvane: the recap board was not shown within %d seconds "
                     "(DASHVANE_SHOT_WAIT); the picture shows the screen as it was then\n",
                     wait_seconds_);
        Take(false);
    });
}

void StartShot::AfterStart(QWidget* window) {
    if (taken_ || window == nullptr) return;
    QWindow* handle = window->windowHandle();
    if (handle == nullptr) return;
    window_ = window;
    if (handle->isExposed()) {
        // Drawn at its exposure, which has been handled: taken once the loop runs.
        QTimer::singleShot(0, this, [this] {
            if (!taken_) Take(true);
        });
        return;
    }
    handle->installEventFilter(this);
}

bool StartShot::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose) {
        auto* handle = static_cast<QWindow*>(watched);
        if (handle->isExposed()) {
            handle->removeEventFilter(this);
            // The window draws itself as it handles this event: the picture is taken after.
            QTimer::singleShot(0, this, [this] {
                if (!taken_) Take(true);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

void StartShot::Take(bool recap_shown) {
    taken_ = true;
    const bool written = GrabScreen(window_).save(path_, "PNG");
    if (!written)
        std::fprintf(stderr, "dashvane: the picture could not be written to %s\n",
                     path_.toLocal8Bit().constData());
    status_ = written && recap_shown ? 0 : 1;
    // Ends every loop running, a message box's included; any later one returns at once.
    QCoreApplication::exit(status_);
}

}  // namespace dv::qt
