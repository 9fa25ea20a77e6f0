#pragma once

namespace mk {

// Exit-Windows flags.
namespace ewx {
inline constexpr unsigned LogOff = 0;
inline constexpr unsigned Shutdown = 1;
inline constexpr unsigned Reboot = 2;
}  // namespace ewx

class IPowerService {
public:
    virtual ~IPowerService() = default;
    // Enables the shutdown privilege of this process; false when the adjustment was refused.
    virtual bool enableShutdownPrivilege() = 0;
    virtual bool exitWindows(unsigned flags, unsigned reason) = 0;
    // suspend: true for sleep, false for hibernation. False when the request was refused.
    virtual bool setSystemPowerState(bool suspend, bool force) = 0;
};

}  // namespace mk
