// What a tick asks of the window system: nothing when no visible text changed, only the texts
// that can be seen when one did, and the taskbar only where its button can have come back.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/app/MainForm.h"
#include "core/app/testing/FakePlatform.h"
#include "core/clock/ElapsedText.h"

namespace mk {
namespace {

using testing::FakePlatform;
using Calls = std::vector<std::string>;

const char* propName(Prop p) {
    switch (p) {
        case Prop::Caption:
            return "caption";
        case Prop::Bounds:
            return "bounds";
        case Prop::Visible:
            return "visible";
        case Prop::Enabled:
            return "enabled";
        case Prop::Hint:
            return "hint";
        default:
            return "other";
    }
}

// The fake clock reads 2021-04-22 09:05:03 two hours after the boot. The form is created, its
// start times determined and shown in full, and every view notification is recorded from then.
class TickCostTest : public ::testing::Test {
protected:
    TickCostTest() {
        fp.clock.uptimeMs = 2 * 3'600'000;
        form = fp.createForm();
        tick(0);  // the determination
        tick(500);
        for (Control* c : form->Window.controls()) {
            c->setObserver([this](Control& changed, Prop p) {
                calls.push_back(changed.name() + " " + propName(p));
            });
        }
        form->Window.setObserver(
            [this](Form&, Prop p) { calls.push_back(std::string("window ") + propName(p)); });
        form->TrayIcon1.setObserver(
            [this](TrayIcon&, TrayIcon::Event) { calls.push_back("tray hint"); });
    }

    void tick(std::int64_t afterMs) {
        fp.clock.advanceMs(afterMs);
        form->Timer1.tick();
    }
    Calls takeCalls() { return std::exchange(calls, {}); }

    FakePlatform fp;
    std::unique_ptr<MainForm> form;
    Calls calls;
};

TEST_F(TickCostTest, ATickWithinTheSameSecondTouchesNothing) {
    tick(500);  // 2:00:01.0
    takeCalls();
    const int passes = fp.host.processMessagesCalls;
    for (int i = 0; i < 3; ++i) {
        tick(300);  // 1.3, 1.6, 1.9
        EXPECT_EQ(takeCalls(), Calls{}) << i;
    }
    EXPECT_EQ(fp.host.processMessagesCalls, passes);
}

// The digits keep their count over these seconds, so no label changes its size.
TEST_F(TickCostTest, ANewSecondSetsOnlyTheTextsThatCanBeSeen) {
    const struct {
        const char* name;
        bool panelShown;
        WindowState state;
        Calls expected;
    } cases[] = {
        {"panel collapsed", false, WindowState::Normal, {"tray hint", "Label1 caption"}},
        {"panel shown",
         true,
         WindowState::Normal,
         {"tray hint", "Label1 caption", "LblWorkTime caption", "LblAfterInstallTime caption"}},
        {"minimised", true, WindowState::Minimized, {"tray hint"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (form->controls.Panel1->visible() != c.panelShown) {
            form->BtnExpandClick();
        }
        form->Window.setWindowState(c.state);
        tick(1000);
        takeCalls();
        const int passes = fp.host.processMessagesCalls;
        tick(1000);
        EXPECT_EQ(takeCalls(), c.expected);
        EXPECT_EQ(fp.host.processMessagesCalls, passes) << "a tick runs no message pass";
    }
}

TEST_F(TickCostTest, TheCollapsedPanelIsBroughtUpToDateWhenItIsShown) {
    for (int i = 0; i < 9; ++i) {
        tick(500);
    }
    EXPECT_EQ(form->controls.LblWorkTime->caption(),
              "実稼働時間:");  // as stored: never set while hidden
    form->BtnExpandClick();
    EXPECT_EQ(form->controls.LblWorkTime->caption(), "実稼働時間: 最大0日2時間0分5秒");
    EXPECT_EQ(form->controls.LblAfterInstallTime->caption(),
              installAgeText(installTexts(InstalledSystem::Windows),
                             SplitElapsed(form->clock().WindowsInstallTime, fp.clock.current)));
    EXPECT_EQ(form->controls.BtnClose->top(),
              form->controls.Panel1->top() + form->controls.Panel1->height() + 10);

    form->BtnExpandClick();  // collapsed again: the buttons move up at once
    EXPECT_EQ(form->controls.BtnClose->top(),
              form->controls.BtnExpand->top() + form->controls.BtnExpand->height() + 10);
}

// A restored minimised window shows the current texts at the next tick.
TEST_F(TickCostTest, ARestoredWindowCatchesUpAtTheNextTick) {
    const std::string before = form->controls.Label1->caption();
    form->Window.setWindowState(WindowState::Minimized);
    tick(3000);
    EXPECT_EQ(form->controls.Label1->caption(), before);
    form->Window.setWindowState(WindowState::Normal);
    tick(500);
    EXPECT_NE(form->controls.Label1->caption().find("0日2時間0分4秒経過"), std::string::npos);
}

// The shell may bring the button back when the window is shown or the taskbar is re-created;
// the window's view reports those (HideTaskbarButton). The core itself asks after the
// determination and when the tray icon brings the window back, never on a plain tick.
TEST_F(TickCostTest, TheTaskbarIsAskedAfterTheDeterminationAndTheTrayClickOnly) {
    const int afterStart = fp.taskbar.hideButtonCalls;
    EXPECT_GE(afterStart, 1);
    for (int i = 0; i < 100; ++i) {
        tick(500);
    }
    EXPECT_EQ(fp.taskbar.hideButtonCalls, afterStart);
    form->TrayIcon1.click();
    EXPECT_EQ(fp.taskbar.hideButtonCalls, afterStart + 1);
}

}  // namespace
}  // namespace mk
