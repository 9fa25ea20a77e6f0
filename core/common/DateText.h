#pragma once
// Date-time texts in the user's locale.

#include <string>
#include <string_view>
#include <vector>

#include "core/common/DateTime.h"
#include "core/common/LocaleFormats.h"

namespace mk {

// One element of a pattern in the platform's notation (see LocaleFormats): yyyy, yy, MM, M, dd,
// d, HH, H, hh, h, mm, m, ss, s, tt; '/' and ':' stand for the locale's separators; text in
// single quotes and every other character stand for themselves. Writing and reading a text
// both walk these, so the two cannot disagree on what a pattern means.
struct PatternPart {
    enum class Kind {
        Year,
        Month,
        Day,
        Hour24,
        Hour12,
        Minute,
        Second,
        HalfOfDay,
        DateSeparator,
        TimeSeparator,
        Literal,
    };
    Kind kind;
    std::size_t letters = 1;  // how many times the letter (or separator) is repeated
    std::string_view text;    // Literal only: the text itself, without quotes
};

std::vector<PatternPart> patternParts(std::string_view pattern);

std::string formatDateTime(DateTime value, std::string_view pattern, const LocaleFormats& locale);

// The display form "yyyy/mm/dd/ hh:nn:ss": the separator follows the day too.
inline constexpr std::string_view kDisplayPattern = "yyyy/MM/dd/ HH:mm:ss";

}  // namespace mk
