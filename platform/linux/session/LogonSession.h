#pragma once
// When the user's session began, from logind on the system bus.

#include "core/clock/ClockSources.h"

namespace mk::lnx {

class LogonSessionSource : public ILogonSessionSource {
public:
    // The session's Timestamp as local time. Without a system bus or logind the time is 0
    // and there is no error: such a system simply has no answer.
    SourceAnswer logOnTime() override;
};

}  // namespace mk::lnx
