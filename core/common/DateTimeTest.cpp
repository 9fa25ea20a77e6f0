/*
 * Checks the date-time arithmetic, the whole-unit differences, the flag array and the pattern
 * formatting with fixed values. Nothing here reads a clock or the user's settings, and the
 * expected numbers are written out rather than computed by the functions under test.
 */
#include <gtest/gtest.h>

#include "core/common/DateTime.h"
#include "core/common/FlagArray.h"
#include "core/common/WholeUnits.h"

namespace mk {
namespace {

TEST(DateTime, EncodesKnownDays) {
    EXPECT_EQ(encodeDateTime({1899, 12, 30, 0, 0, 0, 0}), 0.0);
    EXPECT_EQ(encodeDateTime({1970, 1, 1, 0, 0, 0, 0}), 25569.0);
    EXPECT_EQ(encodeDateTime({2021, 4, 22, 12, 0, 0, 0}), 44308.5);
    // 1900-01-01 is day 2, and 31 days of January and 28 of February lead to 61. Counting a leap
    // day would give 62.
    EXPECT_EQ(encodeDateTime({1900, 3, 1, 0, 0, 0, 0}), 61.0);  // no 1900-02-29
}

TEST(DateTime, DecodeRoundTripsToTheMillisecond) {
    // Includes the last millisecond of a leap day and a time 1 ms past a whole second, where a
    // rounding error would change several fields at once.
    for (const DateTimeParts p :
         {DateTimeParts{2021, 4, 22, 9, 5, 3, 250}, DateTimeParts{2000, 2, 29, 23, 59, 59, 999},
          DateTimeParts{2038, 1, 19, 3, 14, 7, 0}, DateTimeParts{1901, 12, 14, 5, 45, 52, 1}}) {
        EXPECT_EQ(decodeDateTime(encodeDateTime(p)), p);
    }
}

// The two instants are offsets in milliseconds from a common base day; the remaining numbers are
// the expected differences in each unit.
struct UnitCase {
    const char* name;
    std::int64_t aMs;
    std::int64_t bMs;
    std::int64_t ms, seconds, minutes, hours;
    std::int32_t days;
};

TEST(WholeUnits, TruncatesTheAbsoluteDifference) {
    // A present-day base gives the doubles the magnitude they have in use, so their precision is
    // tested as well.
    const std::int64_t base = 44308LL * kMsPerDay;
    const UnitCase cases[] = {
        {"equal", 0, 0, 0, 0, 0, 0, 0},
        {"just under a second", 0, 999, 999, 0, 0, 0, 0},
        {"one second", 0, 1000, 1000, 1, 0, 0, 0},
        {"order does not matter", 1000, 0, 1000, 1, 0, 0, 0},
        {"1 min 59.999 s", 0, 119'999, 119'999, 119, 1, 0, 0},
        {"2 min", 0, 120'000, 120'000, 120, 2, 0, 0},
        {"one day less 1 ms", 0, kMsPerDay - 1, kMsPerDay - 1, 86'399, 1439, 23, 0},
        {"one day", 0, kMsPerDay, kMsPerDay, 86'400, 1440, 24, 1},
        {"25 h 0 min 3 s", 0, 90'003'000, 90'003'000, 90'003, 1500, 25, 1},
    };
    for (const UnitCase& c : cases) {
        // Names the failing row, as the expectations are shared by all of them.
        SCOPED_TRACE(c.name);
        const DateTime a = fromMilliseconds(base + c.aMs);
        const DateTime b = fromMilliseconds(base + c.bMs);
        EXPECT_EQ(millisecondsBetween(a, b), c.ms);
        EXPECT_EQ(secondsBetween(a, b), c.seconds);
        EXPECT_EQ(minutesBetween(a, b), c.minutes);
        EXPECT_EQ(hoursBetween(a, b), c.hours);
        EXPECT_EQ(daysBetween(a, b), c.days);
    }
}

// The raw difference is 999.2 ms, which would be 0 whole seconds. Rounding each instant first
// gives 1000 - 0, a full second.
TEST(WholeUnits, RoundsEachInstantToTheNearestMillisecond) {
    const double msDay = static_cast<double>(kMsPerDay);
    const DateTime a = 44308.0 + 999.6 / msDay;  // rounds to 1000 ms
    const DateTime b = 44308.0 + 0.4 / msDay;    // rounds to 0 ms
    EXPECT_EQ(millisecondsBetween(a, b), 1000);
    EXPECT_EQ(secondsBetween(a, b), 1);
}

TEST(WholeUnits, HundredsOfYearsStayExact) {
    const DateTime a = encodeDateTime({1901, 12, 14, 5, 45, 52, 0});
    const DateTime b = encodeDateTime({2038, 1, 19, 12, 14, 7, 0});
    // This is 2^32 - 1 seconds, beyond a signed 32-bit count, and a thousand times that in the
    // milliseconds it is derived from.
    EXPECT_EQ(secondsBetween(a, b), 4'294'967'295LL);
}

TEST(FlagArray, GrowsOnlyAndClearsAsAWhole) {
    FlagArray flags;
    flags.growTo(3);
    EXPECT_EQ(flags.size(), 3u);
    flags.set(1);
    flags.growTo(2);
    EXPECT_EQ(flags.size(), 3u);
    EXPECT_TRUE(flags.get(1));
    EXPECT_FALSE(flags.get(0));
    // Reading past the end gives false instead of failing.
    EXPECT_FALSE(flags.get(10));
    flags.clear();
    EXPECT_EQ(flags.size(), 0u);
}

}  // namespace
}  // namespace mk

#include "core/common/DateText.h"

namespace mk {
namespace {

TEST(DateText, FormatsWithTheLocaleSeparators) {
    const DateTime t = encodeDateTime({2021, 4, 22, 9, 5, 3, 0});
    EXPECT_EQ(formatDateTime(t, kDisplayPattern, japaneseLocale()), "2021/04/22/ 09:05:03");
    LocaleFormats german;
    german.dateSeparator = ".";
    german.timeSeparator = ":";
    EXPECT_EQ(formatDateTime(t, kDisplayPattern, german), "2021.04.22. 09:05:03");
    // Only the separators were replaced, so the half of the day still uses the default Japanese
    // text. Single letters drop the leading zeros.
    EXPECT_EQ(formatDateTime(t, "d/M/yy h:m:s tt", german), "22.4.21 9:5:3 午前");
    EXPECT_EQ(formatDateTime(t, "yyyy'年'M'月'd'日'", german), "2021年4月22日");
}

}  // namespace
}  // namespace mk
