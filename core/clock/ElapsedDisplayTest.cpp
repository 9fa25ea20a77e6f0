/*
 * Checks the captions, the tray hint and the window layout that MainForm::ShowElapsedTime
 * produces, and the corrections it makes to the sleep total and the work start on the way. The
 * fixture sets up a form whose boot and work start lie two days before a clock that the tests
 * leave standing, so the texts can be compared to the second. A test changes the form's fields and
 * then calls for the full display, or passes another boot time to get the provisional one.
 */
#include <gtest/gtest.h>

#include "core/testing/FakePlatform.h"

namespace mk {
namespace {

using testing::FakePlatform;

// In milliseconds, the unit that addMilliseconds takes.
constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kHour = 3'600'000;

// The fake clock reads 2021-04-22 09:05:03. The install date 1,618,000,000 is
// 2021-04-10 05:26:40 in Japan: 12 days 3 h 38 min 23 s ago.
class ElapsedDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = fp.createForm();
        // Has to be set before boot(), which counts from it.
        now = fp.clock.current;
        boot(-2 * kMsPerDay);
        form->WindowsInstallTime = fp.clock.localFromUnixMilliseconds(1'618'000'000'000LL);
    }
    // Takes a negative offset for a boot in the past. The work start moves along, so that no
    // correction sets in unless a test asks for one.
    void boot(std::int64_t offsetMs) {
        form->SystemStartTime = addMilliseconds(now, offsetMs);
        form->SleepEndTime = form->SystemStartTime;
    }
    // Passing the form's own SystemStartTime is what selects the full display.
    void showFull() { form->ShowElapsedTime(form->SystemStartTime); }

    // Declared before the form, so the form is destroyed first, while the platform it was made
    // from still exists.
    FakePlatform fp;
    std::unique_ptr<MainForm> form;
    DateTime now = 0;
};

// Two days of running less 86,400 seconds of sleep leave one day of working time. The time since
// the work start is given in hours without days, hence 25 hours.
TEST_F(ElapsedDisplayTest, FullModeShowsEveryTimeAndTheFourLineTrayHint) {
    form->TotalSleepingSeconds = 86'400;
    form->SleepEndTime = addMilliseconds(now, -(25 * kHour + 3 * kSecond));
    showFull();
    EXPECT_EQ(form->Label1->caption(),
              "PC起動から　　　2日0時間0分0秒経過\r\nPC作業開始から　25時間0分3秒経過");
    EXPECT_EQ(form->LblWorkTime->caption(), "実稼働時間: 最大1日0時間0分0秒");
    EXPECT_EQ(form->LblSystemStartTime->caption(), "PC起動時刻: 2021/04/20/ 09:05:03");
    EXPECT_EQ(form->LblAfterInstallTime->caption(),
              "Windowsインストール(アップデート)から\r\n　　　　　　12日3時間38分23秒経過");
    EXPECT_EQ(form->LblInstallTime->caption(),
              "Windowsインストール(アップデート)日時:\r\n　　　　　　2021/04/10/ 05:26:40");
    EXPECT_EQ(form->TrayIcon1.hint(),
              "Mirokane?\r\n 2日0時間0分0秒経過\r\nPC作業開始から\r\n 25時間0分3秒経過");
}

// The mark for an upper bound, "最大", appears in both the window and the hint, but only on the time
// since the work start.
TEST_F(ElapsedDisplayTest, BeforeVistaTheWorkStartIsAnUpperBound) {
    form->IsVista = false;
    form->SleepEndTime = addMilliseconds(now, -(25 * kHour + 3 * kSecond));
    showFull();
    EXPECT_EQ(form->Label1->caption(),
              "PC起動から　　　2日0時間0分0秒経過\r\nPC作業開始から　最大25時間0分3秒経過");
    EXPECT_EQ(form->TrayIcon1.hint(),
              "Mirokane?\r\n 2日0時間0分0秒経過\r\nPC作業開始から\r\n 最大25時間0分3秒経過");
}

// The total is one second longer than the run of 172,800 seconds, so it goes to 0 and the working
// time is the whole two days. The work start is raised to the boot and then to the log-on an hour
// ago.
TEST_F(ElapsedDisplayTest, CorrectsASleepTotalBeyondTheRunAndAnEarlyWorkStart) {
    form->TotalSleepingSeconds = 2 * 86'400 + 1;
    form->LastLogOnTime = addMilliseconds(now, -kHour);
    form->SleepEndTime = addMilliseconds(now, -3 * kMsPerDay);
    showFull();
    EXPECT_EQ(form->TotalSleepingSeconds, 0);
    EXPECT_EQ(form->LblWorkTime->caption(), "実稼働時間: 最大2日0時間0分0秒");
    EXPECT_EQ(form->SleepEndTime, form->LastLogOnTime);
    // Without a log-on time the boot is the only lower limit left.
    form->LastLogOnTime = 0;
    form->SleepEndTime = addMilliseconds(now, -3 * kMsPerDay);
    showFull();
    EXPECT_EQ(form->SleepEndTime, form->SystemStartTime);
}

