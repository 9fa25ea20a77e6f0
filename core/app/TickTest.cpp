#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/MainForm.h"
#include "core/common/DateText.h"
#include "core/common/WholeUnits.h"
#include "core/app/testing/FakePlatform.h"

namespace mk {
namespace {

using testing::FakeFile;
using testing::FakePlatform;
using Texts = std::vector<std::string>;

constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kMinute = 60 * kSecond;
constexpr std::int64_t kHour = 60 * kMinute;

// The next creation is a launch by our own start-up shortcut.
void launchAtStartUp(FakePlatform& p) {
    p.shortcuts.files = {FakeFile{"C:\\Users\\user\\Startup\\Mirokane.lnk",
                                  LinkInfo{p.folders.exe, "C:\\Apps\\Mirokane\\", "/S"}}};
    p.folders.args = {"/S"};
}

Texts boxTexts(const FakePlatform& p) {
    Texts shown;
    for (const auto& box : p.dialogs.boxes) {
        shown.push_back(box.text);
    }
    return shown;
}

// The fake clock reads 2021-04-22 09:05:03; the boot is set by the uptime given.
class TickTest : public ::testing::Test {
protected:
    void create() { form = fp.createForm(); }
    void tick() { form->Timer1.tick(); }
    void advance(std::int64_t ms) { fp.clock.advanceMs(ms); }
    void turnOnReminders(bool daily, bool hourly) {
        if (daily) {
            form->MenuShowRunedMsgClick();
        }
        if (hourly) {
            form->MenuShowHourMsgClick();
        }
    }
    bool determined() const { return fp.installDate.reads > 0; }
    // The texts of the boxes shown since the last call.
    Texts newBoxes() {
        Texts shown;
        for (; seenBoxes_ < fp.dialogs.boxes.size(); ++seenBoxes_) {
            shown.push_back(fp.dialogs.boxes[seenBoxes_].text);
        }
        return shown;
    }
    std::string headline() const { return form->controls.Label1->caption(); }

