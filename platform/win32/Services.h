#pragma once
// The Windows implementations of the core's interfaces. Each factory is defined in the
// subsystem folder that owns the service; main.cpp wires them together.

#include <windows.h>

#include <memory>
#include <string>

#include "core/app/AppPlatform.h"
#include "platform/common/SpeechLibraryVoice.h"
#include "platform/win32/clock/WorkStartSources.h"

namespace mk::win {

// clock/
// The wall clock, the uptime counter and the machine's time zone.
class SystemClock : public IClock, public ILocalZone {};
std::unique_ptr<SystemClock> makeClock();
struct SystemFacts {
    bool wow64 = false;
    WorkHistory workHistory = WorkHistory::Kept;
};
SystemFacts systemFacts();
std::unique_ptr<IInstallDateRegistry> makeInstallDateRegistry();
std::unique_ptr<IEventLogQuery> makeEventLogQuery();
std::unique_ptr<ILogonSessionQuery> makeLogonSessionQuery();
LocaleFormats userLocaleFormats();

// settings/
std::unique_ptr<IIniStoreFactory> makeIniStoreFactory();

// notify/
// The speech library f1\AquesTalkDa.dll in the program's folder.
std::unique_ptr<IVoice> makeVoice(const std::string& programFolder);
std::unique_ptr<ISpeechModule> openSpeechModule(const std::string& path);
// UTF-8 to the system's ANSI code page (Shift-JIS on a Japanese system).
std::string toAnsiCodePage(const std::string& utf8);

// power/
std::unique_ptr<IPowerService> makePowerService();
// Enables the shutdown privilege of this process; false when the adjustment was refused.
bool enableShutdownPrivilege();

// startup/
std::unique_ptr<IShortcutService> makeShortcutService();

// about/: the version dialog window, created hidden after the main window.
class VersionDialogWindow : public IVersionDialog {
public:
    virtual HWND hwnd() const = 0;
};
struct VersionDialogDeps {
    HINSTANCE instance;
    HWND owner;           // the main window
    IIniStore& settings;  // Config.ini, for the optional site-address override
    int dpi;
};
std::unique_ptr<VersionDialogWindow> makeVersionDialog(const VersionDialogDeps& deps);

}  // namespace mk::win
