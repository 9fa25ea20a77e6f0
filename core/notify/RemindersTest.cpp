#include <gtest/gtest.h>

#include "core/app/MainForm.h"
#include "core/notify/NoticeRules.h"
#include "core/testing/FakePlatform.h"

namespace mk {
namespace {

using testing::FakePlatform;

constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kHour = 60 * kMinute;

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
        {6, 3, 0, 2},
        {2, 3, 0, std::nullopt},
        {6, 2, 5, std::nullopt},
        {12, 2, 5, 6},
        {7, 1, 1, 7},
        {4, 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dueNoticeSlot(c.count, c.interval, c.length), c.slot)
            << c.count << " every " << c.interval << " after " << c.length;
    }
}

// A created window whose exact boot and work-start times are known; notices show as boxes.
struct Notices {
    FakePlatform fp;
    std::unique_ptr<MainForm> form = fp.createForm();
    DateTime start = encodeDateTime({2021, 4, 22, 8, 0, 0, 0});

    Notices() {
        form->SystemStartTime = start;
        form->SleepEndTime = start;
    }
    void setInterval(int n) { form->MenuMsgHour[static_cast<std::size_t>(n)]->click(); }
    // One check at the given time after the start; the texts it showed.
    std::vector<std::string> checkAt(std::int64_t ms) {
        const std::size_t before = fp.dialogs.boxes.size();
        form->CheckNotifications(addMilliseconds(start, ms));
        std::vector<std::string> shown;
        for (std::size_t i = before; i < fp.dialogs.boxes.size(); ++i) {
            shown.push_back(fp.dialogs.boxes[i].text);
        }
        return shown;
    }
};

using Texts = std::vector<std::string>;

TEST(DailyNotice, ProgramStartedAfterTwoDaysGivesOnlyTheCurrentDay) {
    Notices n;
    n.form->MenuShowRunedMsg->click();
    EXPECT_EQ(n.checkAt(50 * kHour), Texts{"PC起動から2日経ちました。"});
    EXPECT_EQ(n.checkAt(71 * kHour), Texts{});
    EXPECT_EQ(n.checkAt(72 * kHour), Texts{"PC起動から3日経ちました。"});
    EXPECT_EQ(n.checkAt(72 * kHour + 500), Texts{});
    EXPECT_EQ(n.form->IsShowRunedMsg.size(), 3u);
}

TEST(HourlyNotice, FollowsTheIntervalAndItsChanges) {
    const struct {
        const char* name;
        int interval;
        struct Step {
            std::int64_t at;
            int newInterval;  // 0: unchanged, set before the check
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
        {"1 to 2 after the 5-hour notice",
         1,
         {{5 * kHour, 0, {"PC作業開始から5時間経ちました。"}},
          {6 * kHour, 2, {}},
          {8 * kHour, 0, {}},
          {10 * kHour, 0, {}},
          {12 * kHour, 0, {"PC作業開始から12時間経ちました。"}}}},
        {"5 to 1 at 7 hours",
         5,
         {{5 * kHour, 0, {"PC作業開始から5時間経ちました。"}},
          {7 * kHour, 1, {"PC作業開始から7時間経ちました。"}},
          {7 * kHour + 500, 0, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Notices n;
        n.form->MenuShowHourMsg->click();
        n.setInterval(c.interval);
        for (const auto& step : c.steps) {
            if (step.newInterval != 0) {
                n.setInterval(step.newInterval);
            }
            EXPECT_EQ(n.checkAt(step.at), step.shown) << "at " << step.at / kMinute << " min";
        }
    }
}

TEST(HourlyNotice, ResumeStartsTheCountAgainFromTheNewWorkStart) {
    Notices n;
    n.form->MenuShowHourMsg->click();
    n.form->MenuShowRunedMsg->click();
    n.setInterval(2);
    EXPECT_EQ(n.checkAt(4 * kHour), Texts{"PC作業開始から4時間経ちました。"});
    // A resume at 30 hours moves the work start and empties the hourly flags.
    n.form->SleepEndTime = addMilliseconds(n.start, 30 * kHour);
    n.form->IsShowHourMsg.clear();
    EXPECT_EQ(n.checkAt(31 * kHour), Texts{"PC起動から1日経ちました。"});
    EXPECT_EQ(n.checkAt(32 * kHour), Texts{"PC作業開始から2時間経ちました。"});
}

TEST(Notices, DayAndHourOnOneTickGiveTheDailyNoticeFirst) {
    Notices n;
    n.form->MenuShowHourMsg->click();
    n.form->MenuShowRunedMsg->click();
    EXPECT_EQ(n.checkAt(24 * kHour),
              (Texts{"PC起動から1日経ちました。", "PC作業開始から24時間経ちました。"}));
}

TEST(Notices, ATickInsideTheNoticeBoxDoesNotRepeatIt) {
    Notices n;
    n.form->MenuShowHourMsg->click();
    n.form->MenuShowRunedMsg->click();
    // The daily box stays open while the ticks go on and the hourly notice falls due.
    int nested = 0;
    n.fp.dialogs.whileModal = [&] {
        if (++nested <= 3) {
            n.form->CheckNotifications(addMilliseconds(n.start, 24 * kHour + nested * 500));
        }
    };
    EXPECT_EQ(n.checkAt(24 * kHour),
              (Texts{"PC起動から1日経ちました。", "PC作業開始から24時間経ちました。"}));
}

TEST(Notices, NeitherSwitchNorStyleGivesNothingAndNoRepeat) {
    Notices n;
    EXPECT_EQ(n.checkAt(48 * kHour), Texts{});
    EXPECT_EQ(n.form->IsShowRunedMsg.size(), 0u);

    n.form->MenuShowRunedMsg->click();
    n.form->MenuMsgBox->click();  // no style left
    EXPECT_EQ(n.checkAt(48 * kHour), Texts{});
    EXPECT_EQ(n.form->IsShowRunedMsg.size(), 2u);
    n.form->MenuMsgBox->click();
    EXPECT_EQ(n.checkAt(48 * kHour + 500), Texts{});
}

}  // namespace
}  // namespace mk
