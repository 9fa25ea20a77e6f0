#pragma once
// The Windows side of the run-time accounting's sources: the raw readings (registry, System
// event log and log-on sessions through WMI) and the rules that turn them into the answers the
// core asks for.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/clock/ClockSources.h"

namespace mk::win {

// Time-zone conversions of the machine.
class ILocalZone {
public:
    virtual ~ILocalZone() = default;
    // The local time of an instant given as milliseconds since 1970-01-01 00:00:00 UTC, by the
    // machine's time-zone rules for that instant.
    virtual DateTime localFromUnixMilliseconds(std::int64_t unixMs) = 0;
    // The machine's current offset from UTC in minutes (east positive: +540 in Japan).
    virtual int currentUtcOffsetMinutes() = 0;
};

// A failure of a query, with the system's description of it.
struct SourceError {
    std::string message;
    friend bool operator==(const SourceError&, const SourceError&) = default;
};

// "InstallDate" from the registry: seconds since 1970-01-01 UTC.
struct InstallDateRead {
    enum class Status { Found, KeyMissing, ValueMissing, Unreadable };
    Status status = Status::KeyMissing;
    std::int32_t seconds = 0;
};

class IInstallDateRegistry {
public:
    virtual ~IInstallDateRegistry() = default;
    virtual InstallDateRead read(std::uint32_t accessMask) = 0;
};

// One record of the System event log as the query delivers it; any field may be missing.
struct ResumeRecord {
    std::optional<std::int64_t> eventCode;
    std::optional<std::string> sourceName;
    std::optional<std::string> timeGenerated;  // CIM datetime text
    friend bool operator==(const ResumeRecord&, const ResumeRecord&) = default;
};

class IEventLogQuery {
public:
    virtual ~IEventLogQuery() = default;
    // Runs the query (flags 0x30) and hands each record to visit, in the order delivered, until
    // visit returns false. Returns the error when a step of the query fails. A delivery may end
    // after the first resume record (isResumeRecord), where the determination stops anyway.
    virtual std::optional<SourceError> query(
        const std::string& wql, const std::function<bool(const ResumeRecord&)>& visit) = 0;
};

class ILogonSessionQuery {
public:
    virtual ~ILogonSessionQuery() = default;
    // Runs the query (flags 0x10) and hands each session's StartTime (CIM datetime text, empty
    // when the session has none) to visit, in the order delivered, until visit returns false.
    // A delivery may end after the first session with a start time.
    virtual std::optional<SourceError> query(
        const std::string& wql, const std::function<bool(const std::string&)>& visit) = 0;
};

// The registry view to read "InstallDate" from: a 32-bit process on 64-bit Windows asks for the
// 64-bit view (KEY_READ | KEY_WOW64_64KEY), every other process for its own (KEY_READ).
std::uint32_t installDateAccessMask(bool wow64);
// The installation time in local time; 0 when the value could not be read.
DateTime installTimeFrom(const InstallDateRead& read, ILocalZone& zone);

// Whether this process runs under WOW64. Without IsWow64Process the version decides: 5.2
// (XP x64, Server 2003) and later count.
bool IsWow64(std::optional<bool> isWow64Process, bool versionAtLeast52);
// Windows before 6.0 has no records the work start can be found in.
WorkHistory workHistoryFor(bool versionAtLeast60);

// The record the system logs when it has returned from sleep or hibernation.
inline constexpr const char* kPowerTroubleshooter = "Microsoft-Windows-Power-Troubleshooter";
bool isResumeRecord(const ResumeRecord& record);

inline constexpr const char* kLogonSessionQuery = "select * from Win32_LogonSession";

class RegistryInstallDate : public IInstallDateSource {
public:
    RegistryInstallDate(IInstallDateRegistry& registry, ILocalZone& zone, bool wow64)
        : registry_(registry), zone_(zone), wow64_(wow64) {}
    InstallDate installDate() override;

private:
    IInstallDateRegistry& registry_;
    ILocalZone& zone_;
    bool wow64_;
};

// The newest resume record after the time asked, the first matching record the event log
// delivers. A time that cannot be converted is reported and counts as nothing found.
class EventLogResumes : public IResumeEventSource {
public:
    EventLogResumes(IEventLogQuery& log, ILocalZone& zone) : log_(log), zone_(zone) {}
    SourceAnswer lastResumeAfter(DateTime after) override;

private:
    IEventLogQuery& log_;
    ILocalZone& zone_;
};

// The first log-on session with a start time, in the order WMI delivers them.
class LogonSessionStarts : public ILogonSessionSource {
public:
    LogonSessionStarts(ILogonSessionQuery& sessions, ILocalZone& zone)
        : sessions_(sessions), zone_(zone) {}
    SourceAnswer logOnTime() override;

private:
    ILogonSessionQuery& sessions_;
    ILocalZone& zone_;
};

}  // namespace mk::win
