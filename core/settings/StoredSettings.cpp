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
    IniValues ini(store, locale, now);
    StoredSettings s;

    s.clock.systemStartTime = ini.readDateTime("SystemStartTime", "Value", 0);
    s.clock.totalSleepingSeconds = ini.readInteger("TotalSleepingSeconds", "Value", 0);
    // A sleep total without the boot it belongs to means nothing.
    if (s.clock.systemStartTime == 0) {
        s.clock.totalSleepingSeconds = 0;
    }

    s.reminders.hourly = ini.readBool("ShowHourMsg", "Value", false);
    // Only the five intervals of the menu exist; anything else keeps one hour.
    const std::int32_t interval = ini.readInteger("ShowHourMsg", "Interval", 1);
    s.reminders.interval = validInterval(interval);
    s.reminders.daily = ini.readBool("ShowRunedMsg", "Value", false);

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
    s.reminders.styles.msgBox = ini.readBool("MsgShowStyle", "MsgBox", true);
    s.reminders.styles.balloonHint = ini.readBool("MsgShowStyle", "BalloonHint", false);
    s.reminders.styles.voice = ini.readBool("MsgShowStyle", "Voice", false);
    if (s.conversionWriteFailed) {
        // The file still holds the former choice; the menu follows it all the same.
        s.reminders.styles.msgBox = formerBox;
        s.reminders.styles.balloonHint = !formerBox;
    }

    s.clock.sleepEndTime = ini.readDateTime("SleepEndTime", "Value", 0);
    if (!withinAdjacentYears(s.clock.sleepEndTime, now)) {
        s.clock.sleepEndTime = 0;
    }

    s.power.noShowDialogOnPower = ini.readBool("NoShowDialogOnPower", "Value", false);
    s.power.noShowInfoWindowOnResume = ini.readBool("NoShowInfoWindowOnResume", "Value", false);
    return s;
}

}  // namespace mk
