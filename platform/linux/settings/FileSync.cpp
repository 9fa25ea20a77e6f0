#include "platform/linux/settings/FileSync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/common/UniqueFd.h"

namespace mk::lnx {

namespace {

// Only a failure of the disk itself loses the data; a file system that cannot sync at all
// (EINVAL, EROFS) keeps what it keeps, and the write goes on as it did before syncing.
bool syncedOrCannotSync(int fd) {
    if (::fsync(fd) == 0) {
        return true;
    }
    return errno != EIO && errno != ENOSPC && errno != EDQUOT;
}

}  // namespace

bool FileSync::syncFile(const std::string& path) {
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    return fd.get() >= 0 && syncedOrCannotSync(fd.get());
}

void FileSync::syncFolder(const std::string& path) {
    const UniqueFd fd(
        ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) {
        syncedOrCannotSync(fd.get());
    }
}

}  // namespace mk::lnx
