#include "core/app/MainForm.h"

namespace mk {

// Placeholder until the run-time accounting lands.
void MainForm::Timer1Timer() {}
void MainForm::DetermineStartTimes() {}
long MainForm::WMPowerBroadcast(unsigned) { return 0; }
void MainForm::ShowElapsedTime(DateTime) {}
bool MainForm::IsWow64() { return false; }

}  // namespace mk
