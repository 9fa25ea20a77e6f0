#include "core/settings/SettingsFile.h"

#include "core/settings/IniValues.h"

namespace mk {

namespace {

struct OptionKey {
    const char* section;
    const char* key;
};

OptionKey keyOf(Option option) {
    switch (option) {
        case Option::ShowHourMsg:
            return {"ShowHourMsg", "Value"};
        case Option::Interval:
            return {"ShowHourMsg", "Interval"};
        case Option::ShowRunedMsg:
            return {"ShowRunedMsg", "Value"};
        case Option::MsgBox:
            return {"MsgShowStyle", "MsgBox"};
        case Option::BalloonHint:
            return {"MsgShowStyle", "BalloonHint"};
        case Option::Voice:
            return {"MsgShowStyle", "Voice"};
        case Option::NoShowDialogOnPower:
            return {"NoShowDialogOnPower", "Value"};
        case Option::NoShowInfoWindowOnResume:
            break;
    }
    return {"NoShowInfoWindowOnResume", "Value"};
}

}  // namespace

std::string dataFolderPath(const std::string& documentsFolder, char delim) {
    return documentsFolder + delim + "Tessolbu" + delim + "KadriloData" + delim;
}

std::string configFilePath(const std::string& dataFolder) {
    return dataFolder + "Config.ini";
}

std::optional<StoredSettings> SettingsFile::load(DateTime now) {
    if (!store_.fileExists()) {
        return std::nullopt;
    }
    return readStoredSettings(store_, locale_, now);
}

bool SettingsFile::saveClock(const KeptClock& clock, DateTime now) {
    IniValues ini(store_, locale_, now);
    // Only the low 32 bits are kept, as a signed number.
    const auto sleepTotal =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(clock.totalSleepingSeconds));
    return ini.writeDateTime("SystemStartTime", "Value", clock.systemStartTime) &&
           ini.writeInteger("TotalSleepingSeconds", "Value", sleepTotal) &&
           ini.writeDateTime("SleepEndTime", "Value", clock.sleepEndTime);
}

bool SettingsFile::saveOption(Option option, int value, DateTime now) {
    IniValues ini(store_, locale_, now);
    const OptionKey k = keyOf(option);
    return ini.writeInteger(k.section, k.key, value);
}

}  // namespace mk
