#include "core/app/MainForm.h"

namespace mk {

// Placeholder until the settings file lands.
void MainForm::LoadSettings() {}
void MainForm::FormCloseQuery(bool&) {}
void MainForm::MenuShowHourMsgClick() {}
void MainForm::MenuMsgHourClick(MenuItem& sender) { sender.setChecked(true); }
void MainForm::MenuShowRunedMsgClick() {}
void MainForm::MenuMsgBoxClick() {}
void MainForm::MenuBalloonHintClick() {}
void MainForm::MenuVoiceClick() {}
void MainForm::MenuNoShowDialogOnPowerClick() {}
void MainForm::MenuNoShowInfoWindowOnResumeClick() {}

}  // namespace mk
