#include "platform/linux/app/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cstdlib>

namespace mk::lnx {

namespace {

// Keeps a name safe inside a file name.
std::string fileNamePart(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.';
        out += safe ? c : '_';
    }
    return out;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string defaultInstanceLockPath() {
    std::string session = environment("XDG_SESSION_ID");
    if (session.empty()) {
        session = "display" + environment("DISPLAY");
    }
    const std::string runtime = environment("XDG_RUNTIME_DIR");
    const std::string name = "mirokane-" + fileNamePart(session) + ".lock";
    if (!runtime.empty() && runtime[0] == '/') {
        return runtime + "/" + name;
    }
    return "/tmp/mirokane-" + std::to_string(getuid()) + "-" + name.substr(9);
}

SingleInstance::SingleInstance(std::string lockPath) : path_(std::move(lockPath)) {}

SingleInstance::Result SingleInstance::acquire() {
    if (fd_.valid()) {
        return Result::Held;
    }
    UniqueFd fd(open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.valid() || flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        return Result::Refused;
    }
    fd_ = std::move(fd);
    return Result::Held;
}

}  // namespace mk::lnx
