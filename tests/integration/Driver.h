#pragma once
// A small driver that starts the real Mirokane.exe and looks at it from outside, the way a user
// or a screen reader would: windows, captions, positions, clicks, menu commands, power
// broadcasts, message boxes and Config.ini.

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/common/Unicode.h"

namespace mk::it {

using namespace std::chrono_literals;

using win::narrow;
using win::widen;

// The program under test and the per-user folders it uses.
std::wstring appPath();
std::wstring documentsFolder();
std::wstring configPath();
std::wstring startupFolder();

// Polls until the condition holds or the limit passes; integration tests wait on the real
// program, never on fixed sleeps.
template <typename F>
bool waitFor(F&& condition, std::chrono::milliseconds limit = 10s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (true) {
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        Sleep(20);
    }
}

// Suspended: the process exists but runs no code until resume(), so that many copies can be
// let go within a few milliseconds.
enum class Launch { Running, Suspended };

class App {
public:
    // Starts Mirokane.exe with the given arguments.
    explicit App(const std::wstring& arguments = L"", const std::wstring& exe = appPath(),
                 Launch launch = Launch::Running);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    DWORD pid() const { return process_.dwProcessId; }
    HANDLE process() const { return process_.hProcess; }
    bool running() const;
    // Waits for the process to end; its exit code, or empty on time-out.
    std::optional<DWORD> waitExit(std::chrono::milliseconds limit = 10s);
    void kill();
    void resume();

    // The main window once it is visible; null on time-out.
    HWND mainWindow(std::chrono::milliseconds limit = 15s);
    // The main window once the start determination has enabled its buttons; null on time-out.
    HWND operableWindow();
    // A child control by its stored-form name (its window identifier is 1000 + its index).
    HWND control(const std::string& name);
    // A top-level window of this process with this class and title.
    HWND findWindow(const wchar_t* cls, const std::wstring& title);
    // A message box of this process with this title, once it is up.
    HWND waitMessageBox(const std::wstring& title, std::chrono::milliseconds limit = 10s);

private:
    PROCESS_INFORMATION process_{};
};

std::string windowText(HWND w);
RECT clientRectIn(HWND child, HWND parent);  // the child's rectangle in the parent's client area
SIZE clientSize(HWND w);
// The text shown in a message box (its static text control).
std::string messageBoxText(HWND box);
// Presses a message-box button (IDOK, IDYES, IDNO) without waiting for it.
void pressButton(HWND box, int id);
// Clicks a button in another process without waiting for what the click starts.
void click(HWND button);
void sendMenuCommand(HWND main, int command);

// Brings a top-level window to the front, as a click on it would; false when it did not become
// the active window of its thread.
bool activate(HWND top);
// The window that has the keyboard focus in the thread of this top-level window.
HWND focusedWindow(HWND top);
// Presses and releases a key on the keyboard (with Shift held down when asked); the key goes to
// the window that has the focus, the way a user's key press does.
enum class Shift { Up, Down };
void pressKey(WORD virtualKey, Shift shift = Shift::Up);
void sendPowerBroadcast(HWND main, unsigned code);

// The host's uptime, which Wine reports as the system's.
std::chrono::milliseconds uptime();
// The local time of an instant given in seconds since 1970 (UTC), as "yyyy/MM/dd/ HH:mm:ss".
std::string localDisplayTime(long long unixSeconds);

// Config.ini access through the same profile functions the program uses.
std::optional<std::string> readConfig(const std::string& section, const std::string& key);
void writeConfig(const std::string& section, const std::string& key, const std::string& value);
void removeConfig();

}  // namespace mk::it
