#pragma once
// One running copy per user, as there is one Config.ini per user: a lock on a file in the
// user's runtime folder. The system drops the lock when the holder ends, however it ends.

#include <string>

#include <sys/types.h>

#include "core/app/ProgramEntry.h"
#include "platform/linux/common/UniqueFd.h"

namespace mk::lnx {

// $XDG_RUNTIME_DIR/mirokane.lock; /tmp/mirokane-<uid>.lock when there is no runtime folder.
std::string defaultInstanceLockPath();

class SingleInstance {
public:
    // The lock belongs to `owner`: a file of anyone else at the path is not ours to lock.
    explicit SingleInstance(std::string lockPath = defaultInstanceLockPath(),
                            uid_t owner = getuid());

    // Acquired: this object now holds the lock (or already did). TimedOut: another living copy
    // holds it. Failed: the lock cannot be opened or taken for another reason (no such folder, a
    // file of another user, a symbolic link, no permission): the guard is not in force.
    GuardWait acquire();

private:
    std::string path_;
    uid_t owner_;
    UniqueFd fd_;
};

}  // namespace mk::lnx
