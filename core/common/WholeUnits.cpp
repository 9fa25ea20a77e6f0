/*
 * Every unit is divided from the same rounded millisecond difference, so the units agree with each
 * other: 119,999 ms is 119 seconds and 1 minute, never 2.
 */
#include "core/common/WholeUnits.h"

namespace mk {

std::int64_t millisecondsBetween(DateTime a, DateTime b) {
    const std::int64_t d = toMilliseconds(a) - toMilliseconds(b);
    return d < 0 ? -d : d;
}

std::int32_t daysBetween(DateTime a, DateTime b) {
    return static_cast<std::int32_t>(millisecondsBetween(a, b) / kMsPerDay);
}

std::int64_t hoursBetween(DateTime a, DateTime b) {
    return millisecondsBetween(a, b) / 3'600'000;
}

std::int64_t minutesBetween(DateTime a, DateTime b) {
    return millisecondsBetween(a, b) / 60'000;
}

std::int64_t secondsBetween(DateTime a, DateTime b) {
    return millisecondsBetween(a, b) / 1'000;
}

}  // namespace mk
