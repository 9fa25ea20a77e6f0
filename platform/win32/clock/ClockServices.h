#pragma once
// The wall clock, the uptime counter, the machine's facts and the work-start sources on Windows.

#include <memory>

#include "core/clock/ClockSources.h"
#include "core/common/LocaleFormats.h"
#include "platform/win32/clock/WorkStartSources.h"

namespace mk::win {

// The wall clock, the uptime counter and the machine's time zone.
class SystemClock : public IClock, public ILocalZone {};
std::unique_ptr<SystemClock> makeClock();
struct SystemFacts {
    bool wow64 = false;
    WorkHistory workHistory = WorkHistory::Kept;
};
SystemFacts systemFacts();
std::unique_ptr<IInstallDateRegistry> makeInstallDateRegistry();
std::unique_ptr<IEventLogQuery> makeEventLogQuery();
std::unique_ptr<ILogonSessionQuery> makeLogonSessionQuery();
// Loads WMI's libraries and connects to it once, so that a later query does not wait for them.
// For the query child only: the libraries stay loaded for good.
void loadWmi();
LocaleFormats userLocaleFormats();

}  // namespace mk::win
