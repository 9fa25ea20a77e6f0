#pragma once
// The Windows implementations of the core's interfaces. Each factory is defined in the
// subsystem folder that owns the service; main.cpp wires them together.

#include <windows.h>

#include <memory>
#include <string>

#include "core/app/Platform.h"

namespace mk::win {

// clock/
std::unique_ptr<IClock> makeClock();
std::unique_ptr<IOsInfo> makeOsInfo();
std::unique_ptr<IInstallDateSource> makeInstallDateSource();
std::unique_ptr<IResumeEventSource> makeResumeEventSource();
std::unique_ptr<ILogonSessionSource> makeLogonSessionSource();
LocaleFormats userLocaleFormats();

// settings/
std::unique_ptr<IIniStoreFactory> makeIniStoreFactory();

// notify/
std::unique_ptr<ISpeechLibraryLoader> makeSpeechLibraryLoader();
std::unique_ptr<ICodePage> makeCodePage();

// power/
std::unique_ptr<IPowerService> makePowerService();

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
