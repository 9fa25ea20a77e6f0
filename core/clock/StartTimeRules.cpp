/*
 * Works out boot times from the uptime, compares them with the kept one and times the start-up
 * wait.
 */
#include "core/clock/StartTimeRules.h"

#include "core/common/WholeUnits.h"

namespace mk {

namespace {
constexpr std::int64_t kStartUpWaitMs = 60'000;
}  // namespace

DateTime bootTimeFromUptime(DateTime now, std::uint64_t uptimeMs) {
    // The integer division cuts before the subtraction: 12,345 ms of uptime goes back 12,000 ms.
    return addMilliseconds(now, -static_cast<std::int64_t>(uptimeMs / 1000 * 1000));
}

DateTime provisionalBootTime(DateTime now, std::uint64_t uptimeMs) {
    return addMilliseconds(now, -static_cast<std::int64_t>(uptimeMs));
}

bool isSameBoot(DateTime bootTime, DateTime keptBootTime) {
    return minutesBetween(bootTime, keptBootTime) < 2;
}

DateTime startUpWaitEnd(DateTime appStart) {
    return addMilliseconds(appStart, kStartUpWaitMs);
}

std::optional<std::int64_t> startUpMinutesLeft(DateTime appStart, DateTime now) {
    const DateTime waitEnd = startUpWaitEnd(appStart);
    if (toMilliseconds(now) >= toMilliseconds(waitEnd)) {
        return std::nullopt;
    }
    // With 59.999 s left there are 0 whole minutes, and the added 1 makes the hint say 1.
    return minutesBetween(waitEnd, now) + 1;
}

}  // namespace mk
