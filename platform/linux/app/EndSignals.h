#pragma once
// The ends the system or a terminal asks for (SIGTERM, SIGHUP, SIGINT), turned into input on a
// descriptor so that the event loop ends the program its ordinary way. The handler only writes
// the signal's number to a pipe; nothing else runs in it. One object at a time per process.

#include <csignal>
#include <iterator>
#include <vector>

#include "platform/linux/common/UniqueFd.h"

namespace mk::lnx {

class EndSignals {
public:
    // Catches the three signals from now on.
    EndSignals();
    // Gives the signals back to the handlers they had before.
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // Readable once a signal has come.
    int fd() const { return read_.get(); }
    // The signals that came since the last call, in order; empty when none did.
    std::vector<int> take();

    static constexpr int kCaught[] = {SIGTERM, SIGHUP, SIGINT};

private:
    UniqueFd read_;
    UniqueFd write_;
    struct sigaction before_[std::size(kCaught)] = {};
};

}  // namespace mk::lnx