    FakePlatform fp;
    std::unique_ptr<MainForm> form;

private:
    std::size_t seenBoxes_ = 0;
};

// --- The tick driver -------------------------------------------------------------------------

TEST_F(TickTest, TheFirstTickShowsTheProvisionalBootAndDeterminesAtOnce) {
    fp.clock.uptimeMs = 12'345;
    create();
    const DateTime now = fp.clock.current;
    tick();
    // Shown from the provisional boot, exact to the millisecond, before the determination.
    EXPECT_EQ(headline(), "PC起動から　　　0日0時間0分12秒経過");
    EXPECT_TRUE(determined());
    EXPECT_EQ(form->clock().SystemStartTime, addMilliseconds(now, -12'000));
    EXPECT_EQ(form->clock().TempSystemStartTime, 0.0);
    for (const Control* c : {static_cast<const Control*>(form->controls.GroupBoxPower.get()),
                             static_cast<const Control*>(form->controls.BtnStartUp.get()),
                             static_cast<const Control*>(form->controls.BtnMinimize.get()),
                             static_cast<const Control*>(form->controls.BtnClose.get()),
                             static_cast<const Control*>(form->controls.BtnExpand.get())}) {
        EXPECT_TRUE(c->enabled()) << c->name();
    }
    EXPECT_EQ(form->TrayIcon1.popupMenu(), &form->PopupMenu1);
    EXPECT_EQ(form->TrayIcon1.hint(), "Mirokane?");
    EXPECT_EQ(fp.taskbar.hideButtonCalls, 2);  // by the determination and by the tick
    EXPECT_EQ(fp.host.processMessagesCalls, 0);
    EXPECT_TRUE(fp.dialogs.messages.empty());

    advance(500);
    tick();
    EXPECT_EQ(form->TrayIcon1.hint(),
              "Mirokane?\r\n 0日0時間0分12秒経過\r\nPC作業開始から\r\n 0時間0分12秒経過");
    EXPECT_EQ(fp.host.processMessagesCalls, 0);  // a tick runs no message pass
    EXPECT_EQ(fp.taskbar.hideButtonCalls, 2);    // not on every tick
    EXPECT_EQ(fp.installDate.reads, 1);          // never determined twice
}

TEST_F(TickTest, AStartUpLaunchWaitsOneMinuteCountingDownInTheTrayHint) {
    launchAtStartUp(fp);
    create();
    ASSERT_EQ(form->startMode(), StartMode::StartUp);
    const std::string createdHint = form->TrayIcon1.hint();
    EXPECT_EQ(createdHint, "起動中...3分後から操作できます。");
    tick();
    EXPECT_FALSE(determined());
    EXPECT_TRUE(form->controls.BtnMinimize->enabled());
    EXPECT_FALSE(form->controls.BtnClose->enabled());
    EXPECT_EQ(form->TrayIcon1.hint(), createdHint);
    EXPECT_GT(form->clock().TempSystemStartTime, 0.0);

    advance(500);
    tick();
    EXPECT_EQ(form->TrayIcon1.hint(), "起動中...1分後から操作できます。");
    EXPECT_EQ(headline(), "PC起動から　　　0日1時間0分0秒経過");

    advance(59'499);  // 59.999 s after the start
    tick();
    EXPECT_FALSE(determined());
    EXPECT_EQ(form->TrayIcon1.hint(), "起動中...1分後から操作できます。");
    EXPECT_EQ(fp.host.processMessagesCalls, 0);
    EXPECT_EQ(fp.taskbar.hideButtonCalls, 0);

    advance(1);  // 60 s: the determination, then the full display in the same tick
    tick();
    EXPECT_TRUE(determined());
    EXPECT_TRUE(fp.resumeEvents.asked.empty());
    EXPECT_EQ(fp.logonSessions.asked, 0);
    EXPECT_EQ(form->clock().TempSystemStartTime, 0.0);
    EXPECT_TRUE(form->controls.BtnClose->enabled());
    EXPECT_EQ(form->TrayIcon1.hint().rfind("Mirokane?\r\n ", 0), 0u);
    EXPECT_EQ(fp.host.processMessagesCalls, 0);  // a tick runs no message pass
    EXPECT_EQ(fp.taskbar.hideButtonCalls, 1);    // by the determination

    advance(500);
    tick();
    EXPECT_EQ(fp.installDate.reads, 1);
}

// The stored hint stands until the second tick; then the minutes left are counted down.
TEST(StartUpHint, TheStoredHintStandsUntilTheSecondTick) {
    const struct {
        const char* name;
        int ticks;
        const char* hint;
    } cases[] = {
        {"created", 0, "起動中...3分後から操作できます。"},
        {"first tick", 1, "起動中...3分後から操作できます。"},
        {"second tick", 2, "起動中...1分後から操作できます。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform p;
        launchAtStartUp(p);
        auto f = p.createForm();
        for (int i = 0; i < c.ticks; ++i) {
            p.clock.advanceMs(500);
            f->Timer1.tick();
        }
        EXPECT_EQ(f->TrayIcon1.hint(), c.hint);
    }
}

TEST_F(TickTest, AFailingSourceIsToldOnceAndTheProgramRunsInFullMode) {
    fp.resumeEvents.answer.error = "WMI が見つかりません";
    create();
    tick();
    EXPECT_EQ(fp.dialogs.messages, Texts{"WMI が見つかりません"});
    EXPECT_TRUE(form->controls.BtnClose->enabled());
    advance(500);
    tick();
    EXPECT_EQ(fp.host.processMessagesCalls, 0);  // a tick runs no message pass
    EXPECT_EQ(form->TrayIcon1.hint().rfind("Mirokane?\r\n ", 0), 0u);
    EXPECT_EQ(fp.dialogs.messages.size(), 1u);
}

// --- Reminders on the tick -------------------------------------------------------------------

TEST_F(TickTest, RemindersWaitForTheDeterminedBoot) {
    fp.clock.uptimeMs = 25 * kHour;
    launchAtStartUp(fp);
    create();
    turnOnReminders(true, false);
    tick();
    for (int i = 0; i < 119; ++i) {  // up to 59.5 s after the start
        advance(500);
        tick();
    }
    EXPECT_EQ(newBoxes(), Texts{});
    advance(500);
    tick();
    EXPECT_EQ(newBoxes(), Texts{"PC起動から1日経ちました。"});
    advance(500);
    tick();
    EXPECT_EQ(newBoxes(), Texts{});
}

// The daily box brings the window back centred; each notice also goes to the tray balloon.
TEST_F(TickTest, ADayAndAnHourOnOneTickGiveTheDailyNoticeFirst) {
    fp.clock.uptimeMs = 24 * kHour;
    fp.host.screen = {1025, 768};
    fp.host.outer = {470, 341};
    create();
    turnOnReminders(true, true);
    form->MenuBalloonHintClick();
    Texts balloons;
    form->TrayIcon1.setObserver([&](TrayIcon& icon, TrayIcon::Event e) {
        if (e == TrayIcon::Event::Balloon) {
            balloons.push_back(icon.balloonTitle + "|" + icon.balloonHint);
        }
    });
    tick();
    form->Window.setWindowState(WindowState::Minimized);
    form->Window.setPosition(5, 6);
    advance(500);
    tick();
    EXPECT_EQ(newBoxes(), (Texts{"PC起動から1日経ちました。", "PC作業開始から24時間経ちました。"}));
    EXPECT_EQ(balloons, (Texts{"Velkanis?|PC起動から1日経ちました。",
                               "Mirokane?|PC作業開始から24時間経ちました。"}));
    EXPECT_EQ(form->Window.windowState(), WindowState::Normal);
    EXPECT_EQ(form->Window.left(), 277);
    EXPECT_EQ(form->Window.top(), 213);
    EXPECT_EQ(fp.host.showCalls, 1);
    EXPECT_EQ(fp.host.setForegroundCalls, 1);
}

// The notice box runs nested ticks (its modal loop dispatches the timer).
TEST_F(TickTest, ANestedTickDoesNotRepeatANotice) {
    {
        FakePlatform p;
        p.clock.uptimeMs = 24 * kHour;
        auto f = p.createForm();
        f->MenuShowRunedMsgClick();
        f->MenuShowHourMsgClick();
        f->Timer1.tick();
        int nested = 0;
        auto nestedTick = [&] {
            if (++nested <= 3) {
                p.clock.advanceMs(500);
                f->Timer1.tick();
            }
        };
        p.dialogs.whileModal = nestedTick;
        p.clock.advanceMs(500);
        f->Timer1.tick();
        EXPECT_EQ(boxTexts(p),
                  (Texts{"PC起動から1日経ちました。", "PC作業開始から24時間経ちました。"}));
    }
}

// A tick goes one way: the models change, the window shows them (the backend's presenter, with
// no message pass in which a power event or another tick could run), and only then may a
// notice hold the window up.
TEST_F(TickTest, TheWindowShowsTheTicksTextsBeforeANoticeHoldsItUp) {
    create();
    turnOnReminders(false, true);
    tick();
    const std::string before = headline();
    std::vector<std::string> seen;
    fp.host.onPresent = [&] {
        seen.push_back(std::to_string(fp.dialogs.boxes.size()) + " " + headline());
    };
    fp.dialogs.whileModal = [&] { seen.push_back("box"); };
    advance(500);
    tick();
    EXPECT_EQ(seen, (Texts{"0 " + headline(), "box"}));
    EXPECT_NE(headline(), before);
    EXPECT_EQ(newBoxes(), Texts{"PC作業開始から1時間経ちました。"});
    EXPECT_EQ(fp.host.processMessagesCalls, 0);
}

// The interval is changed from the tray menu while the notice's box is open, so that the same
// count falls due under the new interval: the tick nested in the box puts no second box for it
// on top.
TEST_F(TickTest, ANoticeDueAgainWhileItsBoxIsOpenIsNotShownTwice) {
    fp.clock.uptimeMs = 4 * kHour;
    create();
    turnOnReminders(false, true);
    form->MenuMsgHourClick(*form->menu.MenuMsgHour[2]);
    tick();
    int boxes = 0;
    fp.dialogs.whileModal = [&] {
        if (++boxes == 1) {
            form->MenuMsgHourClick(*form->menu.MenuMsgHour[1]);
            advance(500);
            tick();
        }
    };
    advance(500);
    tick();
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(newBoxes(), Texts{"PC作業開始から4時間経ちました。"});
}

// The determination's failure is told in a box, inside the first tick; the ticks nested in it
// keep the display moving and never determine again.
TEST_F(TickTest, ATickNestedInTheDeterminationsFailureBoxDoesNotDetermineAgain) {
    fp.resumeEvents.answer.error = "WMI が見つかりません";
    create();
    std::vector<std::string> headlines;
    int boxes = 0;
    fp.dialogs.whileModal = [&] {
        if (++boxes > 1) {
            return;
        }
        for (int i = 0; i < 3; ++i) {
            advance(1000);
            tick();
            headlines.push_back(headline());
        }
    };
    tick();
    EXPECT_EQ(fp.dialogs.messages, Texts{"WMI が見つかりません"});
    EXPECT_EQ(fp.installDate.reads, 1);
    EXPECT_EQ(fp.resumeEvents.asked.size(), 1u);
    ASSERT_EQ(headlines.size(), 3u);
    EXPECT_NE(headlines[0], headlines[2]);
    EXPECT_TRUE(form->controls.BtnClose->enabled());
    EXPECT_EQ(form->TrayIcon1.popupMenu(), &form->PopupMenu1);
}

// --- Power events ----------------------------------------------------------------------------

TEST_F(TickTest, ASuspendStopsTheTicksAndAResumeCountsTheHoursAgain) {
    create();
    turnOnReminders(false, true);
    tick();
    advance(500);
    tick();
    EXPECT_EQ(newBoxes(), Texts{"PC作業開始から1時間経ちました。"});

    advance(10 * kMinute);
    form->WMPowerBroadcast(PowerEvent::Suspend);
    EXPECT_FALSE(form->Timer1.enabled());
    const int passes = fp.host.processMessagesCalls;
    tick();
    EXPECT_EQ(fp.host.processMessagesCalls, passes);

    advance(20 * kMinute);
    form->WMPowerBroadcast(PowerEvent::Resume);
    EXPECT_TRUE(form->Timer1.enabled());
    EXPECT_EQ(form->clock().SleepStartTime, 0.0);  // counted once, then forgotten
    EXPECT_EQ(form->clock().SleepEndTime, fp.clock.current);
    EXPECT_EQ(form->clock().TotalSleepingSeconds, 20 * 60);
    EXPECT_EQ(form->reminders().hourlyGiven().size(), 0u);

    advance(kHour - 500);
    tick();
    EXPECT_EQ(newBoxes(), Texts{});
    advance(500);
    tick();
    EXPECT_EQ(newBoxes(), Texts{"PC作業開始から1時間経ちました。"});
}

TEST_F(TickTest, OtherPowerEventsChangeNothing) {
    create();
    tick();
    form->WMPowerBroadcast(PowerEvent::Suspend);
    advance(kMinute);
    form->WMPowerBroadcast(PowerEvent::Resume);
    const ClockValues before = form->clock();
    for (bool timerOn : {false, true}) {
        form->Timer1.setEnabled(timerOn);
        form->WMPowerBroadcast(PowerEvent::Other);
        EXPECT_EQ(form->Timer1.enabled(), timerOn);
    }
    EXPECT_EQ(form->clock().SleepStartTime, before.SleepStartTime);
    EXPECT_EQ(form->clock().SleepEndTime, before.SleepEndTime);
    EXPECT_EQ(form->clock().TotalSleepingSeconds, before.TotalSleepingSeconds);
}

// Each resume writes the clock keys as a close does, so a power cut after it loses nothing.
// During a start-up launch's wait the boot is not known yet: the last run's values stay.
TEST_F(TickTest, AResumeWritesTheClockOnceTheBootIsKnown) {
    const struct {
        const char* name;
        bool startUp;
        const char* boot;
        const char* total;
        const char* workStart;
    } cases[] = {
        {"determined", false, "2021/04/22 8:05:03", "1277", "2021/04/22 9:25:03"},
        {"start-up wait", true, "2021/04/22 8:05:00", "77", "2021/04/22 8:30:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform p;
        if (c.startUp) {
            launchAtStartUp(p);
        }
        p.ini().set("SystemStartTime", "Value", "2021/04/22 8:05:00");  // the same boot
        p.ini().set("TotalSleepingSeconds", "Value", "77");
        p.ini().set("SleepEndTime", "Value", "2021/04/22 8:30:00");
        auto f = p.createForm();
        f->Timer1.tick();
        f->WMPowerBroadcast(PowerEvent::Suspend);
        p.clock.advanceMs(20 * kMinute);
        f->WMPowerBroadcast(PowerEvent::Resume);
        EXPECT_EQ(p.ini().readString("SystemStartTime", "Value"), c.boot);
        EXPECT_EQ(p.ini().readString("TotalSleepingSeconds", "Value"), c.total);
        EXPECT_EQ(p.ini().readString("SleepEndTime", "Value"), c.workStart);
    }
}

// --- Clock changes, sleeps and waits ---------------------------------------------------------

// The user sets the wall clock while the uptime counter runs on: the PC has still been
// running for as long as the counter says, and no reminder falls due from the change alone.
// Disabled: the account fixes the boot once, in wall-clock terms, and every span after it is
// taken from the wall clock, so the running time jumps (or counts down) with the change.
TEST_F(TickTest, SettingTheClockChangesNeitherTheRunningTimeNorTheReminders) {
    const struct {
        const char* name;
        std::int64_t clockMovedMs;
    } cases[] = {
        {"three days forward", 3 * kMsPerDay},
        {"two hours back", -2 * kHour},
        {"two days back", -2 * kMsPerDay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform p;
        p.clock.uptimeMs = 30 * kMinute;  // booted at 08:35:03
        auto f = p.createForm();
        f->BtnExpandClick();  // the panel's texts are checked too
        f->MenuShowRunedMsgClick();
        f->MenuShowHourMsgClick();
        f->Timer1.tick();
        p.clock.advanceMs(500);
        f->Timer1.tick();

        p.clock.current = addMilliseconds(p.clock.current, c.clockMovedMs);
        p.clock.advanceMs(500);
        f->Timer1.tick();

        EXPECT_EQ(p.installDate.reads, 1);
        EXPECT_EQ(f->controls.Label1->caption(),
                  "PC起動から　　　0日0時間30分1秒経過\r\nPC作業開始から　0時間30分1秒経過");
        EXPECT_EQ(f->controls.LblWorkTime->caption(), "実稼働時間: 最大0日0時間30分1秒");
        EXPECT_EQ(f->controls.LblSystemStartTime->caption(),
                  "PC起動時刻: " +
                      formatDateTime(addMilliseconds(p.clock.current,
                                                     -static_cast<std::int64_t>(p.clock.uptimeMs)),
                                     kDisplayPattern, p.locale));
        EXPECT_TRUE(p.dialogs.boxes.empty());

        // Time runs on from there as usual.
        p.clock.advanceMs(30 * kMinute);
        f->Timer1.tick();
        EXPECT_EQ(f->controls.Label1->caption(),
                  "PC起動から　　　0日1時間0分1秒経過\r\nPC作業開始から　1時間0分1秒経過");
        EXPECT_EQ(boxTexts(p), Texts{"PC作業開始から1時間経ちました。"});
    }
}

// A start-up launch determines a minute after its start. When the PC slept during that
// minute, work started at the resume, not at the program's start.
TEST_F(TickTest, AResumeDuringTheStartUpWaitIsTheWorkStart) {
    const struct {
        const char* name;
        std::int64_t sleepsAtMs;  // after the program's start
        std::int64_t sleepMs;
    } cases[] = {
        {"woke within the minute", 10 * kSecond, 20 * kSecond},
        {"woke after the minute", 10 * kSecond, 20 * kMinute},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform p;
        launchAtStartUp(p);
        const DateTime appStart = p.clock.current;
        auto f = p.createForm();
        f->MenuShowHourMsgClick();
        f->Timer1.tick();
        p.clock.advanceMs(c.sleepsAtMs);
        f->WMPowerBroadcast(PowerEvent::Suspend);
        p.clock.advanceMs(c.sleepMs);
        f->WMPowerBroadcast(PowerEvent::Resume);
        const DateTime resumed = p.clock.current;
        // Ticks until the minute is over and a little beyond.
        while (p.installDate.reads == 0) {
            p.clock.advanceMs(500);
            f->Timer1.tick();
        }

        EXPECT_EQ(f->clock().SleepEndTime, resumed);
        EXPECT_EQ(f->clock().LastLogOnTime, appStart);
        EXPECT_EQ(f->clock().TotalSleepingSeconds, c.sleepMs / kSecond);
        const std::int64_t sinceResume = millisecondsBetween(resumed, p.clock.current);
        EXPECT_THAT(f->controls.Label1->caption(),
                    ::testing::EndsWith("\r\nPC作業開始から　0時間0分" +
                                        std::to_string(sinceResume / kSecond) + "秒経過"));

        // The hourly reminder counts from the resume too.
        p.clock.advanceMs(kHour - 500 - sinceResume);
        f->Timer1.tick();
        EXPECT_EQ(boxTexts(p), Texts{});
        p.clock.advanceMs(500);
        f->Timer1.tick();
        EXPECT_EQ(boxTexts(p), Texts{"PC作業開始から1時間経ちました。"});
    }
}

// The wall clock moves during a six-hour sleep: the zone an hour east (summer time began), or
// the clock set back. The sleep stays six hours, work starts at the resume, and the hours count
// from there, whether the system counts its suspended time or the wall clock measures it.
TEST(SleepAcrossAClockChange, CountsTheSleepAndTheWorkStartInTheNewTerms) {
    const struct {
        const char* name;
        std::int64_t wallMovedMs;
        bool suspendedCount;
    } cases[] = {
        {"zone an hour east, counted", kHour, true},
        {"zone an hour east, on the wall clock", kHour, false},
        {"clock set back a day, counted", -24 * kHour, true},
        {"clock set back a day, on the wall clock", -24 * kHour, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform p;
        p.clock.uptimeMs = 30 * kMinute;
        if (c.suspendedCount) {
            p.clock.suspendedMs = 0;
        }
        auto f = p.createForm();
        f->BtnExpandClick();  // the working time is shown
        f->MenuShowHourMsgClick();
        f->Timer1.tick();
        p.clock.advanceMs(500);
        f->Timer1.tick();

        f->WMPowerBroadcast(PowerEvent::Suspend);
        p.clock.sleepMs(6 * kHour);
        p.clock.current = addMilliseconds(p.clock.current, c.wallMovedMs);
        f->WMPowerBroadcast(PowerEvent::Resume);
        EXPECT_EQ(f->clock().TotalSleepingSeconds, 6 * 3600);
        EXPECT_EQ(f->clock().SleepEndTime, p.clock.current);

        p.clock.advanceMs(500);
        f->Timer1.tick();
        EXPECT_EQ(f->clock().SleepEndTime, addMilliseconds(p.clock.current, -500));
        EXPECT_EQ(f->controls.LblWorkTime->caption(), "実稼働時間: 最大0日0時間30分1秒");
        p.clock.advanceMs(kHour - 1000);
        f->Timer1.tick();
        EXPECT_EQ(boxTexts(p), Texts{});
        p.clock.advanceMs(500);
        f->Timer1.tick();
        EXPECT_EQ(boxTexts(p), Texts{"PC作業開始から1時間経ちました。"});
    }
}

// The user picks a zone an hour east while the program runs: every local time moves with it,
// the install date too (read again in the new zone), and no span changes.
TEST_F(TickTest, AZoneChangeMovesTheShownTimesButNoSpan) {
    create();
    form->BtnExpandClick();
    tick();
    advance(500);
    tick();
    const std::string workBefore = form->controls.LblWorkTime->caption();
    const DateTime bootBefore = form->clock().SystemStartTime;

    fp.clock.current = addMilliseconds(fp.clock.current, kHour);
    fp.installDate.result.time = addMilliseconds(fp.installDate.result.time, kHour);
    fp.clock.zoneChangeCount = 1;
    tick();
    EXPECT_EQ(form->clock().SystemStartTime, addMilliseconds(bootBefore, kHour));
    EXPECT_EQ(form->clock().WindowsInstallTime, fp.installDate.result.time);
    EXPECT_EQ(form->controls.LblWorkTime->caption(), workBefore);
    EXPECT_EQ(form->clock().TotalSleepingSeconds, 0);

    // A clock set by the user leaves the install date where it was.
    fp.clock.current = addMilliseconds(fp.clock.current, kHour);
    fp.installDate.result.time = addMilliseconds(fp.installDate.result.time, kHour);
    tick();
    EXPECT_EQ(form->clock().WindowsInstallTime,
              addMilliseconds(fp.installDate.result.time, -kHour));
}

TEST_F(TickTest, ASleepOfSeveralDaysIsTakenOffTheWorkingTime) {
    fp.clock.uptimeMs = 30 * kMinute;  // booted at 08:35:03
    create();
    form->BtnExpandClick();  // the working time is shown
    turnOnReminders(true, true);
    tick();
    advance(20 * kMinute);
    tick();
    form->WMPowerBroadcast(PowerEvent::Suspend);
    advance(3 * kMsPerDay + 5 * kHour);  // the uptime counter runs through the sleep
    form->WMPowerBroadcast(PowerEvent::Resume);
    EXPECT_EQ(form->clock().TotalSleepingSeconds, 3 * 86'400 + 5 * 3600);

    tick();
    EXPECT_EQ(headline(), "PC起動から　　　3日5時間50分0秒経過\r\nPC作業開始から　0時間0分0秒経過");
    EXPECT_EQ(form->controls.LblWorkTime->caption(), "実稼働時間: 最大0日0時間50分0秒");
    // Only the current day is told, and the hours count from the resume.
    EXPECT_EQ(newBoxes(), Texts{"PC起動から3日経ちました。"});

    advance(kHour);
    tick();
    EXPECT_EQ(headline(), "PC起動から　　　3日6時間50分0秒経過\r\nPC作業開始から　1時間0分0秒経過");
    EXPECT_EQ(form->controls.LblWorkTime->caption(), "実稼働時間: 最大0日1時間50分0秒");
    EXPECT_EQ(newBoxes(), Texts{"PC作業開始から1時間経ちました。"});

    // The total is kept for a later run of the same boot.
    bool canClose = true;
    form->FormCloseQuery(canClose);
    EXPECT_EQ(fp.ini().readString("TotalSleepingSeconds", "Value"), "277200");
}

}  // namespace
}  // namespace mk
