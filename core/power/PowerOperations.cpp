/*
 * Turns a click on a power button into a request to the system and carries out what the answer
 * calls for. A press asks the user unless the options skip that, readies the host for a sleep and
 * makes the request. An immediate answer and a later one both end in follow, which closes, undoes
 * the sleep, reports or waits. The pending request links the two calls, and while it is set
 * further presses are dropped.
 */
#include "core/power/PowerOperations.h"

namespace mk {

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
    if (waiting_) {
        return;
    }
    // Sleep captioned スリープ gives スリープに, so the question reads PCをスリープにしますか?; ログオフ stays as it is.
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

void PowerControl::answered(PowerRequestResult result, IPowerHost& host) {
    if (!waiting_ || result == PowerRequestResult::Pending) {
        return;
    }
    // The request is moved out and the wait ended before acting on it, so waitingForAnswer is
    // already false while a refusal is shown.
    const Request request = std::move(*waiting_);
    waiting_.reset();
    follow(request, result, host);
}

void PowerControl::DoPowerAction(PowerAction action, const std::string& verb, IPowerHost& host) {
    if (isSleepAction(action)) {
        // This must precede the request, which may return only after the PC has resumed.
        host.prepareForSleep(options_.noShowInfoWindowOnResume);
    }
    follow({.action = action, .verb = verb}, service_.request(action), host);
}

void PowerControl::follow(const Request& request, PowerRequestResult result, IPowerHost& host) {
    const bool sleep = isSleepAction(request.action);
    switch (result) {
        case PowerRequestResult::Requested:
            // A sleep is over or under way; the suspend and resume events take it from here.
            if (!sleep) {
                host.closeForSessionEnd();
            }
            return;
        case PowerRequestResult::Pending:
            // The verb is kept too, since a later refusal names the action with it.
            waiting_ = request;
            return;
        case PowerRequestResult::Refused:
            // The sleep is undone before the user is told.
            if (sleep) {
                host.sleepRefused();
            }
            dialogs_.showMessage(powerFailure(request.verb));
            return;
        case PowerRequestResult::Unanswered:
            // No one said no, so nothing is said; a sleep that still comes brings its own
            // suspend event.
            if (sleep) {
                host.sleepRefused();
            }
            return;
    }
}

}  // namespace mk
