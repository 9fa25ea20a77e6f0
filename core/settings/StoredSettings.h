#pragma once
// What the settings file holds, read in one pass while the main window is created.

#include <cstdint>
#include <string>

#include "core/clock/ClockAccount.h"
#include "core/common/DateTime.h"
#include "core/common/LocaleFormats.h"
#include "core/notify/Reminders.h"
#include "core/power/PowerOperations.h"
#include "core/settings/IniStore.h"

namespace mk {

// The defaults are the menu's stored check marks, so a missing key changes nothing.
struct StoredSettings {
    KeptClock clock;
    ReminderOptions reminders;
    PowerOptions power;
    // The conversion of the former notification setting could not be written.
    bool conversionWriteFailed = false;
};

// Reads every value in the file's order. The former single notification setting is converted
// to the two switches on the way, the only write of the loading step.
StoredSettings readStoredSettings(IIniStore& store, const LocaleFormats& locale, DateTime now);

// A kept work-start time lies no more than one calendar year away from now.
bool withinAdjacentYears(DateTime value, DateTime now);

// The message shown once when the settings file refuses a write.
std::string settingsWriteErrorText(const std::string& path);

}  // namespace mk
