#pragma once
// The user's locale settings for date-time texts, as the platform reports them.

#include <string>

namespace mk {

struct LocaleFormats {
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    // Patterns in the platform's notation: yyyy, yy, MM, M, dd, d (date); HH, H, hh, h, mm, m,
    // ss, s, tt (time). Any other character stands for itself; '/' and ':' stand for the
    // separators above.
    std::string shortDate = "yyyy/MM/dd";
    std::string longTime = "H:mm:ss";
    std::string amDesignator = "午前";
    std::string pmDesignator = "午後";
};

// The Japanese locale's settings, the program's home.
inline LocaleFormats japaneseLocale() {
    return LocaleFormats{};
}

}  // namespace mk
