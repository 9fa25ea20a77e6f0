#include "core/clock/StartTimeRules.h"

#include "core/common/WholeUnits.h"

namespace mk {

DateTime bootTimeFromUptime(DateTime now, std::uint64_t uptimeMs) {
    return addMilliseconds(now, -static_cast<std::int64_t>(uptimeMs / 1000 * 1000));
}

DateTime provisionalBootTime(DateTime now, std::uint64_t uptimeMs) {
    return addMilliseconds(now, -static_cast<std::int64_t>(uptimeMs));
}

std::uint32_t installDateAccessMask(bool wow64) {
    return wow64 ? 0x20119u : 0x20019u;
}

DateTime installTimeFrom(const InstallDateRead& read, IClock& clock) {
    if (read.status != InstallDateRead::Status::Found) {
        return 0;
    }
    return clock.localFromUnixMilliseconds(static_cast<std::int64_t>(read.seconds) * 1000);
}

bool isResumeRecord(const ResumeRecord& r) {
    return r.eventCode == 1 && r.sourceName == kPowerTroubleshooter && r.timeGenerated.has_value();
}

bool isSameBoot(DateTime bootTime, DateTime keptBootTime) {
    return minutesBetween(bootTime, keptBootTime) < 2;
}

}  // namespace mk
