// The popup menu's option items: each click writes the item's new state at once.

#include "core/app/MainForm.h"
#include "core/settings/IniValues.h"
#include "core/settings/StoredSettings.h"

namespace mk {

namespace {

// The menu keeps its new mark even when the file refuses it; the user is told once.
void saveOption(MainForm& form, const std::string& section, const std::string& key,
                std::int32_t value) {
    MainPlatform& p = form.platform();
    // The name is appended directly, so DataFolda must already end with a delimiter. The store
    // belongs to the factory, which keeps it alive beyond this call.
    IIniStore& store = p.iniFiles.open(form.DataFolda + "Config.ini");
    IniValues ini(store, p.locale, decodeDateTime(p.clock.now()).year);
    if (!ini.writeInteger(section, key, value)) {
        p.dialogs.showMessage(settingsWriteErrorText(store.path()));
    }
}

// Stores the mark as it stands at the call, so a handler that flips the mark itself must do so
// first.
void saveSwitch(MainForm& form, const std::string& section, const std::string& key,
                const MenuItem& item) {
    saveOption(form, section, key, item.checked() ? 1 : 0);
}

}  // namespace

void MainForm::MenuShowHourMsgClick() {
    // Flipped before saving: an unchecked item becomes checked and "Value" is written as 1.
    MenuShowHourMsg->setChecked(!MenuShowHourMsg->checked());
    saveSwitch(*this, "ShowHourMsg", "Value", *MenuShowHourMsg);
}

void MainForm::MenuMsgHourClick(MenuItem& sender) {
    // The tag is both the index into MenuMsgHour and the number stored as "Interval". Tags outside
    // 1 to 5, such as 0 or 6, change neither the mark nor the file, and the check keeps the index
    // below in range.
    const int n = sender.tag;
    if (n < 1 || n > 5) {
        return;
    }
    MenuMsgHour[static_cast<std::size_t>(n)]->setChecked(true);
    saveOption(*this, "ShowHourMsg", "Interval", n);
}

void MainForm::MenuShowRunedMsgClick() {
    saveSwitch(*this, "ShowRunedMsg", "Value", *MenuShowRunedMsg);
}

void MainForm::MenuMsgBoxClick() {
    saveSwitch(*this, "MsgShowStyle", "MsgBox", *MenuMsgBox);
}

void MainForm::MenuBalloonHintClick() {
    saveSwitch(*this, "MsgShowStyle", "BalloonHint", *MenuBalloonHint);
}

void MainForm::MenuVoiceClick() {
    saveSwitch(*this, "MsgShowStyle", "Voice", *MenuVoice);
}

void MainForm::MenuNoShowDialogOnPowerClick() {
    saveSwitch(*this, "NoShowDialogOnPower", "Value", *MenuNoShowDialogOnPower);
}

void MainForm::MenuNoShowInfoWindowOnResumeClick() {
    MenuNoShowInfoWindowOnResume->setChecked(!MenuNoShowInfoWindowOnResume->checked());
    saveSwitch(*this, "NoShowInfoWindowOnResume", "Value", *MenuNoShowInfoWindowOnResume);
}

}  // namespace mk
