#pragma once
// The decisions of the start-time determination, apart from the sources that feed them.

#include <cstdint>
#include <optional>

#include "core/common/DateTime.h"

namespace mk {

// The boot time from the uptime counter, cut to whole seconds: the counter's milliseconds are
// dropped, so the result is up to 999 ms later than now - uptime.
DateTime bootTimeFromUptime(DateTime now, std::uint64_t uptimeMs);
// The provisional boot time of the first tick, exact to the millisecond.
DateTime provisionalBootTime(DateTime now, std::uint64_t uptimeMs);

// The kept sleep total belongs to this boot when the two boot times are less than two whole
// minutes apart.
bool isSameBoot(DateTime bootTime, DateTime keptBootTime);

// A launch by the start-up entry leaves the system one minute to settle before the records
// are asked. The whole minutes left to wait, counted up (1 while under a minute remains);
// empty once the wait is over.
std::optional<std::int64_t> startUpMinutesLeft(DateTime appStart, DateTime now);
// The instant the wait ends and the records are asked.
DateTime startUpWaitEnd(DateTime appStart);

}  // namespace mk
