#include <algorithm>

#include "core/app/MainForm.h"
#include "core/clock/ElapsedText.h"
#include "core/common/WholeUnits.h"

namespace mk {

// Refreshes the texts, the tray hint and the lower half of the window. Called with the
// determined boot time (full display) or with the provisional one (first line and layout only).
void MainForm::ShowElapsedTime(DateTime bootTime) {
    const DateTime now = p_.clock.now();
    const ElapsedParts sinceBoot = SplitElapsed(bootTime, now);
    const bool full = bootTime == SystemStartTime;

    std::string workText;
    std::string workingText;
    if (full) {
        const std::int64_t run = secondsBetween(bootTime, now);
        std::int64_t work = run - TotalSleepingSeconds;
        // A total kept from another boot can exceed the running time; it is dropped.
        if (work < 0) {
            work = run;
            TotalSleepingSeconds = 0;
        }
        workingText = workingTimeText(work);

        // Work cannot have started before the boot or before the log-on.
        if (SleepEndTime < bootTime) {
            SleepEndTime = bootTime;
        }
        if (SleepEndTime < LastLogOnTime) {
            SleepEndTime = LastLogOnTime;
        }
        workText = workStartText(secondsBetween(SleepEndTime, now), IsVista);
    }

    const std::string runningText = runningTimeText(sinceBoot);
    if (full) {
        TrayIcon1.setHint(trayHintText(runningText, workText));
    }

    if (Window.windowState() != WindowState::Normal) {
        return;
    }

    std::string headline = "PC起動から　　　" + runningText;
    if (full) {
        headline += "\r\nPC作業開始から　" + workText;
        LblWorkTime->setCaption(workingText);
        LblSystemStartTime->setCaption(systemStartTimeText(bootTime, p_.locale));
        LblSystemStartTime->setTop(LblWorkTime->top() + LblWorkTime->height() + 5);
    }
    Label1->setCaption(headline);

    if (WindowsInstallTime > 0) {
        LblAfterInstallTime->setCaption(installAgeText(SplitElapsed(WindowsInstallTime, now)));
        LblInstallTime->setCaption(installDateText(WindowsInstallTime, p_.locale));
        Panel1->setWidth(std::max(LblInstallTime->width(), LblAfterInstallTime->width()) + 10);
    } else if (Panel1->visible()) {
        LblAfterInstallTime->setCaption(kUnknownInstallAgeText);
        LblInstallTime->setCaption(kUnknownInstallDateText);
    }

    LblAfterInstallTime->setTop(LblSystemStartTime->top() + LblSystemStartTime->height() + 5);
    LblInstallTime->setTop(LblAfterInstallTime->top() + LblAfterInstallTime->height() + 5);
    Panel1->setHeight(LblInstallTime->top() + LblInstallTime->height() + 5);

    const Control& above = Panel1->visible() ? static_cast<const Control&>(*Panel1) : *BtnExpand;
    BtnClose->setTop(above.top() + above.height() + 10);
    BtnMinimize->setTop(BtnClose->top());
    BtnStartUp->setTop(BtnClose->top());
    Window.setClientHeight(BtnClose->top() + BtnClose->height() + 10);
    if (BtnClose->left() + BtnClose->width() < Panel1->left() + Panel1->width()) {
        Window.setClientWidth(Panel1->width() + 5);
    } else {
        Window.setClientWidth(BtnClose->left() + BtnClose->width() + 5);
    }
}

}  // namespace mk
