// The user's date and time settings, for the date-time texts of the display.

#include <windows.h>

#include "platform/win32/clock/ClockServices.h"
#include "platform/win32/common/Unicode.h"

namespace mk::win {

namespace {

// Replaces text by the user's setting when the system has one.
void readLocale(LCTYPE item, std::string& text) {
    wchar_t buffer[LOCALE_NAME_MAX_LENGTH * 4]{};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, buffer,
                        static_cast<int>(std::size(buffer))) > 0) {
        text = narrow(buffer);
    }
}

}  // namespace

LocaleFormats userLocaleFormats() {
    LocaleFormats formats = japaneseLocale();
    readLocale(LOCALE_SDATE, formats.dateSeparator);
    readLocale(LOCALE_STIME, formats.timeSeparator);
    readLocale(LOCALE_SSHORTDATE, formats.shortDate);
    readLocale(LOCALE_STIMEFORMAT, formats.longTime);
    readLocale(LOCALE_S1159, formats.amDesignator);
    readLocale(LOCALE_S2359, formats.pmDesignator);
    return formats;
}

}  // namespace mk::win
