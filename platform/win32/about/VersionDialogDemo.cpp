// Shows the version dialog by itself, for a look at it against a test web server:
//   version_dialog_demo <site address> [seconds shown] [showings]
// Each showing stays open for the given time, then the dialog's controls are listed on stdout
// (class, visibility, rectangle in client coordinates, window text) and it is closed.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "core/about/MakerSite.h"
#include "platform/win32/about/VersionDialog.h"
#include "platform/win32/common/Handles.h"
#include "platform/win32/common/Unicode.h"

namespace {

using namespace mk;

// A settings store held in memory, through which the address from the command line reaches the
// dialog. Section and key are joined with a slash, so section A and key B are stored as A/B.
class MemoryIni : public IIniStore {
public:
    bool fileExists() override { return true; }
    std::optional<std::string> readString(const std::string& section,
                                          const std::string& key) override {
        auto it = values.find(section + "/" + key);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool writeString(const std::string& section, const std::string& key,
                     const std::string& value) override {
        values[section + "/" + key] = value;
        return true;
    }
    bool deleteKey(const std::string& section, const std::string& key) override {
        // The number of erased entries is 0 or 1, so the result tells whether the key existed.
        return values.erase(section + "/" + key) > 0;
    }
    bool sectionHasKey(const std::string& section, const std::string& key) override {
        return readString(section, key).has_value();
    }
    std::string path() override { return "memory"; }
    std::map<std::string, std::string> values;
};

// Global because the timer callback has no parameter for user data; listChild reads it too.
HWND g_dialog = nullptr;

// Text longer than the buffers is cut, to 63 characters for the class and 255 for the window text.
BOOL CALLBACK listChild(HWND child, LPARAM) {
    wchar_t cls[64] = {};
    GetClassNameW(child, cls, 64);
    wchar_t text[256] = {};
    GetWindowTextW(child, text, 256);
    RECT r{};
    GetWindowRect(child, &r);
    // A count of 2 converts the rectangle as two corner points. With the client area's origin at
    // screen 100,200, a child at 110,230 is listed at 10,30.
    MapWindowPoints(nullptr, g_dialog, reinterpret_cast<POINT*>(&r), 2);
    std::printf("%d\t%s\t%s\t%ld,%ld %ldx%ld\t%s\n", GetDlgCtrlID(child),
                mk::win::narrow(cls).c_str(), IsWindowVisible(child) ? "visible" : "hidden", r.left,
                r.top, r.right - r.left, r.bottom - r.top, mk::win::narrow(text).c_str());
    return TRUE;
}

// Runs from the message loop inside showModal(). The timer is killed first because it would
// otherwise repeat, and each showing starts its own.
void CALLBACK closeDialog(HWND owner, UINT, UINT_PTR id, DWORD) {
    KillTimer(owner, id);
    RECT outer{};
    GetWindowRect(g_dialog, &outer);
    RECT client{};
    GetClientRect(g_dialog, &client);
    std::printf("dialog\touter %ldx%ld\tclient %ldx%ld\n", outer.right - outer.left,
                outer.bottom - outer.top, client.right, client.bottom);
    EnumChildWindows(g_dialog, listChild, 0);
    std::fflush(stdout);
    // Posted and not sent, so this callback returns before the dialog handles the close, which
    // hides it and ends showModal().
    PostMessageW(g_dialog, WM_CLOSE, 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: version_dialog_demo <site address> [seconds] [showings]\n");
        return 2;
    }
    // atoi gives 0 for text that is no number: 0 seconds closes the dialog almost at once, and 0
    // showings skips the loop.
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 5;
    const int showings = argc > 3 ? std::atoi(argv[3]) : 1;
    // Declared before the dialog, whose constructor decodes the logo through COM, and so destroyed
    // after it.
    mk::win::ComApartment com;
    const INITCOMMONCONTROLSEX icc{.dwSize = sizeof(INITCOMMONCONTROLSEX),
                                   .dwICC = ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const WNDCLASSEXW wc{.cbSize = sizeof(WNDCLASSEXW),
                         .lpfnWndProc = DefWindowProcW,
                         .hInstance = instance,
                         .lpszClassName = L"VersionDialogDemoOwner"};
    RegisterClassExW(&wc);
    // Never shown. It carries the timer and serves as the owner; showModal() disables it, but a
    // disabled window still gets its timer messages.
    HWND owner = CreateWindowExW(0, wc.lpszClassName, L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                 nullptr, nullptr, instance, nullptr);

    MemoryIni ini;
    // Must be set before makeVersionDialog, because the address is read in the constructor.
    ini.values[std::string(MakerSiteSection) + "/" + MakerSiteKey] = argv[1];
    auto dialog = mk::win::makeVersionDialog({instance, owner, ini, 96});
    g_dialog = dialog->hwnd();
    for (int i = 0; i < showings; ++i) {
        // Started first because showModal() blocks. The time therefore includes the update check:
        // with 5 seconds and a check of 2, the dialog is visible for about 3.
        SetTimer(owner, 1, static_cast<UINT>(seconds) * 1000, closeDialog);
        dialog->showModal();
        std::printf("closed %d\n", i + 1);
        std::fflush(stdout);
    }
    // Takes the owned dialog window down too. WM_NCDESTROY clears its handle, so the dialog's
    // destructor does not destroy it again.
    DestroyWindow(owner);
    return 0;
}
