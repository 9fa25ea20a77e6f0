#pragma once
// What each power button does: a fixed table, kept apart from the handler that carries it out.

#include <string>
#include <string_view>

namespace mk {

enum class PowerRequest {
    ExitWindows,       // ends the session or the system; the program closes itself afterwards
    SystemPowerState,  // sleep or hibernation; the program keeps running
};

struct PowerOperation {
    std::string_view button;  // the control's name
    PowerRequest request;
    unsigned exitFlags = 0;  // for ExitWindows
    bool suspend = false;    // for SystemPowerState: true for sleep, false for hibernation
};

// The operation of a power button, or nullptr for any other control.
const PowerOperation* findPowerOperation(std::string_view buttonName);

// The verb the texts use: the caption, with "に" for the two that put the PC into a state.
std::string powerVerb(const PowerOperation& op, const std::string& caption);

std::string powerQuestion(const std::string& verb);
std::string powerFailure(const std::string& verb);

}  // namespace mk
