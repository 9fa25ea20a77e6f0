#pragma once
// The Windows side of the application shell's services.

#include <windows.h>
#include <shobjidl.h>

#include <functional>
#include <map>
#include <tuple>

#include "core/app/DesktopServices.h"
#include "core/forms/Dialogs.h"
#include "core/forms/Shell.h"
#include "core/forms/TextMetrics.h"
#include "platform/win32/common/Handles.h"

namespace mk::win {

// Fonts made from the form layer's font specifications, kept for the life of the program.
class FontCache {
public:
    HFONT get(const FontSpec& spec);

private:
    std::map<std::tuple<std::string, int, bool>, UniqueFont> fonts_;
};

class TextMetrics : public ITextMetrics {
public:
    explicit TextMetrics(FontCache& fonts) : fonts_(fonts) {}
    TextSize measure(const std::string& text, const FontSpec& font) override;

private:
    FontCache& fonts_;
};

// Resolves a dialog owner to its window (the version dialog registers itself later).
using OwnerResolver = std::function<HWND(DialogOwner)>;

class Dialogs : public IDialogs {
public:
    explicit Dialogs(OwnerResolver owners) : owners_(std::move(owners)) {}
    BoxAnswer messageBox(DialogOwner owner, const std::string& text, const std::string& caption,
                         BoxStyle style) override;
    void showMessage(const std::string& text) override;
    void showError(const std::string& text) override;

private:
    OwnerResolver owners_;
};

class Shell : public IShell {
public:
    explicit Shell(OwnerResolver owners) : owners_(std::move(owners)) {}
    void open(DialogOwner owner, const std::string& fileOrUrl) override;

private:
    OwnerResolver owners_;
};

// Removes a window's taskbar button; the shell object is made once and kept. When it cannot be
// made, the request is skipped.
class Taskbar : public ITaskbar {
public:
    explicit Taskbar(std::function<HWND()> window) : window_(std::move(window)) {}
    void deleteTab() override;

private:
    std::function<HWND()> window_;
    ComPtr<ITaskbarList> list_;
    bool tried_ = false;
};

class Folders : public IFolders {
public:
    std::string executablePath() override;
    std::vector<std::string> commandLineArguments() override;
    std::string documentsFolder() override;
    void createFolders(const std::string& path) override;
    char pathDelimiter() override { return '\\'; }
};

// The message-box flags of a box style.
UINT messageBoxFlags(BoxStyle style);

// Shows an error that no handler caught, in the standard error box.
void showError(HWND owner, const std::string& text);

// The colour drawn for a form-layer colour under our look (system colours take their roles).
COLORREF toColorRef(Color c);

}  // namespace mk::win
