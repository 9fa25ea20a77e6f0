/*
 * Gathers the services and start values of the main window in one aggregate, so that a platform or
 * a test can supply its own set.
 */
#pragma once
// Everything the main window takes from its platform, handed to its constructor.

#include "core/about/VersionDialog.h"
#include "core/app/DesktopServices.h"
#include "core/clock/ClockSources.h"
#include "core/common/LocaleFormats.h"
#include "core/forms/Dialogs.h"
#include "core/forms/FormHost.h"
#include "core/forms/Shell.h"
#include "core/forms/TextMetrics.h"
#include "core/notify/Voice.h"
#include "core/power/PowerService.h"
#include "core/settings/IniStore.h"
#include "core/startup/ShortcutService.h"

namespace mk {

// Holds references and owns none of the services: each has to be bound when the aggregate is
// initialised and has to outlive its users. The reference members also rule out assigning one
// AppPlatform to another.
struct AppPlatform {
    IClock& clock;
    ITextMetrics& metrics;
    IFormHost& host;
    IDialogs& dialogs;
    ITaskbar& taskbar;
    IShell& shell;
    IFolders& folders;
    IInstallDateSource& installDate;
    IResumeEventSource& resumeEvents;
    ILogonSessionSource& logonSessions;
    IIniStoreFactory& iniFiles;
    IShortcutService& shortcuts;
    IPowerService& power;
    IVoice& voice;
    IVersionDialog& versionDialog;
    LocaleFormats locale;
    // From here on the members have defaults, so an initialiser may stop after locale.
    WorkHistory workHistory = WorkHistory::Kept;
    InstalledSystem installedSystem = InstalledSystem::Windows;
    int dpi = 96;
};

}  // namespace mk
