#pragma once
// The sources behind the run-time accounting, in the core's terms. Each has a real
// implementation per platform and a fake for the tests.

#include <cstdint>
#include <optional>
#include <string>

#include "core/common/DateTime.h"

namespace mk {

// The wall clock and the system's uptime counter.
class IClock {
public:
    virtual ~IClock() = default;
    virtual DateTime now() = 0;  // local wall-clock time
    // Milliseconds since the system started, counting through sleep; 64 bits (never wraps).
    virtual std::uint64_t uptimeMilliseconds() = 0;
    // Milliseconds the system has spent suspended since it started, where it keeps that count.
    // A sleep is measured by it, since the wall clock may be set or change its zone meanwhile;
    // empty where there is no such count, and sleeps are then measured on the wall clock.
    virtual std::optional<std::uint64_t> suspendedMilliseconds() = 0;
    // Changes each time the clock notices that the local time zone changed, where it can tell;
    // the local times of past instants are then to be read again in the new zone.
    virtual std::uint64_t zoneChanges() { return 0; }
};

// What a source found. A time of 0 means nothing was found; error holds a failure the user is
// told about (once), and then the time is 0.
struct SourceAnswer {
    DateTime time = 0;
    std::optional<std::string> error;
};

struct InstallDate {
    DateTime time = 0;   // local; 0 when unknown
    std::string source;  // where it came from, for a first check by the user
};

class IInstallDateSource {
public:
    virtual ~IInstallDateSource() = default;
    virtual InstallDate installDate() = 0;
};

class IResumeEventSource {
public:
    virtual ~IResumeEventSource() = default;
    // The most recent return from sleep or hibernation later than `after` (local time).
    virtual SourceAnswer lastResumeAfter(DateTime after) = 0;
};

class ILogonSessionSource {
public:
    virtual ~ILogonSessionSource() = default;
    // When the user's log-on session began (local time).
    virtual SourceAnswer logOnTime() = 0;
};

// Whether the system keeps the records that tell when work started (resumes and log-ons).
// Without them the work start is only an upper bound, shown with "最大".
enum class WorkHistory { Kept, Missing };

// The system whose installation the information panel dates; its lines name it.
enum class InstalledSystem { Windows, Linux };

}  // namespace mk
