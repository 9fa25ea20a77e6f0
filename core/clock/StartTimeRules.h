#pragma once
// The decisions of the start-time determination, apart from the sources that feed them.

#include <cstdint>

#include "core/clock/ClockSources.h"
#include "core/common/DateTime.h"

namespace mk {

// The boot time from the uptime counter, cut to whole seconds: the counter's milliseconds are
// dropped, so the result is up to 999 ms later than now - uptime.
DateTime bootTimeFromUptime(DateTime now, std::uint64_t uptimeMs);
// The provisional boot time of the first tick, exact to the millisecond.
DateTime provisionalBootTime(DateTime now, std::uint64_t uptimeMs);

// The registry view to read "InstallDate" from: a 32-bit process on 64-bit Windows asks for the
// 64-bit view (KEY_READ | KEY_WOW64_64KEY), every other process for its own (KEY_READ).
std::uint32_t installDateAccessMask(bool wow64);
// The installation time in local time; 0 when the value could not be read.
DateTime installTimeFrom(const InstallDateRead& read, IClock& clock);

// The record the system logs when it has returned from sleep or hibernation.
inline constexpr const char* kPowerTroubleshooter = "Microsoft-Windows-Power-Troubleshooter";
bool isResumeRecord(const ResumeRecord& record);

// The kept sleep total belongs to this boot when the two boot times are less than two whole
// minutes apart.
bool isSameBoot(DateTime bootTime, DateTime keptBootTime);

}  // namespace mk
