#pragma once

namespace mk {

enum class PowerAction { ShutDown, Reboot, LogOff, Sleep, Hibernate };

enum class PowerRequestResult {
    Requested,  // handed to the system; for the session-ending actions, whatever it did next
    Refused,    // the system would not take the request: nothing happens
};

class IPowerService {
public:
    virtual ~IPowerService() = default;
    // Asks the system for the action, gaining whatever right it needs first. For sleep and
    // hibernation it returns after the resume, or at once when refused.
    virtual PowerRequestResult request(PowerAction action) = 0;
};

}  // namespace mk
