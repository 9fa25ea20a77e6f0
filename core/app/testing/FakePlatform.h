#pragma once
// All fakes together, and a main window built on them. Tests move the clock by hand; nothing
// here reads the real clock or waits.

#include <memory>

#include "core/app/MainForm.h"
#include "core/app/testing/FakeDesktop.h"
#include "core/testing/FakeForms.h"
#include "core/testing/FakeClockSources.h"
#include "core/testing/FakeIniStore.h"
#include "core/testing/FakeServices.h"
#include "core/testing/FakeSpeech.h"

namespace mk::testing {

// Services of the platform's own that replace a fake (a real window, a real voice).
struct Replacing {
    IFormHost* host = nullptr;
    IVoice* voice = nullptr;
    IIniStoreFactory* iniFiles = nullptr;
};

struct FakePlatform {
    FakeClock clock;
    FakeTextMetrics metrics;
    FakeFormHost host;
    FakeDialogs dialogs;
    FakeTaskbar taskbar;
    FakeShell shell;
    FakeFolders folders;
    FakeInstallDateSource installDate;
    FakeResumeEventSource resumeEvents;
    FakeLogonSessionSource logonSessions;
    FakeIniStoreFactory iniFiles;
    FakeShortcutService shortcuts;
    FakePowerService power;
    FakeVoice voice;
    FakeVersionDialog versionDialog;
    LocaleFormats locale = japaneseLocale();
    WorkHistory workHistory = WorkHistory::Kept;
    InstalledSystem installedSystem = InstalledSystem::Windows;
    int dpi = 96;

    FakeIniStore& ini() { return iniFiles.store; }

    AppPlatform platform(Replacing real = {}) {
        return AppPlatform{.clock = clock,
                           .metrics = metrics,
                           .host = real.host != nullptr ? *real.host : host,
                           .dialogs = dialogs,
                           .taskbar = taskbar,
                           .shell = shell,
                           .folders = folders,
                           .installDate = installDate,
                           .resumeEvents = resumeEvents,
                           .logonSessions = logonSessions,
                           .iniFiles = real.iniFiles != nullptr ? *real.iniFiles : iniFiles,
                           .shortcuts = shortcuts,
                           .power = power,
                           .voice = real.voice != nullptr ? *real.voice : voice,
                           .versionDialog = versionDialog,
                           .locale = locale,
                           .workHistory = workHistory,
                           .installedSystem = installedSystem,
                           .dpi = dpi};
    }

    // A main window built on these fakes, not yet created (FormCreate not run).
    // The timer's presenter is the fake window's, as a backend binds its own.
    std::unique_ptr<MainForm> makeForm() {
        auto form = std::make_unique<MainForm>(platform());
        form->Timer1.setPresenter([this] { host.present(); });
        return form;
    }

    // A main window after FormCreate.
    std::unique_ptr<MainForm> createForm() {
        auto form = makeForm();
        form->FormCreate();
        return form;
    }
};

}  // namespace mk::testing
