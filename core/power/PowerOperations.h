#pragma once
// What each power button does, and the texts around it: a fixed table and pure functions, kept
// apart from the handler that carries them out.

#include <optional>
#include <string>
#include <string_view>

#include "core/common/OptionRow.h"
#include "core/forms/Dialogs.h"
#include "core/power/PowerService.h"

namespace mk {

struct PowerOptions {
    bool noShowDialogOnPower = false;       // act without asking first
    bool noShowInfoWindowOnResume = false;  // minimise the window before a sleep
};

inline constexpr OptionRow<PowerOptions> kPowerOptionRows[] = {
    {.section = "NoShowDialogOnPower",
     .key = "Value",
     .member = &PowerOptions::noShowDialogOnPower},
    {.section = "NoShowInfoWindowOnResume",
     .key = "Value",
     .member = &PowerOptions::noShowInfoWindowOnResume},
};
inline std::span<const OptionRow<PowerOptions>> optionRows(const PowerOptions&) {
    return kPowerOptionRows;
}

// Sleep and hibernation put the PC into a state and return; the others end the session.
bool isSleepAction(PowerAction action);

// The verb the texts use: the caption, with "に" for the two that put the PC into a state.
std::string powerVerb(PowerAction action, const std::string& caption);

std::string powerQuestion(const std::string& verb);
std::string powerFailure(const std::string& verb);

// What a power action needs from the main window around the request.
class IPowerHost {
public:
    virtual ~IPowerHost() = default;
    // Before a sleep or hibernation: the same hand-over as the suspend event (the sleep start is
    // noted and the timer stops), and the window minimised when asked.
    virtual void prepareForSleep(bool minimise) = 0;
    // The system refused the sleep: no suspend and no resume follow, so everything
    // prepareForSleep changed goes back as it was.
    virtual void sleepRefused() = 0;
    // After a shut down, restart or log off was requested: close through the normal path, so
    // the settings are written on the way out.
    virtual void closeForSessionEnd() = 0;
};

// The five power buttons: ask, then request.
class PowerControl {
public:
    PowerControl(IPowerService& service, IDialogs& dialogs)
        : service_(service), dialogs_(dialogs) {}

    PowerOptions& options() { return options_; }
    const PowerOptions& options() const { return options_; }

    // A click on the button captioned `caption`. While the system has not yet answered the
    // last request (its password prompt may be up), a click does nothing.
    void press(PowerAction action, const std::string& caption, IPowerHost& host);

    // The system's later answer to the request that is waiting for one; nothing when none is.
    void answered(PowerRequestResult result, IPowerHost& host);
    bool waitingForAnswer() const { return waiting_.has_value(); }

private:
    struct Request {
        PowerAction action;
        std::string verb;
    };

    void DoPowerAction(PowerAction action, const std::string& verb, IPowerHost& host);
    void follow(const Request& request, PowerRequestResult result, IPowerHost& host);

    IPowerService& service_;
    IDialogs& dialogs_;
    PowerOptions options_;
    std::optional<Request> waiting_;
};

}  // namespace mk
