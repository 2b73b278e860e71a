// A window the program shows and the window manager leaves off the screen is asked for again.
//
// A window manager that is starting up while the program shows its first windows (a session
// that starts both at once) may take a window's map request and leave it unanswered until some
// later event reaches it: the window stays unmapped and the program idles unseen. So each
// top-level window shown is looked at again a little later and, while it is still shown but not
// on the screen (and not minimised), the window system is asked once more to map it, at growing
// intervals, until it is there or the asks run out. Without a window manager, or with one that
// answers at once, the first look finds the window on the screen and nothing is asked.
#pragma once

#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>

class QWidget;

namespace dv::qt {

// How often a window is asked for again, at most.
inline constexpr int kMapAsksAtMost = 30;

class MapWatch : public QObject {
  public:
    // ask: how the window system is asked again (the default maps the window again on X11 and
    // does nothing elsewhere). first_wait: the wait before the first look, doubled after each
    // ask up to 8 times itself (250 ms up to 2 s: the last ask comes about a minute after the
    // window was shown). Watches every window shown while it is installed on the application
    // (qApp->installEventFilter), or on the window itself.
    explicit MapWatch(std::function<void(QWidget&)> ask = {},
                      std::chrono::milliseconds first_wait = std::chrono::milliseconds(250));

    // True while a look at a window shown is still to come.
    bool Watching() const { return looks_due_ > 0; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // True (and asked again) when window is shown, not minimised and not on the screen.
    bool Look(QWidget& window);
    // The look that follows `asked` asks, unless kMapAsksAtMost were asked.
    void LookLater(QPointer<QWidget> window, int asked);

    std::function<void(QWidget&)> ask_;
    std::chrono::milliseconds first_wait_;
    int looks_due_ = 0;
};

}  // namespace dv::qt
