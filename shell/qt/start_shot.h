// The picture of the screen DASHVANE_SHOT asks for: a run without a desktop (under xvfb-run,
// where the window is drawn on a screen nobody sees) writes what the start-up shows into a PNG
// file and ends by itself.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

namespace dv::qt {

class StartShot : public QObject {
  public:
    // The shot DASHVANE_SHOT asks for (a PNG file), with DASHVANE_SHOT_WAIT as its upper bound in
    // seconds (20 when unset or not a whole number); null when DASHVANE_SHOT is unset or empty.
    // Made before the start-up, so that the bound counts from the program's start.
    static std::unique_ptr<StartShot> FromEnvironment();

    // Arms the bound: when it passes before the picture is taken, the screen as it is then (a
    // start-up's message box, the splash) is written and the program ends, wherever it waits.
    StartShot(QString path, int wait_seconds);

    // After the start-up: window is the main window when the recap board is shown in it (the
    // start-up ran to its end), else null. The picture is taken as soon as the window is on the
    // screen and drawn, and the program's event loop is ended with status().
    void AfterStart(QWidget* window);

    // Whether the picture has been taken: the program ends without (or leaves) its event loop.
    bool taken() const { return taken_; }
    // 0 when the picture showed the recap board and was written, else 1.
    int status() const { return status_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Take(bool recap_shown);

    QString path_;
    QPointer<QWidget> window_;  // the main window once the recap board is shown in it
    int wait_seconds_;
    bool taken_ = false;
    int status_ = 1;
};

}  // namespace dv::qt
