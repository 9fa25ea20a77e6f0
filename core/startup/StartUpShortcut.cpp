#include "core/app/MainForm.h"

namespace mk {

// Placeholder until the start-up shortcut lands.
void MainForm::CreateShortCut(const std::string&, const std::string&, int) {}
std::string MainForm::GetSpecialFolder(int) { return {}; }
std::string MainForm::FindLinkToFile(const std::string&, const std::string&) { return {}; }
void MainForm::ReadLinkInfo(const std::string&) {}
void MainForm::BtnStartUpClick() {}
void MainForm::DetectStartUp() {}

}  // namespace mk
