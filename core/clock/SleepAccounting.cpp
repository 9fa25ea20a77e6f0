#include "core/app/MainForm.h"
#include "core/common/WholeUnits.h"

namespace mk {

// The system's power broadcasts. Only sleeps that begin and end while the program runs are
// counted; a resume after a suspend the program did not see adds nothing.
long MainForm::WMPowerBroadcast(unsigned eventCode) {
    if (eventCode == pbt::ApmSuspend) {
        SleepStartTime = p_.clock.now();
        Timer1.setEnabled(false);
    }
    if (eventCode != pbt::ApmResumeAutomatic) {
        return 0;
    }
    SleepEndTime = p_.clock.now();
    // A clock set back during the sleep gives no span to add.
    if (SleepStartTime > 0 && SleepEndTime > SleepStartTime) {
        TotalSleepingSeconds += secondsBetween(SleepEndTime, SleepStartTime);
    }
    // Only a total carried over from the settings file can be negative.
    if (TotalSleepingSeconds < 0) {
        TotalSleepingSeconds = 0;
    }
    // The hourly notices count again from the new work start.
    IsShowHourMsg.clear();
    Timer1.setEnabled(true);
    return 0;
}

}  // namespace mk
