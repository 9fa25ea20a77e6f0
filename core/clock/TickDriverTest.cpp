/*
 * Drives the form's tick handler through Timer1 against a fake platform, with the clock moved by
 * hand. A plain launch determines the start times on its first tick. A start-up launch first waits
 * 60 s, showing the time since the provisional boot. Since the handler returns early in several
 * places, the counts of message passes, taskbar calls and install date lookups show how far each
 * tick got.
 */
#include <gtest/gtest.h>

#include "core/testing/FakePlatform.h"

namespace mk {
namespace {

using testing::FakePlatform;

class TickDriverTest : public ::testing::Test {
protected:
    void SetUp() override { form = fp.createForm(); }
    void tick() { form->Timer1.tick(); }
    // The determination leaves a mask in the fake's install date list, so a non-empty list means
    // it has run and the list's size tells how often.
    bool determined() const { return !fp.installDate.masks.empty(); }

    // Declared before the form so that it is destroyed after it, as the form is created from this
    // platform.
    FakePlatform fp;
    std::unique_ptr<MainForm> form;
};

TEST_F(TickDriverTest, TheFirstTickShowsTheProvisionalBootAndDeterminesAtOnce) {
    fp.clock.uptimeMs = 12'345;
    const DateTime now = fp.clock.current;
    tick();
    EXPECT_FALSE(form->IsStart);
    // Shown from the provisional boot, exact to the millisecond, before the determination.
    EXPECT_EQ(form->Label1->caption().rfind("PC起動から　　　0日0時間0分12秒経過", 0), 0u);
    EXPECT_TRUE(determined());
    // Whole seconds of the 12,345 ms of uptime, which tells this value apart from the provisional
    // boot.
    EXPECT_EQ(form->SystemStartTime, addMilliseconds(now, -12'000));
    EXPECT_EQ(form->TempSystemStartTime, 0.0);
    EXPECT_TRUE(form->BtnMinimize->enabled());
    EXPECT_EQ(fp.taskbar.deleteTabCalls, 2);  // by the determination and by the tick
    // The first tick returns before the message pass.
    EXPECT_EQ(fp.host.processMessagesCalls, 0);

    fp.clock.advanceMs(500);
    tick();
    EXPECT_EQ(form->TrayIcon1.hint(),
              "Mirokane?\r\n 0日0時間0分12秒経過\r\nPC作業開始から\r\n 0時間0分12秒経過");
    EXPECT_EQ(fp.host.processMessagesCalls, 1);
    EXPECT_EQ(fp.taskbar.deleteTabCalls, 3);
    EXPECT_EQ(fp.installDate.masks.size(), 1u);  // never determined twice
}

TEST_F(TickDriverTest, TheProvisionalBootIsExactAndDoesNotWrapAfter2To32Ms) {
    // A 32-bit millisecond count would have wrapped to 1,234 here.
    fp.clock.uptimeMs = (1ULL << 32) + 1'234;
    form->IsStartUpStart = true;  // keeps the determination from replacing it
    form->AppStartTime = fp.clock.current;
    tick();
    EXPECT_EQ(form->TempSystemStartTime,
              addMilliseconds(fp.clock.current, -static_cast<std::int64_t>((1ULL << 32) + 1'234)));
}

TEST_F(TickDriverTest, AStartUpLaunchWaitsOneMinuteCountingDownInTheTrayHint) {
    form->IsStartUpStart = true;
    form->AppStartTime = fp.clock.current;
    const std::string createdHint = form->TrayIcon1.hint();
    tick();
    EXPECT_FALSE(determined());
    EXPECT_TRUE(form->BtnMinimize->enabled());
    EXPECT_FALSE(form->BtnClose->enabled());
    // The first tick returns before the branch that writes the countdown.
    EXPECT_EQ(form->TrayIcon1.hint(), createdHint);
    EXPECT_GT(form->TempSystemStartTime, 0.0);

    fp.clock.advanceMs(500);
    tick();
    // With 59.5 s left the whole minutes are 0, and the handler adds 1.
    EXPECT_EQ(form->TrayIcon1.hint(), "起動中...1分後から操作できます。");
    EXPECT_EQ(form->Label1->caption(), "PC起動から　　　0日1時間0分0秒経過");

    fp.clock.advanceMs(59'499);  // 59.999 s after the start
    tick();
    EXPECT_FALSE(determined());
    EXPECT_EQ(form->TrayIcon1.hint(), "起動中...1分後から操作できます。");
    EXPECT_EQ(fp.host.processMessagesCalls, 0);
    EXPECT_EQ(fp.taskbar.deleteTabCalls, 0);

    // The wait ends at exactly 60,000 ms because the handler compares with a strict less-than.
    fp.clock.advanceMs(1);  // 60 s: the determination, then the full display in the same tick
    tick();
    EXPECT_TRUE(determined());
    EXPECT_TRUE(form->GettingSystemStartTimeOnStartup);
    EXPECT_TRUE(fp.resumeEvents.queries.empty());
    EXPECT_EQ(form->TempSystemStartTime, 0.0);
    EXPECT_EQ(form->TrayIcon1.hint().rfind("Mirokane?\r\n ", 0), 0u);
    EXPECT_EQ(fp.host.processMessagesCalls, 1);
    EXPECT_EQ(fp.taskbar.deleteTabCalls, 2);

    fp.clock.advanceMs(500);
    tick();
    EXPECT_EQ(fp.installDate.masks.size(), 1u);
}

TEST_F(TickDriverTest, AFailingWmiQueryLeavesTheProgramRunningInFullMode) {
    fp.resumeEvents.error = SourceError{"WMI が見つかりません"};
    tick();
    EXPECT_EQ(fp.dialogs.messages, std::vector<std::string>{"WMI が見つかりません"});
    EXPECT_TRUE(form->BtnClose->enabled());
    fp.clock.advanceMs(500);
    tick();
    EXPECT_EQ(fp.host.processMessagesCalls, 1);
    EXPECT_EQ(form->TrayIcon1.hint().rfind("Mirokane?\r\n ", 0), 0u);
    // Still one message after the second tick, so the failed query was not repeated.
    EXPECT_EQ(fp.dialogs.messages.size(), 1u);
}

}  // namespace
}  // namespace mk
