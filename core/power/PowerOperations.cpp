#include "core/power/PowerOperations.h"

#include <array>

#include "core/app/MainForm.h"

namespace mk {

namespace {

constexpr std::array<PowerOperation, 5> kPowerOperations{{
    {"BtnShutDown", PowerRequest::ExitWindows, ewx::Shutdown, false},
    {"BtnReboot", PowerRequest::ExitWindows, ewx::Reboot, false},
    {"BtnLogOff", PowerRequest::ExitWindows, ewx::LogOff, false},
    {"BtnSleep", PowerRequest::SystemPowerState, 0, true},
    {"BtnKyushi", PowerRequest::SystemPowerState, 0, false},
}};

// Enables the privilege, prepares the clock for a sleep and makes the request.
void DoPowerAction(MainForm& form, const PowerOperation& op, const std::string& verb) {
    MainPlatform& p = form.platform();
    if (!p.power.enableShutdownPrivilege()) {
        p.dialogs.showMessage(powerFailure(verb));
        return;
    }
    if (op.request == PowerRequest::ExitWindows) {
        // Closing goes through the normal path, so the settings are written on the way out,
        // whatever the system made of the request.
        p.power.exitWindows(op.exitFlags, 0);
        p.host.close();
        return;
    }

    // The same hand-over as the suspend broadcast: the resume counts from here and restarts
    // the timer.
    const DateTime sleepStartBefore = form.SleepStartTime;
    const bool timerWasRunning = form.Timer1.enabled();
    form.SleepStartTime = p.clock.now();
    form.Timer1.setEnabled(false);
    if (form.MenuNoShowInfoWindowOnResume->checked()) {
        form.Window.setWindowState(WindowState::Minimized);
    }
    if (!p.power.setSystemPowerState(op.suspend, false)) {
        // A refused request brings no suspend and no resume, so nothing else would restart
        // the timer; the sleep that never began must not count either.
        form.SleepStartTime = sleepStartBefore;
        form.Timer1.setEnabled(timerWasRunning);
    }
}

}  // namespace

const PowerOperation* findPowerOperation(std::string_view buttonName) {
    for (const PowerOperation& op : kPowerOperations) {
        if (op.button == buttonName) {
            return &op;
        }
    }
    return nullptr;
}

std::string powerVerb(const PowerOperation& op, const std::string& caption) {
    return op.request == PowerRequest::SystemPowerState ? caption + "に" : caption;
}

std::string powerQuestion(const std::string& verb) {
    return "PCを" + verb + "しますか?";
}

std::string powerFailure(const std::string& verb) {
    return verb + "できません。";
}

void MainForm::BtnRebootClick(Button& sender) {
    const PowerOperation* op = findPowerOperation(sender.name());
    if (op == nullptr) {
        return;
    }
    const std::string verb = powerVerb(*op, sender.caption());
    if (MenuNoShowDialogOnPower->checked()) {
        DoPowerAction(*this, *op, verb);
        return;
    }
    const int answer = p_.dialogs.messageBox(DialogOwner::MainWindow, powerQuestion(verb),
                                             "Mirokane?", mb::YesNo | mb::IconQuestion);
    if (answer == mb::IdYes) {
        DoPowerAction(*this, *op, verb);
    }
}

}  // namespace mk
