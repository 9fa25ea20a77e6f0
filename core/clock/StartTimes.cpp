#include <optional>
#include <string>

#include "core/app/MainForm.h"
#include "core/clock/StartTimeRules.h"
#include "core/clock/WmiDate.h"

namespace mk {

bool MainForm::IsWow64() {
    const std::optional<bool> wow64 = p_.os.isWow64Process();
    // Without IsWow64Process the version decides: 5.2 (XP x64, Server 2003) and later count.
    return wow64.has_value() ? *wow64 : p_.os.versionAtLeast(5, 2);
}

// Runs once per run, from the tick driver. A failing WMI source counts as having found
// nothing: its error is shown once and the window still becomes operable.
void MainForm::DetermineStartTimes() {
    IClock& clock = p_.clock;

    const DateTime now = clock.now();
    SystemStartTime = bootTimeFromUptime(now, clock.uptimeMilliseconds());

    WindowsInstallTime =
        installTimeFrom(p_.installDate.read(installDateAccessMask(IsWow64())), clock);

    LastLogOnTime = 0;
    if (GettingSystemStartTimeOnStartup) {
        // A start-up launch comes right after the log-on: the program's start stands for both.
        SleepEndTime = AppStartTime;
        LastLogOnTime = AppStartTime;
    } else if (IsVista) {
        std::optional<std::string> failure;

        // Resumes before the boot belong to another session of the PC.
        if (SleepEndTime < SystemStartTime) {
            SleepEndTime = SystemStartTime;
        }
        const std::string query =
            resumeEventQuery(wmiQueryOperand(SleepEndTime, clock.currentUtcOffsetMinutes()));
        std::optional<DateTime> resumed;
        std::optional<SourceError> error =
            p_.resumeEvents.query(query, [&](const ResumeRecord& record) {
                if (!isResumeRecord(record)) {
                    return true;
                }
                resumed = WmiDateToDateTime(*record.timeGenerated, clock);
                if (!resumed) {
                    failure = wmiDateErrorText(*record.timeGenerated);
                }
                return false;
            });
        if (error && !failure) {
            failure = error->message;
        }
        if (resumed && !error) {
            SleepEndTime = *resumed;
        }

        std::optional<DateTime> loggedOn;
        std::optional<std::string> logonFailure;
        error = p_.logonSessions.query(kLogonSessionQuery, [&](const std::string& startTime) {
            if (startTime.empty()) {
                return true;
            }
            loggedOn = WmiDateToDateTime(startTime, clock);
            if (!loggedOn) {
                logonFailure = wmiDateErrorText(startTime);
            }
            return false;
        });
        if (error && !logonFailure) {
            logonFailure = error->message;
        }
        if (loggedOn && !error) {
            LastLogOnTime = *loggedOn;
        }
        if (!failure) {
            failure = logonFailure;
        }

        if (failure) {
            p_.dialogs.showMessage(*failure);
        }
    }

    if (SystemStartTime > 0) {
        TempSystemStartTime = 0;
        if (IniSystemStartTime > 0 && !isSameBoot(SystemStartTime, IniSystemStartTime)) {
            TotalSleepingSeconds = 0;
        }
        if (SleepEndTime < SystemStartTime) {
            SleepEndTime = SystemStartTime;
        }
        if (SleepEndTime < LastLogOnTime) {
            SleepEndTime = LastLogOnTime;
        }
        TrayIcon1.setPopupMenu(&PopupMenu1);
    }

    GroupBoxPower->setEnabled(true);
    BtnStartUp->setEnabled(true);
    BtnMinimize->setEnabled(true);
    BtnClose->setEnabled(true);
    BtnExpand->setEnabled(true);
    TrayIcon1.setHint("Mirokane?");
    HideTaskbarButton();
}

}  // namespace mk
