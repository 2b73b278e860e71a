// The program's end when the system asks for it: SIGTERM (the log-out, the shut-down, a kill),
// SIGHUP (the terminal or the session that started it gone) and SIGINT (Ctrl+C in that
// terminal) end it as closing the main window ends it, with the log's "Program End".
//
// The handler does nothing but write the signal's number into a pipe. The event loop reads it,
// in whatever loop runs then: the program's own, a message box's or a dialog's, the splash's
// paints during a load. Reading it ends every loop running (QCoreApplication::exit), so the
// code under a dialog goes on as if the dialog were dismissed, and the program leaves its event
// loop where File > Exit leaves it: the unload runs through the controller's door there, once,
// with no view's code still on the stack. A load in progress runs to its end first.
//
// The handler undoes itself as it runs (SA_RESETHAND): the same signal a second time ends the
// program at once, the way out of an end that does not come.
#pragma once

#include <csignal>
#include <memory>

class QSocketNotifier;

namespace dv::qt {

class EndSignals {
  public:
    // Catches the signals from now on; where no pipe can be made they keep their default
    // handling (the program ends at once, as before).
    EndSignals();
    // Gives the signals their earlier handling back.
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // The first signal that asked for the end and was read by an event loop, 0 while none has.
    int received() const { return received_; }

  private:
    void Read();

    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction previous_[3] = {};
    int received_ = 0;
};

}  // namespace dv::qt
