/*
 * Starts the program as a child process and works it through window handles, posted messages,
 * synthetic keys and its profile file. App owns the process and finds windows by process id, so
 * several copies can run side by side without being confused. Lookups that depend on the program's
 * progress poll through waitFor, while the free functions act at once on a handle the caller
 * already has. Clicks and commands are posted, so a test has to wait for their effect before it
 * checks anything.
 */
#include "tests/integration/Driver.h"

#include <shlobj.h>

#include <stdexcept>

#include "core/app/StoredForm.h"

namespace mk::it {

std::wstring appPath() {
    // The test program sits in tests/integration/ of the build tree; the program at its top.
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    // Each pass cuts the last path component: build\tests\integration\x.exe becomes
    // build\tests\integration, then build\tests, then build.
    for (int i = 0; i < 3; ++i) {
        path = path.substr(0, path.find_last_of(L'\\'));
    }
    return path + L"\\Mirokane.exe";
}

std::wstring documentsFolder() {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

std::wstring configPath() {
    return documentsFolder() + L"\\Tessolbu\\KadriloData\\Config.ini";
}

std::wstring startupFolder() {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_STARTUP, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

App::App(const std::wstring& arguments, const std::wstring& exe, Launch launch) {
    // The quotes keep a path with spaces together as the first argument. CreateProcessW may write
    // into the command line, so it gets the string's own mutable buffer.
    std::wstring command = L"\"" + exe + L"\"";
    if (!arguments.empty()) {
        command += L" " + arguments;
    }
    STARTUPINFOW si{.cb = sizeof(STARTUPINFOW)};
    const DWORD flags = launch == Launch::Suspended ? CREATE_SUSPENDED : 0;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr,
                        &si, &process_)) {
        // Throwing from the constructor means the destructor never runs, so no handle is closed
        // that was never opened.
        throw std::runtime_error("cannot start Mirokane.exe (error " +
                                 std::to_string(GetLastError()) + ")");
    }
}

// The process has to be ended before its handles are closed, since kill() waits on and terminates
// through them. A test that leaves early on a failed assertion therefore leaves no copy behind.
App::~App() {
    kill();
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

bool App::running() const {
    // A process handle becomes signalled when the process ends, so a wait of zero milliseconds
    // only asks for the state and does not block.
    return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> App::waitExit(std::chrono::milliseconds limit) {
    if (WaitForSingleObject(process_.hProcess, static_cast<DWORD>(limit.count())) !=
        WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

void App::resume() {
    ResumeThread(process_.hThread);
}

void App::kill() {
    if (running()) {
        TerminateProcess(process_.hProcess, 1);
        // TerminateProcess only starts the termination. The wait, 5 seconds at most, lets the
        // process be gone before the caller goes on.
        WaitForSingleObject(process_.hProcess, 5000);
    }
}

namespace {

// Carries the search terms into the EnumWindows callback and the result back out. A null cls
// accepts every class, and anyTitle switches the title comparison off.
struct Search {
    DWORD pid;
    const wchar_t* cls;
    std::wstring title;
    bool anyTitle;
    HWND found = nullptr;
};

// Returning TRUE moves the enumeration on to the next window and FALSE ends it, so the first match
// is the one kept. The process id is compared first, which rules out other programs' windows
// before their class or title is read.
BOOL CALLBACK matchWindow(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != s->pid) {
        return TRUE;
    }
    wchar_t cls[128] = {};
    GetClassNameW(w, cls, 128);
    if (s->cls != nullptr && lstrcmpW(cls, s->cls) != 0) {
        return TRUE;
    }
    if (!s->anyTitle) {
        wchar_t title[512] = {};
        GetWindowTextW(w, title, 512);
        if (s->title != title) {
            return TRUE;
        }
    }
    s->found = w;
    return FALSE;
}

struct ChildById {
    int id;
    HWND found = nullptr;
};

BOOL CALLBACK matchChildId(HWND w, LPARAM lp) {
    auto* find = reinterpret_cast<ChildById*>(lp);
    if (GetDlgCtrlID(w) == find->id) {
        find->found = w;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND App::findWindow(const wchar_t* cls, const std::wstring& title) {
    Search s{process_.dwProcessId, cls, title, false};
    EnumWindows(&matchWindow, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

HWND App::mainWindow(std::chrono::milliseconds limit) {
    HWND found = nullptr;
    waitFor(
        [&] {
            found = findWindow(L"MirokaneMainWindow", L"Mirokane?");
            return found != nullptr && IsWindowVisible(found);
        },
        limit);
    // After a time-out found can still hold a window that exists but is hidden, so visibility is
    // checked again before it is returned.
    return found != nullptr && IsWindowVisible(found) ? found : nullptr;
}

// Two waits in a row: first for the visible main window, then up to waitFor's default 10 seconds
// for BtnClose to be enabled.
HWND App::operableWindow() {
    HWND main = mainWindow();
    if (main == nullptr ||
        !waitFor([&] { return IsWindowEnabled(control("BtnClose")) != FALSE; })) {
        return nullptr;
    }
    return main;
}

// The position in mainFormControls() gives the identifier, so the fourth entry (index 3) is looked
// up as 1003. The order of that list must match the order in which the program numbers its
// controls. A call also waits for the main window if it is not visible yet.
HWND App::control(const std::string& name) {
    int index = 0;
    for (const StoredControl& c : mainFormControls()) {
        if (c.name == name) {
            break;
        }
        ++index;
    }
    HWND main = mainWindow();
    ChildById f{1000 + index};
    EnumChildWindows(main, &matchChildId, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

HWND App::waitMessageBox(const std::wstring& title, std::chrono::milliseconds limit) {
    HWND box = nullptr;
    waitFor(
        [&] {
            // A box is made hidden and filled in before it is shown.
            box = findWindow(L"#32770", title);
            return box != nullptr && IsWindowVisible(box);
        },
        limit);
    return box;
}

std::string windowText(HWND w) {
    const int n = GetWindowTextLengthW(w);
    // One extra character holds the terminator that GetWindowTextW writes; the resize below takes
    // it off again.
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    GetWindowTextW(w, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(n));
    return narrow(text);
}

RECT clientRectIn(HWND child, HWND parent) {
    RECT r{};
    GetWindowRect(child, &r);
    // A RECT is laid out as two POINTs, so its corners are converted from screen to client
    // coordinates in a single call with a count of 2.
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

SIZE clientSize(HWND w) {
    RECT r{};
    GetClientRect(w, &r);
    return SIZE{.cx = r.right - r.left, .cy = r.bottom - r.top};
}

std::string messageBoxText(HWND box) {
    HWND text = GetDlgItem(box, 0xFFFF);
    return text != nullptr ? windowText(text) : std::string();
}

void pressButton(HWND box, int id) {
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

void click(HWND button) {
    PostMessageW(button, BM_CLICK, 0, 0);
}

void sendMenuCommand(HWND main, int command) {
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

namespace {

// GetFocus and GetActiveWindow see only the calling thread's windows, so the state of the
// program's thread is asked for by thread id. If the call fails, the handles stay null and compare
// unequal to any real window.
GUITHREADINFO threadInfo(HWND top) {
    GUITHREADINFO info{.cbSize = sizeof(GUITHREADINFO)};
    GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info);
    return info;
}

INPUT keyInput(WORD virtualKey, DWORD flags) {
    return INPUT{.type = INPUT_KEYBOARD,
                 .ki = {.wVk = virtualKey,
                        .wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)),
                        .dwFlags = flags}};
}

}  // namespace

bool activate(HWND top) {
    SetForegroundWindow(top);
    // The foreground change reaches the other thread's queue asynchronously, so the result is
    // polled for up to 5 seconds.
    return waitFor([&] { return threadInfo(top).hwndActive == top; }, 5s);
}

HWND focusedWindow(HWND top) {
    return threadInfo(top).hwndFocus;
}

// With Shift the order is Shift down, key down, key up, Shift up. All events go in through one
// SendInput call, so no other input can fall between them, and the last one keeps Shift from
// staying down for later keys.
void pressKey(WORD virtualKey, Shift shift) {
    std::vector<INPUT> keys;
    if (shift == Shift::Down) {
        keys.push_back(keyInput(VK_SHIFT, 0));
    }
    keys.push_back(keyInput(virtualKey, 0));
    keys.push_back(keyInput(virtualKey, KEYEVENTF_KEYUP));
    if (shift == Shift::Down) {
        keys.push_back(keyInput(VK_SHIFT, KEYEVENTF_KEYUP));
    }
    SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
}

void sendPowerBroadcast(HWND main, unsigned code) {
    // Sent rather than posted: the window has handled the broadcast when this returns, so a test
    // can read the display right afterwards.
    SendMessageW(main, WM_POWERBROADCAST, code, 0);
}

std::chrono::milliseconds uptime() {
    return std::chrono::milliseconds(GetTickCount64());
}

std::string localDisplayTime(long long unixSeconds) {
    // FILETIME counts 100 ns steps from 1601, which is 11644473600 seconds before 1970. For
    // 1618000000 the sum is 13262473600 s, or 132624736000000000 steps, which is 2021/04/09
    // 20:26:40 in UTC.
    const ULONGLONG ticks = (static_cast<ULONGLONG>(unixSeconds) + 11644473600ULL) * 10000000ULL;
    const FILETIME ft{.dwLowDateTime = static_cast<DWORD>(ticks),
                      .dwHighDateTime = static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utc{}, local{};
    FileTimeToSystemTime(&ft, &utc);
    // A null time zone means the one currently set on this machine.
    SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
    char text[64];
    wsprintfA(text, "%04u/%02u/%02u/ %02u:%02u:%02u", local.wYear, local.wMonth, local.wDay,
              local.wHour, local.wMinute, local.wSecond);
    return text;
}

std::optional<std::string> readConfig(const std::string& section, const std::string& key) {
    wchar_t buffer[1024] = {};
    const std::wstring path = configPath();
    // The default \x01 tells a missing key or file from a key that is present but empty: the
    // former gives nullopt, the latter an empty string.
    GetPrivateProfileStringW(widen(section).c_str(), widen(key).c_str(), L"\x01", buffer, 1024,
                             path.c_str());
    if (lstrcmpW(buffer, L"\x01") == 0) {
        return std::nullopt;
    }
    return narrow(buffer);
}

void writeConfig(const std::string& section, const std::string& key, const std::string& value) {
    // The profile function creates a missing file but not a missing folder, so the folder is made
    // first. One that already exists does no harm.
    SHCreateDirectoryExW(nullptr, (documentsFolder() + L"\\Tessolbu\\KadriloData").c_str(),
                         nullptr);
    WritePrivateProfileStringW(widen(section).c_str(), widen(key).c_str(), widen(value).c_str(),
                               configPath().c_str());
}

void removeConfig() {
    // A missing file just makes the call fail, which is ignored, so this also works before the
    // first run.
    DeleteFileW(configPath().c_str());
}

}  // namespace mk::it
