// The program entry: `--print-times` without a display, then one copy per user, then the main
// window, the tray icon and the version dialog, then the event loop.

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QScreen>
#include <QSocketNotifier>
#include <QStyleFactory>

#include <cmath>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

#include "core/app/MainForm.h"
#include "core/app/ProgramEntry.h"
#include "core/settings/IniFile.h"
#include "core/settings/SettingsFile.h"
#include "platform/linux/about/CurlHead.h"
#include "platform/linux/app/EndSignals.h"
#include "platform/linux/app/PrintTimes.h"
#include "platform/linux/app/SingleInstance.h"
#include "platform/linux/clock/Clock.h"
#include "platform/linux/clock/InstallDate.h"
#include "platform/linux/clock/ResumeSource.h"
#include "platform/linux/notify/SharedObjectSpeech.h"
#include "platform/linux/power/LogindPower.h"
#include "platform/linux/power/SleepListener.h"
#include "platform/linux/session/LogonSession.h"
#include "platform/linux/settings/FileSync.h"
#include "platform/linux/settings/Folders.h"
#include "platform/linux/startup/AutostartService.h"
#include "platform/qt/about/VersionDialog.h"
#include "platform/qt/app/MainWindow.h"
#include "platform/qt/common/FormServices.h"

namespace {

using namespace mk;

bool hasArgument(int argc, char** argv, const char* wanted) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], wanted) == 0) {
            return true;
        }
    }
    return false;
}

int printTimes() {
    lnx::Clock clock;
    lnx::Folders folders;
    lnx::InstallDateSource installDate;
    lnx::ResumeSource resumes;
    lnx::LogonSessionSource logons;
    lnx::FileSync sync;
    IniFileStore settings(configFilePath(dataFolderPath(folders.documentsFolder(), '/')), sync);
    lnx::PrintTimesSources sources{
        .start = StartTimeSources{clock, installDate, resumes, logons, WorkHistory::Kept},
        .settings = settings,
        .locale = lnx::userLocaleFormats()};
    lnx::printTimes(std::cout, sources);
    return 0;
}

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The refusal of a second copy: the same box as ever, answered before this copy ends.
void refuseSecondCopy() {
    QMessageBox box(kAlreadyRunningStyle.icon == BoxIcon::Question ? QMessageBox::Question
                                                                   : QMessageBox::Information,
                    fromView(kAppTitle),
                    fromView(kAlreadyRunningText).replace(QLatin1Char('\r'), QLatin1Char('\n')),
                    QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, kAlreadyRunningStyle.layer == BoxLayer::Topmost);
    QEventLoop loop;
    QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
    box.open();
    loop.exec();
}

int screenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
    return dpi > 0 ? static_cast<int>(std::lround(dpi)) : 96;
}

// Makes the version dialog when it is first asked for, after the main form exists: a start-up
// does not pay for a dialog that may never open.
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
    std::function<std::unique_ptr<qt::VersionDialog>()> make;
    std::unique_ptr<qt::VersionDialog> dialog;
};

// On a Wayland desktop the program runs through XWayland when there is one: there the window
// opens centred and comes back from the tray where it was, while a Wayland compositor places a
// window itself. The tray is the StatusNotifier one either way. The user's QT_QPA_PLATFORM wins.
void preferXWayland() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        !qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

