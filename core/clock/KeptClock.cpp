/*
 * Drops kept clock values that no longer mean anything, setting them to zero.
 */
#include "core/clock/KeptClock.h"

#include <cstdlib>

namespace mk {

// Calendar years are compared, not elapsed days: 2020-01-01 and 2021-12-31 pass, 2020-12-31 and
// 2022-01-01 do not.
bool withinAdjacentYears(DateTime value, DateTime now) {
    return std::abs(decodeDateTime(value).year - decodeDateTime(now).year) < 2;
}

KeptClock keptAsRead(KeptClock read, DateTime now) {
    if (read.systemStartTime == 0) {
        read.totalSleepingSeconds = 0;
    }
    if (!withinAdjacentYears(read.sleepEndTime, now)) {
        read.sleepEndTime = 0;
    }
    return read;
}

}  // namespace mk
