/*
 * Checks the due rule on bare numbers first, then the reminders built on it, along a time line
 * measured in milliseconds from a fixed boot. Check holds one set of reminders and options, so
 * successive calls to its at method show how earlier notices affect later ones. The last tests
 * compare the predicted instant with what a take really gives there, and check the limits of the
 * interval.
 */
#include "core/notify/Reminders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/notify/NoticeRules.h"

namespace mk {
namespace {

constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kHour = 60 * kMinute;

using Texts = std::vector<std::string>;

// The length stands for the highest count already closed. With length 5, count 5 is refused and 6
// is given; with interval 3, count 5 is refused as no multiple. Interval 0 gives nothing instead
// of dividing by zero.
TEST(DueNoticeSlot, GivesOnlyCountsBeyondTheFlagsOnTheInterval) {
    const struct {
        std::int64_t count;
        std::int64_t interval;
        std::size_t length;
        std::optional<std::size_t> slot;
    } cases[] = {
        {0, 1, 0, std::nullopt},
        {1, 1, 0, 1},
        {5, 1, 0, 5},
        {5, 1, 5, std::nullopt},
        {6, 1, 5, 6},
        {5, 3, 0, std::nullopt},
        {6, 3, 0, 6},
        {2, 3, 0, std::nullopt},
        {6, 2, 6, std::nullopt},  // given under another interval
        {6, 2, 5, 6},             // the interval was 1 up to hour 5
        {12, 2, 5, 12},
        {7, 1, 1, 7},
        {4, 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dueNoticeSlot(c.count, c.interval, c.length), c.slot)
            << c.count << " every " << c.interval << " after " << c.length;
    }
}

// Reminders over a boot and a work start at the same known time. Each check takes the daily
// notice, then the hourly one, as the main window does.
struct Check {
    Reminders reminders;
    ReminderOptions options;
    DateTime boot = encodeDateTime({2021, 4, 22, 8, 0, 0, 0});
    // Copies boot, so it must stay declared after it. A test may move it later to act out a
    // resume.
    DateTime workStart = boot;

