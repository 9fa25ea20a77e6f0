#pragma once
// The settings file Config.ini: where it lives, and the reads and writes the program makes.

#include <optional>
#include <string>

#include "core/clock/ClockAccount.h"
#include "core/common/LocaleFormats.h"
#include "core/settings/IniStore.h"
#include "core/settings/StoredSettings.h"

namespace mk {

// The program's data folder under the user's documents, with a trailing delimiter.
std::string dataFolderPath(const std::string& documentsFolder, char delim);
// The settings file in the data folder.
std::string configFilePath(const std::string& dataFolder);

// One option the menu writes at once when it changes.
enum class Option {
    ShowHourMsg,
    Interval,
    ShowRunedMsg,
    MsgBox,
    BalloonHint,
    Voice,
    NoShowDialogOnPower,
    NoShowInfoWindowOnResume,
};

class SettingsFile {
public:
    SettingsFile(IIniStore& store, const LocaleFormats& locale) : store_(store), locale_(locale) {}

    // Everything the file holds; empty when there is no file.
    std::optional<StoredSettings> load(DateTime now);
    // Keeps the boot time, the sleep total and the work start. The first refused write ends
    // the saving, so the file never mixes two runs' values. False when refused.
    bool saveClock(const KeptClock& clock, DateTime now);
    // False when refused.
    bool saveOption(Option option, int value, DateTime now);

    std::string path() { return store_.path(); }
    IIniStore& store() { return store_; }

private:
    IIniStore& store_;
    const LocaleFormats& locale_;
};

}  // namespace mk
