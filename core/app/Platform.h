#pragma once
// Everything the main window takes from its platform, handed to its constructor.

#include "core/app/AppServices.h"
#include "core/clock/ClockSources.h"
#include "core/common/LocaleFormats.h"
#include "core/forms/TextMetrics.h"
#include "core/notify/SpeechLibrary.h"
#include "core/power/PowerService.h"
#include "core/settings/IniStore.h"
#include "core/startup/ShortcutService.h"

namespace mk {

// Makes the settings store for a file path (the path is known only once the data folder is).
class IIniStoreFactory {
public:
    virtual ~IIniStoreFactory() = default;
    virtual IIniStore& open(const std::string& path) = 0;
};

struct MainPlatform {
    IClock& clock;
    ITextMetrics& metrics;
    IFormHost& host;
    IDialogs& dialogs;
    ITaskbar& taskbar;
    IShell& shell;
    IFolders& folders;
    IOsInfo& os;
    IInstallDateSource& installDate;
    IResumeEventSource& resumeEvents;
    ILogonSessionSource& logonSessions;
    IIniStoreFactory& iniFiles;
    IShortcutService& shortcuts;
    IPowerService& power;
    ISpeechLibraryLoader& speech;
    ICodePage& codePage;
    IVersionDialog& versionDialog;
    LocaleFormats locale;
    int dpi = 96;
};

}  // namespace mk
