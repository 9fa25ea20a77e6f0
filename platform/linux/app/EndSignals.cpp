#include "platform/linux/app/EndSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace mk::lnx {

namespace {

// The pipe the handler writes to; -1 while no object catches.
volatile sig_atomic_t gWriteFd = -1;

extern "C" void onEndSignal(int signal) {
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe already holds an end to act on: dropping this one loses nothing.
    [[maybe_unused]] const ssize_t written = write(gWriteFd, &number, 1);
    errno = savedErrno;
}

}  // namespace

EndSignals::EndSignals() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    read_.reset(fds[0]);
    write_.reset(fds[1]);
    gWriteFd = write_.get();
    struct sigaction action = {};
    action.sa_handler = &onEndSignal;
    // Calls cut by the signal go on: the loop acts on it, not the call it interrupted.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kCaught); ++i) {
        sigaction(kCaught[i], &action, &before_[i]);
    }
}

EndSignals::~EndSignals() {
    if (!write_.valid()) {
        return;
    }
    for (std::size_t i = 0; i < std::size(kCaught); ++i) {
        sigaction(kCaught[i], &before_[i], nullptr);
    }
    gWriteFd = -1;
}

std::vector<int> EndSignals::take() {
    std::vector<int> signals;
    unsigned char buffer[16];
    ssize_t n = 0;
    while (read_.valid() && (n = read(read_.get(), buffer, sizeof buffer)) > 0) {
        signals.insert(signals.end(), buffer, buffer + n);
    }
    return signals;
}

}  // namespace mk::lnx
