#pragma once
// Shutting down, restarting, sleeping and logging off, through logind and the desktop's
// session manager.

namespace mk::lnx {

enum class PowerAction { ShutDown, Reboot, LogOff, Sleep, Hibernate };
enum class PowerRequestResult { Requested, Refused };

class PowerService {
public:
    // Asks for the action on the user's behalf (a password prompt may appear). Refused when
    // the system says it is not allowed or not supported, or when no one answers.
    PowerRequestResult request(PowerAction action);
};

}  // namespace mk::lnx
