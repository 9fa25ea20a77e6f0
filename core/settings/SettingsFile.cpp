// Loading the settings file at start and keeping the clock values at close.

#include "core/app/MainForm.h"
#include "core/settings/IniValues.h"
#include "core/settings/StoredSettings.h"

namespace mk {

void MainForm::LoadSettings() {
    IIniStore& store = p_.iniFiles.open(DataFolda + "Config.ini");
    if (!store.fileExists()) {
        return;
    }
    const StoredSettings s = readStoredSettings(store, p_.locale, p_.clock.now());
    IniSystemStartTime = s.iniSystemStartTime;
    TotalSleepingSeconds = s.totalSleepingSeconds;
    MenuShowHourMsg->setChecked(s.showHourMsg);
    MenuMsgHour[static_cast<std::size_t>(s.interval)]->setChecked(true);
    MenuShowRunedMsg->setChecked(s.showRunedMsg);
    MenuMsgBox->setChecked(s.msgBox);
    MenuBalloonHint->setChecked(s.balloonHint);
    MenuVoice->setChecked(s.voice);
    SleepEndTime = s.sleepEndTime;
    MenuNoShowDialogOnPower->setChecked(s.noShowDialogOnPower);
    MenuNoShowInfoWindowOnResume->setChecked(s.noShowInfoWindowOnResume);
    if (s.conversionWriteFailed) {
        p_.dialogs.showMessage(settingsWriteErrorText(store.path()));
    }
}

void MainForm::FormCloseQuery(bool& /*canClose*/) {
    IIniStore& store = p_.iniFiles.open(DataFolda + "Config.ini");
    IniValues ini(store, p_.locale, decodeDateTime(p_.clock.now()).year);
    // Only the low 32 bits are kept, as a signed number.
    const auto sleepTotal =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(TotalSleepingSeconds));
    // The first refused write ends the saving, so the file never mixes two runs' values. The
    // program closes all the same: an unwritable file must not keep it (or the session) alive.
    const bool saved = ini.writeDateTime("SystemStartTime", "Value", SystemStartTime) &&
                       ini.writeInteger("TotalSleepingSeconds", "Value", sleepTotal) &&
                       ini.writeDateTime("SleepEndTime", "Value", SleepEndTime);
    if (!saved) {
        p_.dialogs.showMessage(settingsWriteErrorText(store.path()));
    }
}

}  // namespace mk
