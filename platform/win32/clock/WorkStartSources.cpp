/*
 * Turns raw system readings into the values the work-start determination uses. Small functions
 * settle single choices, and the two readers pass a visitor to a query and stop at the first entry
 * that counts. Their result is a time, or 0 with an error text when there is one.
 */
#include "platform/win32/clock/WorkStartSources.h"

#include "platform/win32/clock/WmiDate.h"

namespace mk::win {

std::uint32_t installDateAccessMask(bool wow64) {
    return wow64 ? 0x20119u : 0x20019u;
}

DateTime installTimeFrom(const InstallDateRead& read, ILocalZone& zone) {
    if (read.status != InstallDateRead::Status::Found) {
        return 0;
    }
    // Widened before multiplying: 1,600,000,000 seconds times 1000 does not fit into 32 bits.
    return zone.localFromUnixMilliseconds(static_cast<std::int64_t>(read.seconds) * 1000);
}

// A known answer wins even when it is false; the version decides only when there is none.
bool IsWow64(std::optional<bool> isWow64Process, bool versionAtLeast52) {
    return isWow64Process.has_value() ? *isWow64Process : versionAtLeast52;
}

WorkHistory workHistoryFor(bool versionAtLeast60) {
    return versionAtLeast60 ? WorkHistory::Kept : WorkHistory::Missing;
}

// An absent code or source compares unequal, so only the time needs its own test; callers may then
// dereference it.
bool isResumeRecord(const ResumeRecord& r) {
    return r.eventCode == 1 && r.sourceName == kPowerTroubleshooter && r.timeGenerated.has_value();
}

InstallDate RegistryInstallDate::installDate() {
    return {installTimeFrom(registry_.read(installDateAccessMask(wow64_)), zone_), "registry"};
}

SourceAnswer EventLogResumes::lastResumeAfter(DateTime after) {
    const std::string query =
        resumeEventQuery(wmiQueryOperand(after, zone_.currentUtcOffsetMinutes()));
    std::optional<DateTime> resumed;
    std::optional<std::string> failure;
    const std::optional<SourceError> error = log_.query(query, [&](const ResumeRecord& record) {
        if (!isResumeRecord(record)) {
            return true;
        }
        // The first resume record decides, even if its time does not convert.
        resumed = WmiDateToDateTime(*record.timeGenerated, zone_);
        if (!resumed) {
            failure = wmiDateErrorText(*record.timeGenerated);
        }
        return false;
    });
    // A time that failed to convert takes precedence over the query's own error.
    if (error && !failure) {
        failure = error->message;
    }
    if (failure || !resumed) {
        return {.time = 0, .error = failure};
    }
    return {.time = *resumed, .error = std::nullopt};
}

SourceAnswer LogonSessionStarts::logOnTime() {
    std::optional<DateTime> loggedOn;
    std::optional<std::string> failure;
    const std::optional<SourceError> error =
        sessions_.query(kLogonSessionQuery, [&](const std::string& startTime) {
            // Sessions without a start time are passed over.
            if (startTime.empty()) {
                return true;
            }
            loggedOn = WmiDateToDateTime(startTime, zone_);
            if (!loggedOn) {
                failure = wmiDateErrorText(startTime);
            }
            return false;
        });
    if (error && !failure) {
        failure = error->message;
    }
    if (failure || !loggedOn) {
        return {.time = 0, .error = failure};
    }
    return {.time = *loggedOn, .error = std::nullopt};
}

}  // namespace mk::win
