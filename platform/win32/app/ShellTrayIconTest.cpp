#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include "platform/win32/app/ShellTrayIcon.h"

namespace mk::win {
namespace {

constexpr UINT kId = 7;
constexpr UINT kCallback = WM_APP + 7;

// A plain hidden window to own the icon.
struct OwnerWindow {
    OwnerWindow()
        : hwnd(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr)) {}
    ~OwnerWindow() { DestroyWindow(hwnd); }
    HWND hwnd;
};

// Whether the shell still holds the icon: only a known icon can be modified.
bool shellKnows(HWND window) {
    NOTIFYICONDATAW nid{
        .cbSize = sizeof(NOTIFYICONDATAW), .hWnd = window, .uID = kId, .uFlags = NIF_TIP};
    return Shell_NotifyIconW(NIM_MODIFY, &nid) != FALSE;
}

TEST(ShellTrayIcon, IsAddedAgainAfterTheShellRestartsAndDeletedWithItsOwner) {
    const OwnerWindow owner;
    {
        ShellTrayIcon icon(owner.hwnd, kId, kCallback, LoadIconW(nullptr, IDI_APPLICATION));
        if (!icon.add("Mirokane?")) {
            GTEST_SKIP() << "no notification area on this desktop";
        }
        EXPECT_TRUE(shellKnows(owner.hwnd));
        EXPECT_FALSE(icon.readdAfterShellRestart(WM_TIMER));

        // A new shell starts empty: the icon is gone until the broadcast adds it again.
        NOTIFYICONDATAW gone{.cbSize = sizeof(NOTIFYICONDATAW), .hWnd = owner.hwnd, .uID = kId};
        Shell_NotifyIconW(NIM_DELETE, &gone);
        ASSERT_FALSE(shellKnows(owner.hwnd));
        EXPECT_TRUE(icon.readdAfterShellRestart(RegisterWindowMessageW(L"TaskbarCreated")));
        EXPECT_TRUE(shellKnows(owner.hwnd));
        EXPECT_TRUE(icon.added());
    }
    EXPECT_FALSE(shellKnows(owner.hwnd));
}

}  // namespace
}  // namespace mk::win
