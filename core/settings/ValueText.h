#pragma once
// The value texts of the settings file, as the INI layer writes and reads them. Pure functions:
// no I/O, no clock.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/DateTime.h"
#include "core/common/LocaleFormats.h"

namespace mk {

// A signed 32-bit integer: decimal with an optional sign, or hexadecimal after "0x". Anything
// else, or a number outside the signed 32-bit range, gives nothing.
std::optional<std::int32_t> parseIniInteger(std::string_view text);

std::string iniIntegerText(std::int32_t value);
// Booleans are written as "1" and "0" and read as integers, any non-zero value being true.
std::string iniBoolText(bool value);

// The locale's short date, then a space and its long time; the time is left out at exactly
// midnight. Milliseconds are not written.
std::string iniDateTimeText(DateTime value, const LocaleFormats& locale);

// Reads a text written by iniDateTimeText under the same locale or, failing that, under one of
// the common locales (ISO 8601, year/month/day, month/day/year, day/month/year, with ':' times
// and optional seconds). Where the text reads in more than one way, the reading nearest now
// and not after it counts. Two-digit years fall in the hundred years starting 50 years before
// now's year.
std::optional<DateTime> parseIniDateTime(std::string_view text, const LocaleFormats& locale,
                                         DateTime now);

}  // namespace mk
