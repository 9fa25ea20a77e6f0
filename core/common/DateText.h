#pragma once
// Date-time texts in the user's locale.

#include <string>
#include <string_view>

#include "core/common/DateTime.h"
#include "core/common/LocaleFormats.h"

namespace mk {

// Formats with a pattern in the platform's notation (see LocaleFormats): yyyy, yy, MM, M, dd,
// d, HH, H, hh, h, mm, m, ss, s, tt; '/' and ':' stand for the locale's separators; text in
// single quotes and every other character stand for themselves.
std::string formatDateTime(DateTime value, std::string_view pattern, const LocaleFormats& locale);

// The display form "yyyy/mm/dd/ hh:nn:ss": the separator follows the day too.
inline constexpr std::string_view kDisplayPattern = "yyyy/MM/dd/ HH:mm:ss";

}  // namespace mk
