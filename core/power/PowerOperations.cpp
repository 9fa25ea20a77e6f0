#include "core/app/MainForm.h"

namespace mk {

// Placeholder until the power operations land.
void MainForm::BtnRebootClick(Button&) {}

}  // namespace mk
