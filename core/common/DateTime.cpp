/*
 * Converts between calendar fields and the day count with a fraction that serves as date-time.
 * Encoding and decoding both pass through whole milliseconds since 1899-12-30, so the calendar and
 * clock arithmetic is done in integers and the double is only the stored form.
 */
#include "core/common/DateTime.h"

#include <cmath>

namespace mk {

std::int64_t daysFromCivil(int year, int month, int day) {
    // Howard Hinnant's days_from_civil, shifted from 1970-01-01 to 1899-12-30.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    // Division truncates towards zero, so negative years are shifted to land in the era below.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Months count from March as 0, which puts the leap day at the end of the counted year;
    // January and February belong to the year before.
    const std::int64_t mp = (month + 9) % 12;
    // The days before a month: April is 1, and (153 + 2) / 5 = 31, the length of March.
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + kUnixEpochDays;
}

namespace {

DateTimeParts civilFromDays(std::int64_t days1899) {
    const std::int64_t z = days1899 - kUnixEpochDays + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    DateTimeParts p;
    p.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    p.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    p.year = static_cast<int>(yoe + era * 400 + (p.month <= 2 ? 1 : 0));
    return p;
}

// Rounds down where plain division rounds towards zero: -1 by 1000 gives -1, not 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

}  // namespace

DateTime encodeDateTime(const DateTimeParts& p) {
    const std::int64_t ms = daysFromCivil(p.year, p.month, p.day) * kMsPerDay +
                            ((p.hour * 60LL + p.minute) * 60LL + p.second) * 1000LL + p.millisecond;
    return fromMilliseconds(ms);
}

DateTimeParts decodeDateTime(DateTime value) {
    const std::int64_t ms = toMilliseconds(value);
    // Rounding down keeps the rest within 0 and one day less 1 ms even before 1899-12-30: -1 ms is
    // 23:59:59.999 on 1899-12-29.
    const std::int64_t days = floorDiv(ms, kMsPerDay);
    std::int64_t rest = ms - days * kMsPerDay;
    DateTimeParts p = civilFromDays(days);
    p.millisecond = static_cast<int>(rest % 1000);
    rest /= 1000;
    p.second = static_cast<int>(rest % 60);
    rest /= 60;
    p.minute = static_cast<int>(rest % 60);
    p.hour = static_cast<int>(rest / 60);
    return p;
}

std::int64_t toMilliseconds(DateTime value) {
    return std::llround(value * static_cast<double>(kMsPerDay));
}

DateTime fromMilliseconds(std::int64_t ms) {
    return static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

DateTime addMilliseconds(DateTime value, std::int64_t ms) {
    return fromMilliseconds(toMilliseconds(value) + ms);
}

}  // namespace mk
