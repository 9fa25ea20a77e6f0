#pragma once
// One running copy per user session: a lock on a file in the session's runtime folder. The
// system drops the lock when the holder ends, however it ends.

#include <string>

#include "platform/linux/common/UniqueFd.h"

namespace mk::lnx {

// $XDG_RUNTIME_DIR/mirokane-<session>.lock, the session named by XDG_SESSION_ID or else
// DISPLAY; under /tmp with the user id when there is no runtime folder.
std::string defaultInstanceLockPath();

class SingleInstance {
public:
    enum class Result { Held, Refused };

    explicit SingleInstance(std::string lockPath = defaultInstanceLockPath());

    // Held: this object now holds the lock (or already did); Refused: another copy holds it
    // or the lock file cannot be opened.
    Result acquire();

private:
    std::string path_;
    UniqueFd fd_;
};

}  // namespace mk::lnx
