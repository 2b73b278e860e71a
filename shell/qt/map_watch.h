// Every window the program shows is put on the screen, whatever the window manager is doing.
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
#include <functional>

class QWidget;

namespace dv::qt {

// The wait before the look that follows `asked` asks (0 for the first look): 250 ms, doubled
// after each ask up to 2 s; a negative wait when no look follows (kMapAsksAtMost asked).
int MapLookDelayMs(int asked);
inline constexpr int kMapAsksAtMost = 30;

class MapWatch : public QObject {
  public:
    // ask: how the window system is asked again (the default maps the window again on X11 and
    // does nothing elsewhere). Watches every window shown while it is installed on the
    // application (qApp->installEventFilter).
    explicit MapWatch(std::function<void(QWidget&)> ask = {});

    // Looks at window: true (and asked again) when it is shown, not minimised and not on the
    // screen.
    bool Look(QWidget& window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void LookLater(QPointer<QWidget> window, int asked);

    std::function<void(QWidget&)> ask_;
};

}  // namespace dv::qt
