/*
 * Converts CIM datetime texts to local date-times and builds the operand and text of the resume
 * query. A text is checked for length and layout, then digit by digit, then against the calendar;
 * only then is it turned into a UTC instant, which the zone passed in maps to local time.
 * Malformed input gives an empty result.
 */
#include "platform/win32/clock/WmiDate.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace mk::win {

namespace {

// The decimal value of text[pos, pos + n), or empty when a character is not a digit.
std::optional<int> digitsAt(std::string_view text, std::size_t pos, std::size_t n) {
    // Does not check the length: the caller guarantees that pos + n lies inside text. Six digits,
    // the most read here, fit an int.
    int value = 0;
    for (std::size_t i = pos; i < pos + n; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

bool isLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// m must be 1 to 12, as it indexes the table; the caller's condition tests the month first.
int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

}  // namespace

std::optional<DateTime> WmiDateToDateTime(std::string_view cim, ILocalZone& zone) {
    // 14 digits of date and time, '.', 1 to 6 digits of fraction, sign, 3 digits of offset.
    constexpr std::size_t kFixed = 14 + 1 + 1 + 3;
    if (cim.size() < kFixed + 1 || cim.size() > kFixed + 6 || cim[14] != '.') {
        return std::nullopt;
    }
    const std::size_t fractionDigits = cim.size() - kFixed;
    // For "20210422090503.250000+540" the size 25 leaves 6 fraction digits, so the sign is at 21
    // and the offset starts at 22.
    const std::size_t signPos = 15 + fractionDigits;
    const char sign = cim[signPos];
    const auto year = digitsAt(cim, 0, 4);
    const auto month = digitsAt(cim, 4, 2);
    const auto day = digitsAt(cim, 6, 2);
    const auto hour = digitsAt(cim, 8, 2);
    const auto minute = digitsAt(cim, 10, 2);
    const auto second = digitsAt(cim, 12, 2);
    const auto fraction = digitsAt(cim, 15, fractionDigits);
    const auto offset = digitsAt(cim, signPos + 1, 3);
    if (!year || !month || !day || !hour || !minute || !second || !fraction || !offset ||
        (sign != '+' && sign != '-')) {
        return std::nullopt;
    }
    if (*month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month) || *hour > 23 ||
        *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    // Scaled to exactly three digits: "5" becomes 500, "123999" is cut to 123.
    int milliseconds = *fraction;
    for (std::size_t i = fractionDigits; i < 3; ++i) {
        milliseconds *= 10;
    }
    for (std::size_t i = 3; i < fractionDigits; ++i) {
        milliseconds /= 10;
    }
    const std::int64_t wallMs = (daysFromCivil(*year, *month, *day) - kUnixEpochDays) * kMsPerDay +
                                ((*hour * 60LL + *minute) * 60LL + *second) * 1000LL + milliseconds;
    // The offset is subtracted to reach UTC: 09:05:03 with +540 is 00:05:03.
    const std::int64_t offsetMs = (sign == '-' ? -1LL : 1LL) * *offset * 60'000LL;
    return zone.localFromUnixMilliseconds(wallMs - offsetMs);
}

std::string wmiDateErrorText(std::string_view cim) {
    return "WMIの日時を変換できません: \"" + std::string(cim) + "\"";
}

std::string wmiQueryOperand(DateTime searchStart, int utcOffsetMinutes) {
    const DateTimeParts p = decodeDateTime(searchStart);
    char buffer[64];
    // The sign is printed apart from the magnitude so that the padding yields three digits: 60
    // gives +060, -300 gives -300.
    std::snprintf(buffer, sizeof buffer, "%d%02d%02d%02d%02d%02d.0%c%03d", p.year, p.month, p.day,
                  p.hour, p.minute, p.second, utcOffsetMinutes < 0 ? '-' : '+',
                  std::abs(utcOffsetMinutes));
    return buffer;
}

std::string resumeEventQuery(const std::string& operand) {
    return "select * from Win32_NTLogEvent Where Logfile='System' And TimeGenerated > '" + operand +
           "'";
}

}  // namespace mk::win