int run(int& argc, char** argv) {
    lnx::SingleInstance instance;
    // Only a copy that finds the lock held by another living copy is refused.
    const bool refused = refuseSecondCopy(instance.acquire());

    preferXWayland();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mirokane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("mirokane"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setWindowIcon(qt::programIcon());
    if (refused) {
        refuseSecondCopy();
        return 0;
    }
    // From here on an end asked by the system or a terminal waits for the event loop, which
    // closes the program as 終了 does.
    lnx::EndSignals endSignals;

    qt::MainWindow* mainWindow = nullptr;
    VersionDialogSlot versionDialog;
    qt::Dialogs dialogs(
        [&](DialogOwner owner) -> QWidget* {
            if (owner == DialogOwner::VersionWindow && versionDialog.dialog) {
                return versionDialog.dialog.get();
            }
            return owner == DialogOwner::None ? nullptr : mainWindow;
        },
        std::string(kAppTitle));
    // An error that a handler does not catch ends that handler only: it is shown and the
    // program carries on.
    const qt::CoreCall call = [&dialogs](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            dialogs.showError(e.what());
        }
    };

    qt::MainWindow window(call);
    mainWindow = &window;
    qt::TextMetrics metrics;
    qt::Shell shell;
    qt::Taskbar taskbar;
    lnx::Clock clock;
    lnx::Folders folders;
    lnx::InstallDateSource installDate;
    lnx::ResumeSource resumeSource;
    lnx::LogonSessionSource logonSessions;
    lnx::FileSync fileSync;
    IniFileStoreFactory iniFiles(fileSync);
    lnx::AutostartService autostart;
    lnx::LogindPower power;
    auto voice = lnx::makeVoice();
    lnx::CurlHead http;
    const int dpi = screenDpi();

    MainForm form(AppPlatform{.clock = clock,
                              .metrics = metrics,
                              .host = window,
                              .dialogs = dialogs,
                              .taskbar = taskbar,
                              .shell = shell,
                              .folders = folders,
                              .installDate = installDate,
                              .resumeEvents = resumeSource,
                              .logonSessions = logonSessions,
                              .iniFiles = iniFiles,
                              .shortcuts = autostart,
                              .power = power,
                              .voice = *voice,
                              .versionDialog = versionDialog,
                              .locale = lnx::userLocaleFormats(),
                              .workHistory = WorkHistory::Kept,
                              .installedSystem = InstalledSystem::Linux,
                              .dpi = dpi});
    window.bind(form);
    try {
        form.FormCreate();
    } catch (const std::exception& e) {
        // The rest of the creation is skipped; the window still comes up and can be closed.
        dialogs.showError(e.what());
        form.Timer1.setEnabled(true);
    }

    versionDialog.make = [&] {
        return std::make_unique<qt::VersionDialog>(
            qt::VersionDialogDeps{.owner = &window,
                                  .settings = iniFiles.open(form.configPath()),
                                  .http = http,
                                  .metrics = metrics,
                                  .dpi = dpi,
                                  .call = call});
    };

    // Sleep and wake from logind; without a system bus there are none.
    lnx::SleepListener sleep;
    std::unique_ptr<QSocketNotifier> sleepNotifier;
    if (sleep.connected()) {
        sleep.onSuspend = [&] { call([&] { form.WMPowerBroadcast(PowerEvent::Suspend); }); };
        sleep.onShutdown = [&] { call([&] { window.end(); }); };
        sleep.onResume = [&] {
            call([&] {
                resumeSource.recordResume(clock.now());
                form.WMPowerBroadcast(PowerEvent::Resume);
            });
        };
        sleepNotifier = std::make_unique<QSocketNotifier>(sleep.fd(), QSocketNotifier::Read);
        QObject::connect(sleepNotifier.get(), &QSocketNotifier::activated,
                         [&] { sleep.process(); });
        sleep.process();
    }

    // logind answers a power request later, after its password prompt if it shows one.
    power.onAnswer = [&](PowerRequestResult result) { call([&] { form.PowerAnswered(result); }); };
    std::vector<std::unique_ptr<QSocketNotifier>> powerNotifiers;
    for (const int fd : power.fds()) {
        powerNotifiers.push_back(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read));
        QObject::connect(powerNotifiers.back().get(), &QSocketNotifier::activated,
                         [&] { power.process(); });
    }

    // Every end takes the close path, which writes Config.ini once: 終了, a signal, the
    // session manager's end (the program ends with the session, as on Windows), the system's
    // shut-down above, and a quit from anywhere else.
    window.onClosed = [] { QCoreApplication::quit(); };
    QSocketNotifier endNotifier(endSignals.fd(), QSocketNotifier::Read);
    QObject::connect(&endNotifier, &QSocketNotifier::activated, [&] {
        if (!endSignals.take().empty()) {
            call([&] { window.end(); });
        }
    });
    QObject::connect(&app, &QGuiApplication::commitDataRequest,
                     [&](QSessionManager&) { call([&] { window.end(); }); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&] { call([&] { window.end(); }); });

    window.showCentred();
    QApplication::exec();
    call([&] { form.FormDestroy(); });
    versionDialog.dialog.reset();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (hasArgument(argc, argv, "--print-times")) {
        return printTimes();
    }
    return run(argc, argv);
}
