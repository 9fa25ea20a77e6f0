#pragma once
// What the settings file holds for the main window, read in one pass while it is created: each
// owner's value, read through the owner's rows.

#include <optional>

#include "core/clock/ClockAccount.h"
#include "core/common/DateTime.h"
#include "core/common/LocaleFormats.h"
#include "core/notify/Reminders.h"
#include "core/power/PowerOperations.h"
#include "core/settings/IniStore.h"

namespace mk {

// The defaults are the owners' default values, so a missing key changes nothing.
struct StoredSettings {
    KeptClock clock;
    ReminderOptions reminders;
    PowerOptions power;
    // The conversion of the former notification setting could not be written.
    bool conversionWriteFailed = false;
};

// Reads every value. The former single notification setting is converted to the two switches
// on the way, the only write of the loading step.
StoredSettings readStoredSettings(IIniStore& store, const LocaleFormats& locale, DateTime now);
// The same, or nothing when there is no file.
std::optional<StoredSettings> loadStoredSettings(IIniStore& store, const LocaleFormats& locale,
                                                 DateTime now);

}  // namespace mk
