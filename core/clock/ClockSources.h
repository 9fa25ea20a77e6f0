#pragma once
// The sources behind the run-time accounting. Each has a real implementation per platform and a
// fake for the tests.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/common/DateTime.h"

namespace mk {

// The wall clock and the system's uptime counter.
class IClock {
public:
    virtual ~IClock() = default;
    virtual DateTime now() = 0;  // local wall-clock time
    // Milliseconds since the system started, 64 bits wide (never wraps).
    virtual std::uint64_t uptimeMilliseconds() = 0;
    // The local time of an instant given as milliseconds since 1970-01-01 00:00:00 UTC, by the
    // machine's time-zone rules for that instant.
    virtual DateTime localFromUnixMilliseconds(std::int64_t unixMs) = 0;
    // The machine's current offset from UTC in minutes (east positive: +540 in Japan).
    virtual int currentUtcOffsetMinutes() = 0;
};

// "InstallDate" from the registry: seconds since 1970-01-01 UTC.
struct InstallDateRead {
    enum class Status { Found, KeyMissing, ValueMissing, Unreadable };
    Status status = Status::KeyMissing;
    std::int32_t seconds = 0;
};

class IInstallDateSource {
public:
    virtual ~IInstallDateSource() = default;
    // accessMask: 0x20119 for the 64-bit view from a WOW64 process, else 0x20019.
    virtual InstallDateRead read(std::uint32_t accessMask) = 0;
};

// A failure of a query, with the system's description of it.
struct SourceError {
    std::string message;
};

// One record of the System event log as the query delivers it; any field may be missing.
struct ResumeRecord {
    std::optional<std::int64_t> eventCode;
    std::optional<std::string> sourceName;
    std::optional<std::string> timeGenerated;  // CIM datetime text
};

class IResumeEventSource {
public:
    virtual ~IResumeEventSource() = default;
    // Runs the query (flags 0x30) and hands each record to visit, in the order delivered, until
    // visit returns false. Returns the error when a step of the query fails.
    virtual std::optional<SourceError> query(
        const std::string& wql, const std::function<bool(const ResumeRecord&)>& visit) = 0;
};

class ILogonSessionSource {
public:
    virtual ~ILogonSessionSource() = default;
    // Runs the query (flags 0x10) and hands each session's StartTime (CIM datetime text, empty
    // when the session has none) to visit, in the order delivered, until visit returns false.
    virtual std::optional<SourceError> query(
        const std::string& wql, const std::function<bool(const std::string&)>& visit) = 0;
};

}  // namespace mk
