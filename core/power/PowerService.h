#pragma once

namespace mk {

enum class PowerAction { ShutDown, Reboot, LogOff, Sleep, Hibernate };

enum class PowerRequestResult {
    Requested,   // handed to the system; for the session-ending actions, whatever it did next
    Refused,     // the system would not take the request: nothing happens
    Pending,     // the system answers later (it may first ask for a password)
    Unanswered,  // the answer never came (the bus went away): not a refusal, nothing is said
};

class IPowerService {
public:
    virtual ~IPowerService() = default;
    // Asks the system for the action, gaining whatever right it needs first. For sleep and
    // hibernation a service that waits returns after the resume, or at once when refused. A
    // service that does not wait returns Pending and reports the answer (Requested, Refused
    // or Unanswered) later, as an event of its own.
    virtual PowerRequestResult request(PowerAction action) = 0;
};

}  // namespace mk
