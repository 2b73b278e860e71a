#include "shell/qt/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <cstddef>

namespace dv::qt {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe's writing end while an EndSignals catches the signals, else -1. The handler reads it
// on whichever thread the signal lands.
std::atomic<int> g_write_end{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");

void OnEndSignal(int number) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(number);
    const int fd = g_write_end.load();
    // A full pipe already holds a request to end: the byte may be lost.
    if (fd >= 0 && ::write(fd, &byte, 1) < 0) {
    }
    errno = saved;
}

}  // namespace

EndSignals::EndSignals() {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipe_[0] = pipe_[1] = -1;
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Read(); });
    g_write_end.store(pipe_[1]);
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART: a read or write the signal lands in goes on rather than failing with EINTR.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &previous_[i]);
}

EndSignals::~EndSignals() {
    if (pipe_[1] < 0) return;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &previous_[i], nullptr);
    g_write_end.store(-1);
    notifier_.reset();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void EndSignals::Read() {
    unsigned char bytes[16];
    ssize_t n = 0;
    while ((n = ::read(pipe_[0], bytes, sizeof bytes)) > 0) {
        if (received_ == 0) received_ = bytes[0];
    }
    // Ends every loop running, a message box's included; a loop started later (the rest of a
    // start-up's message boxes) returns at once.
    QCoreApplication::exit(0);
}

}  // namespace dv::qt
