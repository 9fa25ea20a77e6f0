#include "core/app/MainForm.h"
#include "core/clock/ElapsedText.h"
#include "core/clock/StartTimeRules.h"
#include "core/common/WholeUnits.h"

namespace mk {

namespace {

// A launch by the start-up shortcut leaves the system this long to settle before the event
// log and the log-on sessions are asked.
constexpr std::int64_t kStartUpWaitMs = 60'000;

}  // namespace

// Runs on every tick of Timer1 (500 ms), on the GUI thread. The message pass in the middle
// may run a power broadcast, a menu command or a nested tick.
void MainForm::Timer1Timer() {
    IClock& clock = p_.clock;

    if (IsStart) {
        IsStart = false;
        TempSystemStartTime = provisionalBootTime(clock.now(), clock.uptimeMilliseconds());
        if (TempSystemStartTime > 0) {
            ShowElapsedTime(TempSystemStartTime);
        }
        BtnMinimize->setEnabled(true);
        if (!IsStartUpStart) {
            DetermineStartTimes();
            HideTaskbarButton();
        }
        return;
    }

    if (IsStartUpStart) {
        const DateTime waitEnd = addMilliseconds(AppStartTime, kStartUpWaitMs);
        const DateTime now = clock.now();
        if (toMilliseconds(now) < toMilliseconds(waitEnd)) {
            TrayIcon1.setHint(startUpWaitHint(minutesBetween(waitEnd, now) + 1));
            if (TempSystemStartTime > 0) {
                ShowElapsedTime(TempSystemStartTime);
            }
            return;
        }
        if (!GettingSystemStartTimeOnStartup) {
            GettingSystemStartTimeOnStartup = true;
            DetermineStartTimes();
        }
    }

    // Until the boot time is known the provisional one is shown and nothing is notified.
    if (TempSystemStartTime > 0) {
        ShowElapsedTime(TempSystemStartTime);
        return;
    }
    if (SystemStartTime <= 0) {
        return;
    }
    ShowElapsedTime(SystemStartTime);
    p_.host.processMessages();
    CheckNotifications(clock.now());
    HideTaskbarButton();
}

}  // namespace mk
