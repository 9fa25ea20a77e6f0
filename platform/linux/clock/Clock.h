#pragma once
// The wall clock, the uptime counter and the user's date-time settings.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "core/clock/ClockSources.h"
#include "core/common/DateTime.h"
#include "core/common/LocaleFormats.h"

namespace mk::lnx {

class Clock : public IClock {
public:
    // Local wall-clock time by the zone in TZ (or the system's zone).
    DateTime now() override;
    // Milliseconds on CLOCK_BOOTTIME, which keeps counting while the system sleeps.
    std::uint64_t uptimeMilliseconds() override;
    DateTime localFromUnixMilliseconds(std::int64_t unixMs);
    int currentUtcOffsetMinutes();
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
