#include "core/settings/StoredSettings.h"

#include <cstdlib>

#include "core/settings/IniValues.h"

namespace mk {

bool withinAdjacentYears(DateTime value, DateTime now) {
    return std::abs(decodeDateTime(value).year - decodeDateTime(now).year) < 2;
}

std::string settingsWriteErrorText(const std::string& path) {
    return "設定ファイル「" + path + "」に書き込めませんでした。";
}

StoredSettings readStoredSettings(IIniStore& store, const LocaleFormats& locale, DateTime now) {
    IniValues ini(store, locale, decodeDateTime(now).year);
    StoredSettings s;

    s.iniSystemStartTime = ini.readDateTime("SystemStartTime", "Value", 0);
    s.totalSleepingSeconds = ini.readInteger("TotalSleepingSeconds", "Value", 0);
    // A sleep total without the boot it belongs to means nothing.
    if (s.iniSystemStartTime == 0) {
        s.totalSleepingSeconds = 0;
    }

    s.showHourMsg = ini.readBool("ShowHourMsg", "Value", false);
    // Only the five intervals of the menu exist; anything else keeps one hour.
    const std::int32_t interval = ini.readInteger("ShowHourMsg", "Interval", 1);
    s.interval = interval >= 1 && interval <= 5 ? interval : 1;
    s.showRunedMsg = ini.readBool("ShowRunedMsg", "Value", false);

    // Former versions kept one choice, box (0) or balloon (other); it becomes two switches.
    bool formerBox = true;
    if (store.sectionHasKey("MsgShowStyle", "Value")) {
        formerBox = ini.readInteger("MsgShowStyle", "Value", 0) == 0;
        const bool written = ini.writeBool("MsgShowStyle", "MsgBox", formerBox) &&
                             ini.writeBool("MsgShowStyle", "BalloonHint", !formerBox);
        // The former key stays until the conversion is safely written.
        if (!written || !store.deleteKey("MsgShowStyle", "Value")) {
            s.conversionWriteFailed = true;
        }
    }
    s.msgBox = ini.readBool("MsgShowStyle", "MsgBox", true);
    s.balloonHint = ini.readBool("MsgShowStyle", "BalloonHint", false);
    s.voice = ini.readBool("MsgShowStyle", "Voice", false);
    if (s.conversionWriteFailed) {
        // The file still holds the former choice; the menu follows it all the same.
        s.msgBox = formerBox;
        s.balloonHint = !formerBox;
    }

    s.sleepEndTime = ini.readDateTime("SleepEndTime", "Value", 0);
    if (!withinAdjacentYears(s.sleepEndTime, now)) {
        s.sleepEndTime = 0;
    }

    s.noShowDialogOnPower = ini.readBool("NoShowDialogOnPower", "Value", false);
    s.noShowInfoWindowOnResume = ini.readBool("NoShowInfoWindowOnResume", "Value", false);
    return s;
}

}  // namespace mk
