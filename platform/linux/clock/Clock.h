#pragma once
// The wall clock, the uptime counter and the user's date-time settings.

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "core/clock/ClockSources.h"
#include "core/common/DateTime.h"
#include "core/common/LocaleFormats.h"

namespace mk::lnx {

// Notices a change of the local zone while the program runs (the user picked another zone, or
// TZ was changed) and makes the C library read the zone rules again. The C library reads them
// once and keeps them otherwise.
class ZoneWatch {
public:
    explicit ZoneWatch(std::string zoneFile = "/etc/localtime");
    // Looks at TZ and at the zone file; reads the rules again on the first look and when either
    // changed since the last one. True when they were read. Allocates only then.
    bool refresh();

private:
    struct FileState {
        dev_t linkDevice = 0;  // the link itself: a new zone is a new link
        ino_t linkInode = 0;
        dev_t device = 0;  // what it points at: an edited file keeps its link
        ino_t inode = 0;
        timespec modified{};
        bool operator==(const FileState& o) const;
    };
    FileState look() const;

    std::string zoneFile_;
    bool looked_ = false;  // the first look reads the zone whatever it finds
    FileState file_;
    std::optional<std::string> tz_;
};

class Clock : public IClock {
public:
    // Local wall-clock time by the zone in TZ (or the system's zone), which is looked at once a
    // second for a change.
    DateTime now() override;
    // Milliseconds on CLOCK_BOOTTIME, which keeps counting while the system sleeps.
    std::uint64_t uptimeMilliseconds() override;
    // CLOCK_BOOTTIME less CLOCK_MONOTONIC: the one counts through sleep, the other does not.
    std::optional<std::uint64_t> suspendedMilliseconds() override;
    // How many times the zone was read again after the first look.
    std::uint64_t zoneChanges() override { return zoneChanges_; }
    DateTime localFromUnixMilliseconds(std::int64_t unixMs);
    int currentUtcOffsetMinutes();

private:
    ZoneWatch zone_;
    bool zoneRead_ = false;
    std::uint64_t zoneChanges_ = 0;
    std::optional<std::uint64_t> zoneLookedAtMs_;  // on CLOCK_MONOTONIC
};

// Whole milliseconds of a clock reading.
std::uint64_t millisecondsOf(const timespec& reading);

// The local time of an instant, by the zone rules for that instant.
DateTime localFromUnixMilliseconds(std::int64_t unixMs);

// The instant a local time stands for; empty when the local time does not exist.
std::optional<std::int64_t> unixSecondsFromLocal(DateTime local);

// A local time as ISO 8601 with the zone's offset at that time: 2026-12-16T11:41:12+09:00.
std::string isoWithOffset(DateTime local);

// The locale's patterns (strftime notation, as nl_langinfo gives them) in the program's
// notation; empty when a pattern uses something the program's notation cannot say.
std::optional<LocaleFormats> localeFormatsFromPatterns(const std::string& dateFormat,
                                                       const std::string& timeFormat,
                                                       const std::string& am,
                                                       const std::string& pm);

// The user's settings from the environment's locale; the Japanese defaults when they cannot be
// expressed.
LocaleFormats userLocaleFormats();

}  // namespace mk::lnx
