#include "core/power/PowerOperations.h"

#include <array>
#include <utility>

namespace mk {

namespace {

constexpr std::array<std::pair<std::string_view, PowerAction>, 5> kPowerButtons{{
    {"BtnShutDown", PowerAction::ShutDown},
    {"BtnReboot", PowerAction::Reboot},
    {"BtnLogOff", PowerAction::LogOff},
    {"BtnSleep", PowerAction::Sleep},
    {"BtnKyushi", PowerAction::Hibernate},
}};

}  // namespace

std::optional<PowerAction> findPowerAction(std::string_view buttonName) {
    for (const auto& [name, action] : kPowerButtons) {
        if (name == buttonName) {
            return action;
        }
    }
    return std::nullopt;
}

bool isSleepAction(PowerAction action) {
    return action == PowerAction::Sleep || action == PowerAction::Hibernate;
}

std::string powerVerb(PowerAction action, const std::string& caption) {
    return isSleepAction(action) ? caption + "に" : caption;
}

std::string powerQuestion(const std::string& verb) {
    return "PCを" + verb + "しますか?";
}

std::string powerFailure(const std::string& verb) {
    return verb + "できません。";
}

void PowerControl::press(PowerAction action, const std::string& caption, IPowerHost& host) {
    const std::string verb = powerVerb(action, caption);
    if (options_.noShowDialogOnPower) {
        DoPowerAction(action, verb, host);
        return;
    }
    const BoxAnswer answer = dialogs_.messageBox(
        DialogOwner::MainWindow, powerQuestion(verb), "Mirokane?",
        {.buttons = BoxButtons::YesNo, .icon = BoxIcon::Question, .layer = BoxLayer::Normal});
    if (answer == BoxAnswer::Yes) {
        DoPowerAction(action, verb, host);
    }
}

void PowerControl::DoPowerAction(PowerAction action, const std::string& verb, IPowerHost& host) {
    if (!isSleepAction(action)) {
        if (service_.request(action) == PowerRequestResult::Refused) {
            dialogs_.showMessage(powerFailure(verb));
            return;
        }
        host.closeForSessionEnd();
        return;
    }
    host.prepareForSleep(options_.noShowInfoWindowOnResume);
    if (service_.request(action) == PowerRequestResult::Refused) {
        host.sleepRefused();
        dialogs_.showMessage(powerFailure(verb));
    }
}

}  // namespace mk
