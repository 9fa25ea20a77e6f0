#include "core/app/MainForm.h"

namespace mk {

// Placeholder until the notifications land.
void MainForm::CheckNotifications(DateTime) {}
void MainForm::ShowNotice(const std::string&, NoticeKind, int) {}
bool MainForm::LoadVoiceEngine() { return false; }

}  // namespace mk