TEST_F(ElapsedDisplayTest, ProvisionalModeRefreshesOnlyTheFirstLineAndTheInstallLines) {
    const DateTime provisional = addMilliseconds(now, -kHour - 345);
    // Differs from the boot time passed below, which makes the display provisional.
    form->SystemStartTime = 0;
    // This total and the work start of 1.0 would both be corrected in the full display; finding
    // them unchanged shows that the provisional one leaves them alone.
    form->TotalSleepingSeconds = 999'999;
    form->SleepEndTime = 1.0;
    form->TrayIcon1.setHint("起動中...");
    form->ShowElapsedTime(provisional);
    EXPECT_EQ(form->Label1->caption(), "PC起動から　　　0日1時間0分0秒経過");
    EXPECT_EQ(form->LblWorkTime->caption(), "実稼働時間:");
    EXPECT_EQ(form->LblSystemStartTime->caption(), "PC起動時刻");
    EXPECT_EQ(form->TrayIcon1.hint(), "起動中...");
    EXPECT_EQ(form->TotalSleepingSeconds, 999'999);
    EXPECT_EQ(form->SleepEndTime, 1.0);
    EXPECT_EQ(form->LblInstallTime->caption(),
              "Windowsインストール(アップデート)日時:\r\n　　　　　　2021/04/10/ 05:26:40");
}

// The hint and the corrections come before the check of the window state, the captions and the
// layout after it.
TEST_F(ElapsedDisplayTest, AMinimisedWindowKeepsItsCaptionsButTheHintAndCorrectionsGoOn) {
    form->Window.setWindowState(WindowState::Minimized);
    form->TotalSleepingSeconds = 3 * 86'400;
    form->SleepEndTime = addMilliseconds(now, -3 * kMsPerDay);
    const int clientHeight = form->Window.clientHeight();
    const int closeTop = form->BtnClose->top();
    showFull();
    EXPECT_EQ(form->Label1->caption(), "起動中...");
    EXPECT_EQ(form->LblWorkTime->caption(), "実稼働時間:");
    EXPECT_EQ(form->LblInstallTime->caption(), "最初のWindowsインストール時刻:");
    EXPECT_EQ(form->Window.clientHeight(), clientHeight);
    EXPECT_EQ(form->BtnClose->top(), closeTop);
    // The work start was raised to the boot two days ago, so the hint reads 48 hours.
    EXPECT_EQ(form->TrayIcon1.hint(),
              "Mirokane?\r\n 2日0時間0分0秒経過\r\nPC作業開始から\r\n 48時間0分0秒経過");
    EXPECT_EQ(form->TotalSleepingSeconds, 0);
    EXPECT_EQ(form->SleepEndTime, form->SystemStartTime);
}

TEST_F(ElapsedDisplayTest, AnUnknownInstallDateShowsQuestionMarksOnlyWhileThePanelIsShown) {
    form->WindowsInstallTime = 0;
    const int panelWidth = form->Panel1->width();
    showFull();
    EXPECT_EQ(form->LblAfterInstallTime->caption(), "最初のWindowsインストールから");
    EXPECT_EQ(form->LblInstallTime->caption(), "最初のWindowsインストール時刻:");
    // Shows the panel, which was hidden until now; only then are the question marks written.
    form->BtnExpandClick();
    showFull();
    EXPECT_EQ(form->LblAfterInstallTime->caption(), "Windowsインストール(アップデート)から?");
    EXPECT_EQ(form->LblInstallTime->caption(), "Windowsインストール(アップデート)日時: ?");
    // An unknown date leaves the panel's width as it was.
    EXPECT_EQ(form->Panel1->width(), panelWidth);
}

// The fake metrics make a 19-pixel line; ASCII is 9 pixels wide, anything else 19.
TEST_F(ElapsedDisplayTest, LaysOutThePanelAndTheButtonsBelowIt) {
    form->BtnExpandClick();  // shows the panel
    showFull();
    EXPECT_EQ(form->LblSystemStartTime->top(), 24);   // 0 + 19 + 5
    EXPECT_EQ(form->LblAfterInstallTime->top(), 48);  // 24 + 19 + 5
    EXPECT_EQ(form->LblInstallTime->top(), 91);       // 48 + 38 + 5
    EXPECT_EQ(form->Panel1->height(), 134);           // 91 + 38 + 5
    // The widest line is the heading of the install date: 10 ASCII characters and 14 others make
    // 90 + 266 = 356.
    EXPECT_EQ(form->Panel1->width(), 366);            // the install-date line, 356, + 10
    EXPECT_EQ(form->BtnClose->top(), 273);            // panel top 129 + 134 + 10
    EXPECT_EQ(form->BtnMinimize->top(), 273);
    EXPECT_EQ(form->BtnStartUp->top(), 273);
    EXPECT_EQ(form->Window.clientHeight(), 308);  // 273 + 25 + 10
    EXPECT_EQ(form->Window.clientWidth(), 459);   // the close button's right edge 454 + 5

    // A panel reaching past the close button sets the width: its width, not its right edge.
    form->BtnClose->setLeft(100);
    showFull();
    EXPECT_EQ(form->Window.clientWidth(), 371);

    form->BtnExpandClick();  // hides the panel
    showFull();
    EXPECT_EQ(form->BtnClose->top(), 134);  // the expand button's bottom 124 + 10
    EXPECT_EQ(form->BtnStartUp->top(), 134);
    // With the panel hidden the buttons move up below the expand button: 134 + 25 + 10.
    EXPECT_EQ(form->Window.clientHeight(), 169);
}

}  // namespace
}  // namespace mk
