// The program entry: one copy per log-on session, then the main window and the version dialog,
// then the message loop; or, started by that copy with a private switch, the child that runs
// the work-start queries.

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>

#include "core/app/MainForm.h"
#include "core/app/ProgramEntry.h"
#include "core/startup/StartUpShortcut.h"
#include "platform/win32/about/VersionDialog.h"
#include "platform/win32/clock/ClockServices.h"
#include "platform/win32/notify/SpeechServices.h"
#include "platform/win32/power/PowerServices.h"
#include "platform/win32/settings/IniServices.h"
#include "platform/win32/startup/ShortcutServices.h"
#include "platform/win32/app/DesktopServicesWin.h"
#include "platform/win32/app/MainWindow.h"
#include "platform/win32/clock/WorkStartChild.h"
#include "platform/win32/common/Handles.h"
#include "platform/win32/common/MessageLoop.h"
#include "platform/win32/common/Unicode.h"

namespace {

using namespace mk;
using namespace mk::win;

GuardWait waitForGuard(HANDLE mutex) {
    switch (WaitForSingleObject(mutex, 0)) {
        case WAIT_OBJECT_0:
            return GuardWait::Acquired;
        case WAIT_ABANDONED:
            return GuardWait::Abandoned;
        case WAIT_TIMEOUT:
            return GuardWait::TimedOut;
        default:
            return GuardWait::Failed;
    }
}

int screenDpi() {
    const WindowDc screen(nullptr);
    const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSX);
    return dpi > 0 ? dpi : 96;
}

// Makes the version dialog when it is first asked for, so that its window, its logo and the
// decoder cost nothing at start-up or while it is never opened.
class VersionDialogSlot : public IVersionDialog {
public:
    void showModal() override {
        if (!dialog && make) {
            dialog = make();
        }
        if (dialog) {
            dialog->showModal();
        }
    }
    std::function<std::unique_ptr<VersionDialogWindow>()> make;
    std::unique_ptr<VersionDialogWindow> dialog;
};

int run(HINSTANCE instance) {
    // The guard's handle is kept for the life of the process; the system releases it at exit.
    HANDLE guard = CreateMutexW(nullptr, FALSE, widen(std::string(kMutexName)).c_str());
    if (refuseSecondCopy(waitForGuard(guard))) {
        MessageBoxW(nullptr, widen(std::string(kAlreadyRunningText)).c_str(),
                    widen(std::string(kAppTitle)).c_str(), messageBoxFlags(kAlreadyRunningStyle));
        return 0;
    }

    const SystemFacts facts = systemFacts();
    std::unique_ptr<WaitingWorkStartChild> waitingChild;

    ComApartment com;
    const INITCOMMONCONTROLSEX icc{.dwSize = sizeof(INITCOMMONCONTROLSEX),
                                   .dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    MainWindow::registerClasses(instance);

    FontCache fonts;
    TextMetrics metrics(fonts);
    MainWindow window(instance, fonts);
    VersionDialogSlot versionDialog;
    const OwnerResolver owners = [&](DialogOwner owner) -> HWND {
        switch (owner) {
            case DialogOwner::MainWindow:
                return window.hwnd();
            case DialogOwner::VersionWindow:
                return versionDialog.dialog ? versionDialog.dialog->hwnd() : window.hwnd();
            default:
                return nullptr;
        }
    };
    Dialogs dialogs(owners);
    Shell shell(owners);
    Taskbar taskbar([&] { return window.hwnd(); });
    Folders folders;
    auto clock = makeClock();
    auto registry = makeInstallDateRegistry();
    RegistryInstallDate installDate(*registry, *clock, facts.wow64);
    // WMI runs in a child copy of the program: its libraries would stay loaded here for good.
    ChildWorkStartQueries workStartQueries(workStartChildRunner(waitingChild));
    EventLogResumes resumeEvents(workStartQueries, *clock);
    LogonSessionStarts logonSessions(workStartQueries, *clock);
    auto iniFiles = makeIniStoreFactory();
    auto shortcuts = makeShortcutService();
    auto power = makePowerService();
    auto voice = makeVoice(folderPart(folders.executablePath(), '\\'));
    const int dpi = screenDpi();

    MainForm form(AppPlatform{.clock = *clock,
                              .metrics = metrics,
                              .host = window,
                              .dialogs = dialogs,
                              .taskbar = taskbar,
                              .shell = shell,
                              .folders = folders,
                              .installDate = installDate,
                              .resumeEvents = resumeEvents,
                              .logonSessions = logonSessions,
                              .iniFiles = *iniFiles,
                              .shortcuts = *shortcuts,
                              .power = *power,
                              .voice = *voice,
                              .versionDialog = versionDialog,
                              .locale = userLocaleFormats(),
                              .workHistory = facts.workHistory,
                              .dpi = dpi});
    window.create(form);
    try {
        form.FormCreate();
    } catch (const std::exception& e) {
        // The rest of the creation is skipped; the window still comes up and can be closed.
        showError(window.hwnd(), e.what());
        form.Timer1.setEnabled(true);
    }

    versionDialog.make = [&] {
        return makeVersionDialog(
            VersionDialogDeps{instance, window.hwnd(), iniFiles->open(form.configPath()), dpi});
    };

    window.showCentred();
    // The work-start queries' child starts once the window is up, and loads WMI while the first
    // tick comes. A start-up launch determines without the queries, and a system that keeps no
    // work history is never asked.
    if (form.startMode() == StartMode::Normal && facts.workHistory == WorkHistory::Kept) {
        waitingChild = WaitingWorkStartChild::start();
    }
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (handleDialogKey(msg)) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // The query child answers and ends: before the single-instance guard, which is the window's.
    if (const auto arguments = workStartChildArguments()) {
        return answerWorkStartQueries(*arguments);
    }
    return run(instance);
}
