#pragma once
// The program's date-time value: days since 1899-12-30 in local wall-clock time, the fraction
// being the time of day. A value of 0 or less means "not known".

#include <cstdint>

namespace mk {

using DateTime = double;

struct DateTimeParts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    friend bool operator==(const DateTimeParts&, const DateTimeParts&) = default;
};

inline constexpr std::int64_t kMsPerDay = 86'400'000;

// Days from 1899-12-30 to the given civil date (proleptic Gregorian calendar).
std::int64_t daysFromCivil(int year, int month, int day);

DateTime encodeDateTime(const DateTimeParts& parts);
DateTimeParts decodeDateTime(DateTime value);

// The instant rounded to the nearest millisecond, counted from 1899-12-30 00:00:00.000.
std::int64_t toMilliseconds(DateTime value);
DateTime fromMilliseconds(std::int64_t ms);
DateTime addMilliseconds(DateTime value, std::int64_t ms);

// 1970-01-01 00:00:00 as a date-time, for converting Unix times.
inline constexpr std::int64_t kUnixEpochDays = 25569;

}  // namespace mk
