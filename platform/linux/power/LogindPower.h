#pragma once
// Shutting down, restarting, sleeping and logging off, through logind and the desktop's
// session manager.

#include "core/power/PowerService.h"

namespace mk::lnx {

class LogindPower : public IPowerService {
public:
    // Asks for the action on the user's behalf (a password prompt may appear). Refused when
    // the system says it is not allowed or not supported, or when no one answers.
    PowerRequestResult request(PowerAction action) override;
};

}  // namespace mk::lnx
