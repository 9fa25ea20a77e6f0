/*
 * Checks the clock helpers against the kernel's own readings, against zone rules spelled out in
 * TZ, and against locale patterns with known translations. TZ and the C library's zone rules
 * belong to the whole process, so the zone tests run in a fixture that puts both back afterwards.
 * Setting a zone through the fixture makes its rules current at once, while a bare setenv leaves
 * the old rules in force until something reads them again; two tests rest on that difference.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "core/settings/ScratchFolder.h"

#include "platform/linux/clock/Clock.h"

namespace mk::lnx {
namespace {

// Sets TZ for one test and puts the old value back.
class ZoneFixture : public ::testing::Test {
protected:
    void useZone(const char* zone) {
        setenv("TZ", zone, 1);
        // Without this the conversions could go on using the rules read for an earlier zone.
        tzset();
    }
    void TearDown() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            // An unset TZ means the system's zone and an empty one does not, so absence is
            // restored as absence.
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Filled in when the fixture is built, before the test body can change TZ. It is a copy
    // because setenv may overwrite the text that getenv pointed at.
    std::optional<std::string> saved_ =
        std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

TEST(Clock, UptimeIsTheBootClockThatProcUptimeShows) {
    Clock clock;
    std::ifstream in("/proc/uptime");
    double seconds = 0;
    ASSERT_TRUE(in >> seconds);
    const double ms = static_cast<double>(clock.uptimeMilliseconds());
    // A second of room covers the coarse fraction in /proc/uptime and the time between the two
    // readings.
    EXPECT_NEAR(ms, seconds * 1000.0, 1000.0);
}

TEST(Clock, MillisecondsOfAReadingDropTheFraction) {
    // Nanoseconds are cut, not rounded: 999,999 ns is just short of one millisecond, and below, 12
    // s and 345,678,901 ns give 12,000 + 345.
    EXPECT_EQ(millisecondsOf({0, 999'999}), 0u);
    EXPECT_EQ(millisecondsOf({12, 345'678'901}), 12'345u);
    // Beyond 32 bits of milliseconds: about 50 days of uptime.
    EXPECT_EQ(millisecondsOf({4'400'000, 0}), 4'400'000'000u);
}

using LocalTime = ZoneFixture;

TEST_F(LocalTime, FollowsTheZoneInTz) {
    const std::int64_t instant = 1797388448123;  // 2026-12-16T02:34:08.123Z
    // POSIX zone strings count westward, so JST-9 is nine hours ahead of UTC.
    useZone("JST-9");
    EXPECT_EQ(decodeDateTime(localFromUnixMilliseconds(instant)),
              (DateTimeParts{2026, 12, 16, 11, 34, 8, 123}));
    EXPECT_EQ(isoWithOffset(localFromUnixMilliseconds(instant)), "2026-12-16T11:34:08+09:00");
    useZone("UTC0");
    EXPECT_EQ(isoWithOffset(localFromUnixMilliseconds(instant)), "2026-12-16T02:34:08+00:00");
    // Before 1970 and in a zone west of Greenwich with half hours.
    useZone("NST3:30");
    // -1500 ms is 23:59:58.5 UTC, and three and a half hours less is 20:29:58.5. Rounding toward
    // zero instead of down would show 59 seconds.
    EXPECT_EQ(isoWithOffset(localFromUnixMilliseconds(-1500)), "1969-12-31T20:29:58-03:30");
}

TEST_F(LocalTime, TheOffsetIsTheOneInForceAtThatTime) {
    // Summer time runs from the second Sunday of March to the first Sunday of November. With the
    // rules in the string, no zone database is needed.
    useZone("EST5EDT,M3.2.0,M11.1.0");
    EXPECT_EQ(isoWithOffset(encodeDateTime({2026, 1, 15, 12, 0, 0, 0})),
              "2026-01-15T12:00:00-05:00");
    EXPECT_EQ(isoWithOffset(encodeDateTime({2026, 7, 15, 12, 0, 0, 0})),
              "2026-07-15T12:00:00-04:00");
    const std::optional<std::int64_t> summer =
        unixSecondsFromLocal(encodeDateTime({2026, 7, 15, 12, 0, 0, 0}));
    ASSERT_TRUE(summer);
    // Noon at four hours behind UTC is 16:00:00Z; the winter offset would give 3600 more.
    EXPECT_EQ(*summer, 1784131200);
}

TEST_F(LocalTime, NowIsTheWallClockInTheZone) {
    useZone("JST-9");
    Clock clock;
    const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
    const DateTime now = clock.now();
    const std::optional<std::int64_t> back = unixSecondsFromLocal(now);
    ASSERT_TRUE(back);
    EXPECT_NEAR(static_cast<double>(*back), static_cast<double>(before), 2.0);
    EXPECT_EQ(clock.currentUtcOffsetMinutes(), 540);
}

// The C library reads the zone once; the clock looks for a change and reads it again, so a zone
// picked while the program runs shows at once.
TEST_F(LocalTime, NowFollowsAZoneChangedWhileRunning) {
    useZone("JST-9");
    Clock clock;
    clock.now();
    EXPECT_EQ(clock.currentUtcOffsetMinutes(), 540);
    setenv("TZ", "UTC0", 1);  // changed without telling the C library
    EXPECT_EQ(clock.currentUtcOffsetMinutes(), 540);
    Clock fresh;  // looks at once
    fresh.now();
    // The rules are shared by the process, so the look made by the second clock changes what the
    // first one reports.
    EXPECT_EQ(clock.currentUtcOffsetMinutes(), 0);
}

TEST_F(LocalTime, AZoneWatchSeesTzAndTheZoneFileChange) {
    mk::testing::ScratchFolder folder;
    folder.write("zone-a", "a");
    folder.write("zone-b", "b");
    const std::filesystem::path link = folder.dir() / "localtime";
    std::filesystem::create_symlink(folder.dir() / "zone-a", link);
    useZone("JST-9");
    ZoneWatch watch(link.string());
    EXPECT_TRUE(watch.refresh());  // the first look reads the zone
    EXPECT_FALSE(watch.refresh());

    // Another zone picked: the link is made anew, pointing elsewhere.
    std::filesystem::remove(link);
    std::filesystem::create_symlink(folder.dir() / "zone-b", link);
    EXPECT_TRUE(watch.refresh());
    EXPECT_FALSE(watch.refresh());

    setenv("TZ", "UTC0", 1);
    // Still nine o'clock: the conversion alone does not notice the new TZ, and it takes the
    // refresh below to bring midnight.
    EXPECT_EQ(localFromUnixMilliseconds(0), encodeDateTime({1970, 1, 1, 9, 0, 0, 0}));
    EXPECT_TRUE(watch.refresh());
    EXPECT_EQ(localFromUnixMilliseconds(0), encodeDateTime({1970, 1, 1, 0, 0, 0, 0}));
    EXPECT_FALSE(watch.refresh());
    // Removing TZ is a change too, since an absent value differs from the text seen last.
    unsetenv("TZ");
    EXPECT_TRUE(watch.refresh());
}

// CLOCK_BOOTTIME counts through sleep and CLOCK_MONOTONIC does not: their difference is the
// time spent suspended, which stands still while the system is awake.
TEST(Clock, TheSuspendedCountIsBootTimeLessMonotonic) {
    Clock clock;
    timespec boot{};
    timespec monotonic{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    clock_gettime(CLOCK_MONOTONIC, &monotonic);
    const std::optional<std::uint64_t> suspended = clock.suspendedMilliseconds();
    ASSERT_TRUE(suspended);
    const double expected =
        static_cast<double>(millisecondsOf(boot)) - static_cast<double>(millisecondsOf(monotonic));
    // The test and the clock take their readings at slightly different moments and each is cut to
    // whole milliseconds, hence the tolerance of 2.
    EXPECT_NEAR(static_cast<double>(*suspended), expected, 2.0);
    EXPECT_LE(*suspended, clock.uptimeMilliseconds());
}

TEST(LocaleFormats, PatternsOfCommonLocalesTranslate) {
    // The expected patterns write "/" and ":" as placeholders, with the locale's own characters
    // kept apart: de_DE gives dd/MM/yyyy with "." as the separator. Where a locale has no words
    // for morning and afternoon, the Japanese ones are expected.
    const struct {
        const char* name;
        const char* date;
        const char* time;
        const char* am;
        const char* pm;
        LocaleFormats expected;
    } cases[] = {
        {"ja_JP",
         "%Y年%m月%d日",
         "%H時%M分%S秒",
         "午前",
         "午後",
         {"/", ":", "yyyy年MM月dd日", "HH時mm分ss秒", "午前", "午後"}},
        {"en_US",
         "%m/%d/%Y",
         "%r",
         "AM",
         "PM",
         {"/", ":", "MM/dd/yyyy", "hh:mm:ss tt", "AM", "PM"}},
        {"de_DE", "%d.%m.%Y", "%T", "", "", {".", ":", "dd/MM/yyyy", "HH:mm:ss", "午前", "午後"}},
        {"C", "%m/%d/%y", "%H:%M:%S", "AM", "PM", {"/", ":", "MM/dd/yy", "HH:mm:ss", "AM", "PM"}},
        {"fi_FI",
         "%d.%m.%Y",
         "%H.%M.%S",
         "",
         "",
         {".", ".", "dd/MM/yyyy", "HH:mm:ss", "午前", "午後"}},
        {"modifiers",
         "%-d/%-m/%Ey",
         "%l:%M %p",
         "am",
         "pm",
         {"/", ":", "d/M/yy", "h:mm tt", "am", "pm"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<LocaleFormats> f =
            localeFormatsFromPatterns(c.date, c.time, c.am, c.pm);
        // Must stop the test here, because the lines below dereference the result.
        ASSERT_TRUE(f);
        EXPECT_EQ(f->shortDate, c.expected.shortDate);
        EXPECT_EQ(f->longTime, c.expected.longTime);
        EXPECT_EQ(f->dateSeparator, c.expected.dateSeparator);
        EXPECT_EQ(f->timeSeparator, c.expected.timeSeparator);
        EXPECT_EQ(f->amDesignator, c.expected.amDesignator);
        EXPECT_EQ(f->pmDesignator, c.expected.pmDesignator);
    }
}

TEST(LocaleFormats, PatternsTheNotationCannotSayAreRefused) {
    EXPECT_FALSE(localeFormatsFromPatterns("%a %b %e %Y", "%T", "", ""));  // day names
    EXPECT_FALSE(localeFormatsFromPatterns("%Y/%m/%d", "%Hh%M", "", ""));  // a literal letter
    EXPECT_FALSE(localeFormatsFromPatterns("", "%T", "", ""));
}

}  // namespace
}  // namespace mk::lnx