    // Returns the texts in the order taken, daily before hourly. The takes mark what they give, so
    // a second call at the same time returns an empty list.
    Texts at(std::int64_t msAfterBoot) {
        const DateTime now = addMilliseconds(boot, msAfterBoot);
        Texts shown;
        if (const auto daily = reminders.takeDaily(options, boot, now)) {
            shown.push_back(daily->text);
        }
        if (const auto hourly = reminders.takeHourly(options, workStart, now)) {
            shown.push_back(hourly->text);
        }
        return shown;
    }
};

// 50 hours is two whole days, so day 2 is given and day 1 is passed over for good. 71 hours is
// still day 2, already marked; 72 hours is the first instant of day 3.
TEST(DailyReminder, AProgramStartedAfterTwoDaysGivesOnlyTheCurrentDayAndEachDayOnce) {
    Check c;
    c.options.daily = true;
    EXPECT_EQ(c.at(50 * kHour), Texts{"PC起動から2日経ちました。"});
    EXPECT_EQ(c.at(50 * kHour + 500), Texts{});
    EXPECT_EQ(c.at(71 * kHour), Texts{});
    // Taken directly because at keeps only the text, and the kind and count matter here too.
    const auto third =
        c.reminders.takeDaily(c.options, c.boot, addMilliseconds(c.boot, 72 * kHour));
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(third->kind, NoticeKind::Daily);
    EXPECT_EQ(third->count, 3);  // what the voice says
    EXPECT_EQ(third->text, "PC起動から3日経ちました。");
    EXPECT_EQ(c.at(72 * kHour + 500), Texts{});
    // The array reaches to the highest day given, so its length is 3 although only days 2 and 3
    // were notified.
    EXPECT_EQ(c.reminders.dailyGiven().size(), 3u);
}

// The same instant is tried twice. Had the first, switched-off check marked anything, the second
// would not give both notices.
TEST(Reminders, SwitchedOffGiveNothingAndMarkNothing) {
    Check c;
    EXPECT_EQ(c.at(48 * kHour), Texts{});
    EXPECT_EQ(c.reminders.dailyGiven().size(), 0u);
    EXPECT_EQ(c.reminders.hourlyGiven().size(), 0u);
    c.options.daily = true;
    c.options.hourly = true;
    EXPECT_EQ(c.at(48 * kHour),
              (Texts{"PC起動から2日経ちました。", "PC作業開始から48時間経ちました。"}));
}

// The steps of a case share one Check, so marks carry over from step to step. In "1 to 2 after the
// 5-hour notice" the array is five long; under interval 2, hour 6 is beyond it and even, hour 7 is
// odd, and hour 8 is due again.
TEST(HourlyReminder, FollowsTheIntervalAndItsChanges) {
    const struct {
        const char* name;
        int interval;
        struct Step {
            std::int64_t at;
            int newInterval;  // 0: unchanged; set before the check
            Texts shown;
        };
        std::vector<Step> steps;
    } cases[] = {
        {"interval 1, started at 5 h 10 min",
         1,
         {{5 * kHour + 10 * kMinute, 0, {"PC作業開始から5時間経ちました。"}},
          {5 * kHour + 59 * kMinute, 0, {}},
          {6 * kHour, 0, {"PC作業開始から6時間経ちました。"}}}},
        {"interval 3, started at 5 h",
         3,
         {{5 * kHour, 0, {}},
          {6 * kHour - 1, 0, {}},
          {6 * kHour, 0, {"PC作業開始から6時間経ちました。"}}}},
        {"fewer hours than the interval", 2, {{0, 0, {}}, {kHour, 0, {}}, {2 * kHour - 1, 0, {}}}},
        // A changed interval neither skips the next notices nor repeats a given one.
        {"1 to 2 after the 5-hour notice",
         1,
         {{5 * kHour, 0, {"PC作業開始から5時間経ちました。"}},
          {6 * kHour, 2, {"PC作業開始から6時間経ちました。"}},
          {7 * kHour, 0, {}},
          {8 * kHour, 0, {"PC作業開始から8時間経ちました。"}}}},
        {"2 to 1 after the 4-hour notice",
         2,
         {{4 * kHour, 0, {"PC作業開始から4時間経ちました。"}},
          {4 * kHour + kMinute, 1, {}},
          {5 * kHour, 0, {"PC作業開始から5時間経ちました。"}}}},
        {"5 to 1 at 7 hours",
         5,
         {{5 * kHour, 0, {"PC作業開始から5時間経ちました。"}},
          {7 * kHour, 1, {"PC作業開始から7時間経ちました。"}},
          {7 * kHour + 500, 0, {}}}},
        {"an interval outside 1 to 5 counts as one hour",
         0,
         {{kHour, 0, {"PC作業開始から1時間経ちました。"}},
          {2 * kHour, 6, {"PC作業開始から2時間経ちました。"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Check check;
        check.options.hourly = true;
        check.options.interval = c.interval;
        for (const auto& step : c.steps) {
            // Zero means unchanged here, so a step cannot switch to interval 0; that value is
            // tried as a starting interval instead.
            if (step.newInterval != 0) {
                check.options.interval = step.newInterval;
            }
            EXPECT_EQ(check.at(step.at), step.shown) << "at " << step.at / kMinute << " min";
        }
    }
}

// The 4-hour notice leaves the hourly array four long, which would hold back hour 2 of the new
// work period if rearming did not clear it. The daily array must survive the rearming.
TEST(HourlyReminder, RearmingCountsAgainFromTheNewWorkStartAndKeepsTheDays) {
    Check c;
    c.options.hourly = true;
    c.options.daily = true;
    c.options.interval = 2;
    EXPECT_EQ(c.at(4 * kHour), Texts{"PC作業開始から4時間経ちました。"});
    // A resume at 30 hours moves the work start.
    c.workStart = addMilliseconds(c.boot, 30 * kHour);
    c.reminders.rearmHourly();
    EXPECT_EQ(c.reminders.hourlyGiven().size(), 0u);
    // Thirty-one hours after boot is day 1 but only one hour after the new work start, which
    // interval 2 does not notify.
    EXPECT_EQ(c.at(31 * kHour), Texts{"PC起動から1日経ちました。"});
    EXPECT_EQ(c.at(32 * kHour), Texts{"PC作業開始から2時間経ちました。"});
    // Rearmed without moving the work start, the same hour 2 is given a second time, while day 1
    // stays given.
    c.reminders.rearmHourly();
    EXPECT_EQ(c.at(32 * kHour + 500), Texts{"PC作業開始から2時間経ちました。"});
    EXPECT_EQ(c.reminders.dailyGiven().size(), 1u);

    // Unlike rearming, a reset forgets the days as well.
    c.reminders.reset();
    EXPECT_EQ(c.reminders.dailyGiven().size(), 0u);
    EXPECT_EQ(c.reminders.hourlyGiven().size(), 0u);
}

// A sleeping program wakes at the instant the reminders name: the take must give nothing a
// millisecond before it and the notice at it, whatever was given before and under any interval.
TEST(NextNotice, IsTheFirstInstantTheTakeGivesIt) {
    const struct {
        const char* name;
        int interval;
        std::int64_t givenAtMs;  // a take before, marking what was given; -1 for none
        std::int64_t nowMs;
        std::int64_t expectedMs;
    } cases[] = {
        {"fresh, first hour", 1, -1, 10 * kMinute, kHour},
        {"fresh, every three hours", 3, -1, 10 * kMinute, 3 * kHour},
        {"hour two given", 1, 2 * kHour + 5, 2 * kHour + 9 * kMinute, 3 * kHour},
        {"given under 1, now 2", 2, 3 * kHour, 3 * kHour + kMinute, 4 * kHour},
        {"within a due hour", 2, -1, 4 * kHour + 30 * kMinute, 4 * kHour},
        {"within an hour off the interval", 2, -1, 5 * kHour + 30 * kMinute, 6 * kHour},
    };
    // Each case marks its past under interval 1, switches to its own interval, asks for the next
    // instant, then tries the take around it. For "given under 1, now 2", hours 1 to 3 are marked,
    // so the next even hour beyond them is 4.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Check k;
        k.options.hourly = true;
        k.options.interval = 1;
        if (c.givenAtMs >= 0) {
            const DateTime given = addMilliseconds(k.workStart, c.givenAtMs);
            // Every hour up to the one given, as a program running through them would.
            for (std::int64_t h = 1; h * kHour <= c.givenAtMs; ++h) {
                k.reminders.takeHourly(k.options, k.workStart,
                                       addMilliseconds(k.workStart, h * kHour));
            }
            // The loop has already marked this whole hour, so at 2 hours and 5 ms the take finds
            // hour 2 given and adds nothing.
            k.reminders.takeHourly(k.options, k.workStart, given);
        }
        k.options.interval = c.interval;
        const DateTime now = addMilliseconds(k.workStart, c.nowMs);
        const auto next = k.reminders.nextHourlyAt(k.options, k.workStart, now);
        ASSERT_TRUE(next);
        // The instant may lie before now: at 4 h 30 min with interval 2 and nothing given, hour 4
        // is still due and its start is returned.
        EXPECT_EQ(toMilliseconds(*next) - toMilliseconds(k.workStart), c.expectedMs);
        if (c.expectedMs > c.nowMs) {
            // A copy, so that this early take cannot mark anything in the reminders used for the
            // final one.
            Reminders probe = k.reminders;
            EXPECT_FALSE(probe.takeHourly(k.options, k.workStart, addMilliseconds(*next, -1)));
        }
        // An instant already past is taken at now, as a program would that finds the notice due on
        // asking.
        EXPECT_TRUE(k.reminders.takeHourly(k.options, k.workStart, std::max(*next, now)));
    }

    Check d;
    d.options.daily = true;
    // Marks day 2 one minute after it begins. Asked again at 50 hours, the next free day is 3,
    // which starts at 72 hours.
    d.reminders.takeDaily(d.options, d.boot, addMilliseconds(d.boot, 2 * 24 * kHour + kMinute));
    const auto day =
        d.reminders.nextDailyAt(d.options, d.boot, addMilliseconds(d.boot, 50 * kHour));
    ASSERT_TRUE(day);
    EXPECT_EQ(toMilliseconds(*day) - toMilliseconds(d.boot), 3 * 24 * kHour);
    EXPECT_FALSE(d.reminders.nextHourlyAt(d.options, d.workStart, *day));  // the hourly one is off
}

// Both ends of the range are kept. Zero, a negative number, 6 and a value too wide for 32 bits all
// come back as 1.
TEST(ValidInterval, KeepsOnlyTheMenusFive) {
    const struct {
        std::int64_t hours;
        int kept;
    } cases[] = {{1, 1}, {5, 5}, {0, 1}, {6, 1}, {-3, 1}, {4'294'967'297, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(validInterval(c.hours), c.kept) << c.hours;
    }
}

}  // namespace
}  // namespace mk
