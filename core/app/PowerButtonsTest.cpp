// The power buttons through the main window: the hand-over of a sleep the program asks for,
// and what comes back when the system refuses it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/MainForm.h"
#include "core/app/testing/FakePlatform.h"

namespace mk {
namespace {

using testing::FakePlatform;

using ButtonField = std::unique_ptr<Button> MainControls::*;

struct SleepButton {
    const char* name;
    ButtonField button;
    PowerAction action;
    const char* failure;
};

constexpr SleepButton kSleepButtons[] = {
    {"sleep", &MainControls::BtnSleep, PowerAction::Sleep, "スリープにできません。"},
    {"hibernate", &MainControls::BtnKyushi, PowerAction::Hibernate, "休止状態にできません。"},
};

// A window as it is once the buttons are usable: the timer runs and the PC slept once before.
// The buttons act without asking; the window hides before a sleep when asked to.
struct Scene {
    FakePlatform fp;
    std::unique_ptr<MainForm> form;
    DateTime earlierSleep = 0;

    explicit Scene(bool noShowInfoWindowOnResume) {
        fp.ini().set("NoShowDialogOnPower", "Value", "1");
        fp.ini().set("NoShowInfoWindowOnResume", "Value", noShowInfoWindowOnResume ? "1" : "0");
        form = fp.createForm();
        form->WMPowerBroadcast(PowerEvent::Suspend);
        fp.clock.advanceMs(600'000);
        form->WMPowerBroadcast(PowerEvent::Resume);
        fp.clock.advanceMs(60'000);
        earlierSleep = form->clock().SleepStartTime;  // what a refused sleep must leave
    }
    void press(ButtonField button) { (form->controls.*button)->click(); }
};

TEST(PowerButtons, ASleepNotesItsStartAndStopsTheTimerBeforeTheRequest) {
    for (const bool hide : {false, true}) {
        for (const SleepButton& b : kSleepButtons) {
            SCOPED_TRACE(std::string(b.name) + (hide ? ", hidden on resume" : ""));
            Scene s(hide);
            const DateTime pressed = s.fp.clock.now();
            int requests = 0;
            s.fp.power.whileRequest = [&] {
                ++requests;
                EXPECT_EQ(s.form->clock().SleepStartTime, pressed);
                EXPECT_FALSE(s.form->Timer1.enabled());
                EXPECT_EQ(s.form->Window.windowState(),
                          hide ? WindowState::Minimized : WindowState::Normal);
            };
            s.press(b.button);
            EXPECT_EQ(requests, 1);
            EXPECT_EQ(s.fp.power.requests, std::vector<PowerAction>{b.action});
            // Only the resume restarts the timer.
            EXPECT_FALSE(s.form->Timer1.enabled());
            EXPECT_EQ(s.form->clock().SleepStartTime, pressed);
            EXPECT_EQ(s.fp.host.closeCalls, 0);
            EXPECT_TRUE(s.fp.dialogs.messages.empty());
        }
    }
}

TEST(PowerButtons, TheSuspendAndResumeBroadcastsTakeOverTheSleep) {
    Scene s(true);
    const std::int64_t sleptBefore = s.form->clock().TotalSleepingSeconds;
    DateTime resumed = 0;
    s.fp.power.whileRequest = [&] {
        s.fp.clock.advanceMs(1'000);
        s.form->WMPowerBroadcast(PowerEvent::Suspend);
        s.fp.clock.advanceMs(1'800'000);
        resumed = s.fp.clock.now();
        s.form->WMPowerBroadcast(PowerEvent::Resume);
    };
    s.form->controls.BtnKyushi->click();
    // The sleep counts from the system's suspend, a second after the click.
    EXPECT_EQ(s.form->clock().TotalSleepingSeconds - sleptBefore, 1800);
    EXPECT_EQ(s.form->clock().SleepEndTime, resumed);
    EXPECT_TRUE(s.form->Timer1.enabled());
    // The window stays out of sight after the resume, as asked.
    EXPECT_EQ(s.form->Window.windowState(), WindowState::Minimized);
}

// No suspend and no resume follow a refused sleep: the window, the timer and the sleep start
// must be as they were, whatever the hand-over changed.
TEST(PowerButtons, ARefusedSleepPutsEverythingBackAsItWas) {
    for (const WindowState before : {WindowState::Normal, WindowState::Maximized}) {
        for (const bool hide : {false, true}) {
            for (const SleepButton& b : kSleepButtons) {
                SCOPED_TRACE(std::string(b.name) + (hide ? ", hidden on resume" : "") +
                             (before == WindowState::Maximized ? ", maximised" : ""));
                Scene s(hide);
                s.form->Window.setWindowState(before);
                s.fp.power.result = PowerRequestResult::Refused;
                s.press(b.button);
                EXPECT_EQ(s.form->Window.windowState(), before);
                EXPECT_TRUE(s.form->Timer1.enabled());
                EXPECT_EQ(s.form->clock().SleepStartTime, s.earlierSleep);
                EXPECT_EQ(s.fp.dialogs.messages, std::vector<std::string>{b.failure});
                EXPECT_EQ(s.fp.host.closeCalls, 0);
            }
        }
    }
}

TEST(PowerButtons, SessionEndingButtonsCloseThroughTheNormalPath) {
    const struct {
        const char* name;
        ButtonField button;
        PowerAction action;
    } cases[] = {
        {"shut down", &MainControls::BtnShutDown, PowerAction::ShutDown},
        {"restart", &MainControls::BtnReboot, PowerAction::Reboot},
        {"log off", &MainControls::BtnLogOff, PowerAction::LogOff},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s(true);
        s.press(c.button);
        EXPECT_EQ(s.fp.power.requests, std::vector<PowerAction>{c.action});
        EXPECT_EQ(s.fp.host.closeCalls, 1);
        // Nothing of a sleep is handed over.
        EXPECT_TRUE(s.form->Timer1.enabled());
        EXPECT_EQ(s.form->clock().SleepStartTime, s.earlierSleep);
        EXPECT_EQ(s.form->Window.windowState(), WindowState::Normal);
    }
}

// A system that first asks for a password answers later: meanwhile the window ticks on, and only
// its answer closes the program or tells of a refusal.
TEST(PowerButtons, AShutDownWaitsForTheSystemsAnswerWhileTheClockRuns) {
    const struct {
        const char* name;
        PowerRequestResult answer;
        int closes;
        std::vector<std::string> messages;
    } cases[] = {
        {"accepted", PowerRequestResult::Requested, 1, {}},
        {"refused", PowerRequestResult::Refused, 0, {"シャットダウンできません。"}},
        {"never answered", PowerRequestResult::Unanswered, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s(false);
        s.fp.power.result = PowerRequestResult::Pending;
        s.press(&MainControls::BtnShutDown);
        const std::string before = s.form->controls.Label1->caption();
        s.fp.clock.advanceMs(1'000);
        s.form->Timer1.tick();
        EXPECT_TRUE(s.form->Timer1.enabled());
        EXPECT_NE(s.form->controls.Label1->caption(), before);
        EXPECT_EQ(s.fp.host.closeCalls, 0);
        EXPECT_TRUE(s.fp.dialogs.messages.empty());

        s.form->PowerAnswered(c.answer);
        EXPECT_EQ(s.fp.host.closeCalls, c.closes);
        EXPECT_EQ(s.fp.dialogs.messages, c.messages);
    }
}

}  // namespace
}  // namespace mk
