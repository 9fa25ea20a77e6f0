#pragma once
// What the main window needs from the operating system, one small interface per service.

#include <optional>
#include <string>
#include <vector>

#include "core/forms/TextMetrics.h"

namespace mk {

// Message-box flags and answers, with the values the Windows message box uses.
namespace mb {
inline constexpr unsigned Ok = 0x0;
inline constexpr unsigned YesNo = 0x4;
inline constexpr unsigned IconQuestion = 0x20;
inline constexpr unsigned IconInformation = 0x40;
inline constexpr unsigned Topmost = 0x40000;
inline constexpr int IdOk = 1;
inline constexpr int IdYes = 6;
inline constexpr int IdNo = 7;
}  // namespace mb

enum class DialogOwner { None, MainWindow, VersionWindow };

// Modal boxes. Both run a nested message loop in which timer ticks go on.
class IDialogs {
public:
    virtual ~IDialogs() = default;
    virtual int messageBox(DialogOwner owner, const std::string& text, const std::string& caption,
                           unsigned flags) = 0;
    // The plain message dialog with one OK button, owned by the active window.
    virtual void showMessage(const std::string& text) = 0;
};

// Operations on one top-level window that the core cannot express as a property.
class IFormHost {
public:
    virtual ~IFormHost() = default;
    // One pass of the pending messages; a timer tick or a power message may run inside.
    virtual void processMessages() = 0;
    virtual void show() = 0;  // make visible and bring to the front
    virtual void setForeground() = 0;
    virtual void close() = 0;  // asks the window to close through its close-query path
    virtual TextSize outerSize() = 0;
    virtual TextSize screenSize() = 0;  // the primary screen, in pixels
};

// Removes the main window's button from the taskbar.
class ITaskbar {
public:
    virtual ~ITaskbar() = default;
    virtual void deleteTab() = 0;
};

// Asks the shell to open a file or an address with the verb "open".
class IShell {
public:
    virtual ~IShell() = default;
    virtual void open(DialogOwner owner, const std::string& fileOrUrl) = 0;
};

class IFolders {
public:
    virtual ~IFolders() = default;
    virtual std::string executablePath() = 0;
    virtual std::vector<std::string> commandLineArguments() = 0;  // without the program itself
    virtual std::string documentsFolder() = 0;                    // empty when unknown
    virtual void createFolders(const std::string& path) = 0;      // with missing parents
    virtual char pathDelimiter() = 0;
};

class IOsInfo {
public:
    virtual ~IOsInfo() = default;
    virtual bool versionAtLeast(int major, int minor) = 0;
    // Whether this process runs under WOW64; empty when the system cannot tell.
    virtual std::optional<bool> isWow64Process() = 0;
};

// Shows the version dialog modally.
class IVersionDialog {
public:
    virtual ~IVersionDialog() = default;
    virtual void showModal() = 0;
};

}  // namespace mk
