/*
 * Checks the captions, the tray hint and the window layout that the main form produces for known
 * start, sleep, resume and installation times. A fixture holds the fake platform with its fixed
 * clock; a test first sets up the fakes and saved settings, then creates the form, since the form
 * works from them. The form is then driven either by direct calls, determining the start times
 * before showing them, or by timer ticks. The Japanese expected texts are compared exactly, so
 * spaces and line breaks count.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/app/MainForm.h"
#include "core/settings/ValueText.h"
#include "core/app/testing/FakePlatform.h"

namespace mk {
namespace {

using testing::FakePlatform;

// Both constants are milliseconds, whereas the kept sleep total is in seconds.
constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kHour = 3'600'000;

// The fake clock reads 2021-04-22 09:05:03 after two days of uptime: the boot was at
// 2021-04-20 09:05:03. The fake install date 2021-04-10 05:26:40 is 12 days 3 h 38 min 23 s ago.
class ElapsedDisplayTest : public ::testing::Test {
protected:
    // Only the uptime changes here; the clock's current time, already copied into `now`, stays the
    // same.
    ElapsedDisplayTest() { fp.clock.uptimeMs = 2 * kMsPerDay; }

    // Counts back from the fixed `now`, so the result does not move when a test advances the
    // clock.
    DateTime ago(std::int64_t ms) const { return addMilliseconds(now, -ms); }
    // A sleep total kept by an earlier run of this boot.
    void keepSleepTotal(std::int64_t seconds) {
        // The saved start equals the current time less the uptime, which ties the total to the
        // running boot.
        fp.ini().set("SystemStartTime", "Value", iniDateTimeText(ago(2 * kMsPerDay), fp.locale));
        fp.ini().set("TotalSleepingSeconds", "Value", std::to_string(seconds));
    }
    void createAndDetermine() {
        // When called again, the new form is built before the old one is destroyed.
        form = fp.createForm();
        form->DetermineStartTimes();
    }
    // Passes the start time the form itself determined, so createAndDetermine must come first.
    void showFull() { form->ShowElapsedTime(form->clock().SystemStartTime); }
    // Takes a form whose start times are still undetermined and leaves that work to the timer. The
    // half second between the ticks is too short to change the whole seconds in the expected
    // texts.
    void twoTicks() {
        form->Timer1.tick();
        fp.clock.advanceMs(500);
        form->Timer1.tick();
    }

    // Declaration order matters: `now` is initialised from `fp`, and `form` is destroyed before
    // the platform it was created on.
    FakePlatform fp;
    const DateTime now = fp.clock.current;
    std::unique_ptr<MainForm> form;
};

TEST_F(ElapsedDisplayTest, FullModeShowsEveryTimeAndTheFourLineTrayHint) {
    keepSleepTotal(86'400);
    fp.resumeEvents.answer.time = ago(25 * kHour + 3 * kSecond);
    createAndDetermine();
    // The installation lines are filled in only while the panel is shown, so it has to be expanded
    // before showing.
    form->BtnExpandClick();
    showFull();
    // The first line splits off days, but the work line lets its hours run past 24: 25 hours stay
    // 25.
    EXPECT_EQ(form->controls.Label1->caption(),
              "PC起動から　　　2日0時間0分0秒経過\r\nPC作業開始から　25時間0分3秒経過");
    // Two days of uptime less 86,400 seconds of sleep leave one day.
    EXPECT_EQ(form->controls.LblWorkTime->caption(), "実稼働時間: 最大1日0時間0分0秒");
    EXPECT_EQ(form->controls.LblSystemStartTime->caption(), "PC起動時刻: 2021/04/20/ 09:05:03");
    EXPECT_EQ(form->controls.LblAfterInstallTime->caption(),
              "Windowsインストール(アップデート)から\r\n　　　　　　12日3時間38分23秒経過");
    EXPECT_EQ(form->controls.LblInstallTime->caption(),
              "Windowsインストール(アップデート)日時:\r\n　　　　　　2021/04/10/ 05:26:40");
    EXPECT_EQ(form->TrayIcon1.hint(),
              "Mirokane?\r\n 2日0時間0分0秒経過\r\nPC作業開始から\r\n 25時間0分3秒経過");
}

TEST_F(ElapsedDisplayTest, WithoutTheSystemsRecordsTheWorkStartIsAnUpperBound) {
    // With no work history the saved sleep end supplies the work start. It is the same moment as
    // in the test above, so the texts differ only by the prefix 最大, "at most".
    fp.workHistory = WorkHistory::Missing;
    fp.ini().set("SleepEndTime", "Value",
                 iniDateTimeText(ago(25 * kHour + 3 * kSecond), fp.locale));
    createAndDetermine();
    showFull();
    EXPECT_EQ(form->controls.Label1->caption(),
              "PC起動から　　　2日0時間0分0秒経過\r\nPC作業開始から　最大25時間0分3秒経過");
    EXPECT_EQ(form->TrayIcon1.hint(),
              "Mirokane?\r\n 2日0時間0分0秒経過\r\nPC作業開始から\r\n 最大25時間0分3秒経過");
}

TEST_F(ElapsedDisplayTest, ProvisionalModeRefreshesOnlyTheFirstLine) {
    form = fp.createForm();
    const std::string createdHint = form->TrayIcon1.hint();
    // The start times are not determined yet, so only the first line may change. The extra 345 ms
    // are cut off, giving exactly one hour.
    form->ShowElapsedTime(ago(kHour + 345));
    EXPECT_EQ(form->controls.Label1->caption(), "PC起動から　　　0日1時間0分0秒経過");
    EXPECT_EQ(form->controls.LblWorkTime->caption(), "実稼働時間:");
    EXPECT_EQ(form->controls.LblSystemStartTime->caption(), "PC起動時刻");
    EXPECT_EQ(form->controls.LblAfterInstallTime->caption(), "最初のWindowsインストールから");
    EXPECT_EQ(form->TrayIcon1.hint(), createdHint);
}

// The tick settles the account before it shows it.
TEST_F(ElapsedDisplayTest, ASleepTotalBeyondTheRunIsDroppedBeforeItIsShown) {
    // 172,801 seconds of sleep against 172,800 seconds of uptime: one second too many. The whole
    // total is discarded, not trimmed, so the working time becomes the full two days.
    keepSleepTotal(2 * 86'400 + 1);
    form = fp.createForm();
    form->BtnExpandClick();
    twoTicks();
    EXPECT_EQ(form->clock().TotalSleepingSeconds, 0);
    EXPECT_EQ(form->controls.LblWorkTime->caption(), "実稼働時間: 最大2日0時間0分0秒");
}

TEST_F(ElapsedDisplayTest, AMinimisedWindowKeepsItsCaptionsAndLayoutButTheHintGoesOn) {
    form = fp.createForm();
    // Minimised before the first tick, so the captions checked below are still those from
    // creation.
    form->Window.setWindowState(WindowState::Minimized);
    const int clientHeight = form->Window.clientHeight();
    const int closeTop = form->controls.BtnClose->top();
    twoTicks();
    EXPECT_EQ(form->controls.Label1->caption(), "起動中...");
    EXPECT_EQ(form->controls.LblWorkTime->caption(), "実稼働時間:");
    EXPECT_EQ(form->controls.LblInstallTime->caption(), "最初のWindowsインストール時刻:");
    EXPECT_EQ(form->Window.clientHeight(), clientHeight);
    EXPECT_EQ(form->controls.BtnClose->top(), closeTop);
    // No resume time is set up here and the work time equals the uptime: two days read as 48
    // hours.
    EXPECT_EQ(form->TrayIcon1.hint(),
              "Mirokane?\r\n 2日0時間0分0秒経過\r\nPC作業開始から\r\n 48時間0分0秒経過");
}

TEST_F(ElapsedDisplayTest, AnUnknownInstallDateShowsQuestionMarksOnlyWhileThePanelIsShown) {
    // A time of zero stands for an unknown installation date.
    fp.installDate.result = {0, ""};
    createAndDetermine();
    // Taken before the first showing, to prove that the question-mark texts leave the panel's
    // width alone.
    const int panelWidth = form->controls.Panel1->width();
    showFull();
    EXPECT_EQ(form->controls.LblAfterInstallTime->caption(), "最初のWindowsインストールから");
    EXPECT_EQ(form->controls.LblInstallTime->caption(), "最初のWindowsインストール時刻:");
    form->BtnExpandClick();
    showFull();
    EXPECT_EQ(form->controls.LblAfterInstallTime->caption(),
              "Windowsインストール(アップデート)から?");
    EXPECT_EQ(form->controls.LblInstallTime->caption(), "Windowsインストール(アップデート)日時: ?");
    EXPECT_EQ(form->controls.Panel1->width(), panelWidth);
}

// The form picks the installation lines of the system it runs on, from the first caption on.
TEST_F(ElapsedDisplayTest, TheInstallationLinesNameTheSystemTheProgramRunsOn) {
    const struct {
        InstalledSystem system;
        const char* initialAge;
        const char* initialDate;
        const char* age;
        const char* unknownDate;
    } cases[] = {
        {InstalledSystem::Windows, "最初のWindowsインストールから",
         "最初のWindowsインストール時刻:",
         "Windowsインストール(アップデート)から\r\n　　　　　　12日3時間38分23秒経過",
         "Windowsインストール(アップデート)日時: ?"},
        {InstalledSystem::Linux, "最初のLinuxインストールから", "最初のLinuxインストール時刻:",
         "Linuxインストールから\r\n　　　　　　12日3時間38分23秒経過", "Linuxインストール日時: ?"},
    };
    // Each system runs twice, with a known date and then with an unknown one, on a fresh form each
    // time because the initial captions and the hidden panel are needed again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.initialAge);
        fp.installedSystem = c.system;
        // Needed because the previous round ended with the date set to zero.
        fp.installDate.result.time = encodeDateTime({2021, 4, 10, 5, 26, 40, 0});
        createAndDetermine();
        EXPECT_EQ(form->controls.LblAfterInstallTime->caption(), c.initialAge);
        EXPECT_EQ(form->controls.LblInstallTime->caption(), c.initialDate);
        form->BtnExpandClick();
        showFull();
        EXPECT_EQ(form->controls.LblAfterInstallTime->caption(), c.age);

        fp.installDate.result = {0, ""};
        createAndDetermine();
        form->BtnExpandClick();
        showFull();
        EXPECT_EQ(form->controls.LblInstallTime->caption(), c.unknownDate);
    }
}

// The fake metrics make a 19-pixel line; ASCII is 9 pixels wide, anything else 19.
TEST_F(ElapsedDisplayTest, LaysOutThePanelAndTheButtonsBelowIt) {
    createAndDetermine();
    form->BtnExpandClick();  // shows the panel
    showFull();
    EXPECT_EQ(form->controls.LblSystemStartTime->top(), 24);   // 0 + 19 + 5
    EXPECT_EQ(form->controls.LblAfterInstallTime->top(), 48);  // 24 + 19 + 5
    EXPECT_EQ(form->controls.LblInstallTime->top(), 91);       // 48 + 38 + 5
    EXPECT_EQ(form->controls.Panel1->height(), 134);           // 91 + 38 + 5
    // The widest text is the first line of the date label: 21 characters... 7 letters, two
    // brackets and a colon at 9 pixels make 90, and 14 wide characters at 19 make 266, together
    // 356.
    EXPECT_EQ(form->controls.Panel1->width(), 366);            // the install-date line, 356, + 10
    EXPECT_EQ(form->controls.BtnClose->top(), 273);            // panel top 129 + 134 + 10
    EXPECT_EQ(form->controls.BtnMinimize->top(), 273);
    EXPECT_EQ(form->controls.BtnStartUp->top(), 273);
    EXPECT_EQ(form->Window.clientHeight(), 308);  // 273 + 25 + 10
    EXPECT_EQ(form->Window.clientWidth(), 459);   // the close button's right edge 454 + 5

    // A panel reaching past the close button sets the width: its width, not its right edge.
    form->controls.BtnClose->setLeft(100);
    showFull();
    // 366 + 5, without the panel's left offset.
    EXPECT_EQ(form->Window.clientWidth(), 371);

    // The buttons now follow the expand button instead of the panel, so the window shrinks again.
    form->BtnExpandClick();  // hides the panel
    showFull();
    EXPECT_EQ(form->controls.BtnClose->top(), 134);  // the expand button's bottom 124 + 10
    EXPECT_EQ(form->controls.BtnStartUp->top(), 134);
    // 134 + 25 + 10, the same button height and margin as with the panel shown.
    EXPECT_EQ(form->Window.clientHeight(), 169);
}

}  // namespace
}  // namespace mk
