#pragma once
// The version dialog window, created hidden after the main window.

#include <windows.h>

#include <memory>

#include "core/about/VersionDialog.h"
#include "core/settings/IniStore.h"

namespace mk::win {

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
