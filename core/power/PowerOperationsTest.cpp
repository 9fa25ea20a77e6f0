#include "core/power/PowerOperations.h"

#include <gtest/gtest.h>

#include "core/app/MainForm.h"
#include "core/testing/FakePlatform.h"

namespace mk {
namespace {

using testing::FakePlatform;

// A window as it is once the buttons are usable: the timer runs and a sleep happened earlier.
struct PowerFixture : ::testing::Test {
    FakePlatform fp;
    std::unique_ptr<MainForm> form;
    const DateTime earlierSleep = encodeDateTime({2021, 4, 22, 7, 0, 0, 0});

    void SetUp() override { freshForm(); }
    void freshForm() {
        form = fp.makeForm();
        form->Timer1.setEnabled(true);
        form->SleepStartTime = earlierSleep;
    }
    Button& button(const std::string& name) {
        return *static_cast<Button*>(form->Window.find(name));
    }
    void expectClockUntouched() {
        EXPECT_EQ(form->SleepStartTime, earlierSleep);
        EXPECT_TRUE(form->Timer1.enabled());
        EXPECT_EQ(form->Window.windowState(), WindowState::Normal);
    }
};

struct ButtonTexts {
    const char* button;
    const char* question;
    const char* failure;
};

constexpr ButtonTexts kTexts[] = {
    {"BtnShutDown", "PCをシャットダウンしますか?", "シャットダウンできません。"},
    {"BtnReboot", "PCを再起動しますか?", "再起動できません。"},
    {"BtnLogOff", "PCをログオフしますか?", "ログオフできません。"},
    {"BtnSleep", "PCをスリープにしますか?", "スリープにできません。"},
    {"BtnKyushi", "PCを休止状態にしますか?", "休止状態にできません。"},
};

TEST_F(PowerFixture, AnsweringNoAsksTheQuestionAndChangesNothing) {
    fp.dialogs.answer = mb::IdNo;
    for (const ButtonTexts& t : kTexts) {
        SCOPED_TRACE(t.button);
        fp.dialogs.boxes.clear();
        button(t.button).click();
        ASSERT_EQ(fp.dialogs.boxes.size(), 1u);
        EXPECT_EQ(fp.dialogs.boxes[0].text, t.question);
        EXPECT_EQ(fp.dialogs.boxes[0].caption, "Mirokane?");
        EXPECT_EQ(fp.dialogs.boxes[0].owner, DialogOwner::MainWindow);
        EXPECT_EQ(fp.dialogs.boxes[0].flags, 0x24u);
    }
    EXPECT_TRUE(fp.power.calls.empty());
    EXPECT_TRUE(fp.dialogs.messages.empty());
    EXPECT_EQ(fp.host.closeCalls, 0);
    expectClockUntouched();
}

TEST_F(PowerFixture, WithoutConfirmationARefusedPrivilegeNamesTheOperation) {
    form->MenuNoShowDialogOnPower->setChecked(true);
    form->MenuNoShowInfoWindowOnResume->setChecked(true);
    fp.power.privilegeOk = false;
    for (const ButtonTexts& t : kTexts) {
        SCOPED_TRACE(t.button);
        fp.dialogs.messages.clear();
        button(t.button).click();
        EXPECT_EQ(fp.dialogs.messages, std::vector<std::string>{t.failure});
    }
    EXPECT_TRUE(fp.dialogs.boxes.empty());
    EXPECT_EQ(fp.power.calls, std::vector<std::string>(5, "privilege"));
    EXPECT_EQ(fp.host.closeCalls, 0);
    expectClockUntouched();
}

struct RequestCase {
    const char* button;
    const char* request;
    bool closes;
};

TEST_F(PowerFixture, YesMakesTheButtonsRequest) {
    const RequestCase cases[] = {
        {"BtnShutDown", "exit:1,0", true},       {"BtnReboot", "exit:2,0", true},
        {"BtnLogOff", "exit:0,0", true},         {"BtnSleep", "power:suspend", false},
        {"BtnKyushi", "power:hibernate", false},
    };
    fp.dialogs.answer = mb::IdYes;
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.button);
        fp.power.calls.clear();
        fp.host.closeCalls = 0;
        button(c.button).click();
        EXPECT_EQ(fp.power.calls, (std::vector<std::string>{"privilege", c.request}));
        EXPECT_EQ(fp.host.closeCalls, c.closes ? 1 : 0);
    }
    EXPECT_TRUE(fp.dialogs.messages.empty());
}

TEST_F(PowerFixture, ARefusedShutDownStillClosesTheProgram) {
    form->MenuNoShowDialogOnPower->setChecked(true);
    fp.power.exitOk = false;
    button("BtnReboot").click();
    EXPECT_EQ(fp.host.closeCalls, 1);
    EXPECT_TRUE(fp.dialogs.messages.empty());
    expectClockUntouched();
}

TEST_F(PowerFixture, SleepNotesItsStartAndStopsTheTimerBeforeTheRequest) {
    for (const bool keepHidden : {false, true}) {
        SCOPED_TRACE(keepHidden);
        freshForm();
        form->MenuNoShowDialogOnPower->setChecked(true);
        form->MenuNoShowInfoWindowOnResume->setChecked(keepHidden);
        const DateTime pressed = fp.clock.now();
        bool seenDuringRequest = false;
        fp.power.whileRequest = [&] {
            seenDuringRequest = true;
            EXPECT_EQ(form->SleepStartTime, pressed);
            EXPECT_FALSE(form->Timer1.enabled());
            EXPECT_EQ(form->Window.windowState(),
                      keepHidden ? WindowState::Minimized : WindowState::Normal);
        };
        button("BtnSleep").click();
        EXPECT_TRUE(seenDuringRequest);
        // Only the resume restarts the timer.
        EXPECT_FALSE(form->Timer1.enabled());
        EXPECT_EQ(form->SleepStartTime, pressed);
        EXPECT_EQ(fp.host.closeCalls, 0);
    }
}

TEST_F(PowerFixture, TheSuspendAndResumeBroadcastsTakeOverTheSleep) {
    form->MenuNoShowDialogOnPower->setChecked(true);
    DateTime resumed = 0;
    fp.power.whileRequest = [&] {
        fp.clock.advanceMs(1'000);
        form->WMPowerBroadcast(pbt::ApmSuspend);
        fp.clock.advanceMs(1'800'000);
        resumed = fp.clock.now();
        form->WMPowerBroadcast(pbt::ApmResumeAutomatic);
    };
    button("BtnKyushi").click();
    // The sleep counts from the system's suspend, a second after the click.
    EXPECT_EQ(form->TotalSleepingSeconds, 1800);
    EXPECT_EQ(form->SleepEndTime, resumed);
    EXPECT_TRUE(form->Timer1.enabled());
}

TEST_F(PowerFixture, ARefusedSleepRestartsTheTimerAndForgetsTheSleep) {
    form->MenuNoShowDialogOnPower->setChecked(true);
    fp.power.powerStateOk = false;
    fp.clock.advanceMs(60'000);
    for (const char* name : {"BtnSleep", "BtnKyushi"}) {
        SCOPED_TRACE(name);
        button(name).click();
        expectClockUntouched();
    }
    EXPECT_TRUE(fp.dialogs.messages.empty());
}

}  // namespace
}  // namespace mk
