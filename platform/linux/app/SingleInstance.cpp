/*
 * Opens the lock file, checks what was opened, then tries the lock without waiting. The descriptor
 * is kept in the object only when all of this succeeds.
 */
#include "platform/linux/app/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace mk::lnx {

std::string defaultInstanceLockPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        return std::string(runtime) + "/mirokane.lock";
    }
    // /tmp is shared: the file is opened without following links and checked to be ours.
    return "/tmp/mirokane-" + std::to_string(getuid()) + ".lock";
}

SingleInstance::SingleInstance(std::string lockPath, uid_t owner)
    : path_(std::move(lockPath)), owner_(owner) {}

GuardWait SingleInstance::acquire() {
    // A second flock through a new descriptor would conflict with our own lock, so a held one is
    // answered here.
    if (fd_.valid()) {
        return GuardWait::Acquired;
    }
    // O_CLOEXEC matters for the lock: a program started from here would otherwise inherit the
    // descriptor and could keep the lock after this copy ended.
    UniqueFd fd(open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600));
    if (!fd.valid()) {
        return GuardWait::Failed;
    }
    // Asks the open descriptor, not the path, so the file examined is the very one locked below.
    struct stat st {};
    if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != owner_) {
        return GuardWait::Failed;
    }
    if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        return errno == EWOULDBLOCK ? GuardWait::TimedOut : GuardWait::Failed;
    }
    fd_ = std::move(fd);
    return GuardWait::Acquired;
}

}  // namespace mk::lnx
