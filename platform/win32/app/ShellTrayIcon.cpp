/*
 * Each call to the shell starts from a fresh NOTIFYICONDATAW built by data(), whose window and id
 * tell the shell which icon is meant. The last tip stays in tip_, so addAgain() can rebuild the
 * icon without help from the caller. The outcome of the latest add is kept in added_, which
 * decides whether the destructor has an icon to delete.
 */
#include "platform/win32/app/ShellTrayIcon.h"

#include <shellapi.h>

#include "platform/win32/common/Unicode.h"

namespace mk::win {

ShellTrayIcon::ShellTrayIcon(HWND window, UINT id, UINT callbackMessage, HICON icon)
    : window_(window),
      id_(id),
      callbackMessage_(callbackMessage),
      icon_(icon),
      taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {}

ShellTrayIcon::~ShellTrayIcon() {
    if (added_) {
        NOTIFYICONDATAW nid = data(0);
        Shell_NotifyIconW(NIM_DELETE, &nid);
    }
}

NOTIFYICONDATAW ShellTrayIcon::data(UINT flags) const {
    return NOTIFYICONDATAW{.cbSize = sizeof(NOTIFYICONDATAW),
                           .hWnd = window_,
                           .uID = id_,
                           .uFlags = flags,
                           .uCallbackMessage = callbackMessage_,
                           .hIcon = icon_};
}

bool ShellTrayIcon::add(const std::string& tip) {
    tip_ = widen(tip);
    return addAgain();
}

bool ShellTrayIcon::addAgain() {
    // The fourth version draws no tip of its own unless asked to (NIF_SHOWTIP).
    NOTIFYICONDATAW nid = data(NIF_ICON | NIF_MESSAGE | NIF_TIP | NIF_SHOWTIP);
    // lstrcpynW cuts the text to the array and still ends it with a zero: in a szTip of 128 units,
    // a tip of 200 keeps its first 127.
    lstrcpynW(nid.szTip, tip_.c_str(), ARRAYSIZE(nid.szTip));
    added_ = Shell_NotifyIconW(NIM_ADD, &nid) != FALSE;
    // The version is agreed per add, so an icon added again counts as unversioned until
    // NIM_SETVERSION succeeds.
    version4_ = false;
    if (added_) {
        nid.uVersion = NOTIFYICON_VERSION_4;
        version4_ = Shell_NotifyIconW(NIM_SETVERSION, &nid) != FALSE;
    }
    return added_;
}

void ShellTrayIcon::setTip(const std::string& tip) {
    // Stored whether or not the modify succeeds, so a later re-add carries the newest tip.
    tip_ = widen(tip);
    NOTIFYICONDATAW nid = data(NIF_TIP | NIF_SHOWTIP);
    lstrcpynW(nid.szTip, tip_.c_str(), ARRAYSIZE(nid.szTip));
    Shell_NotifyIconW(NIM_MODIFY, &nid);
}

void ShellTrayIcon::showBalloon(const std::string& title, const std::string& text) {
    NOTIFYICONDATAW nid = data(NIF_INFO);
    nid.dwInfoFlags = NIIF_NONE;
    nid.uTimeout = 10000;
    lstrcpynW(nid.szInfoTitle, widen(title).c_str(), ARRAYSIZE(nid.szInfoTitle));
    lstrcpynW(nid.szInfo, widen(text).c_str(), ARRAYSIZE(nid.szInfo));
    Shell_NotifyIconW(NIM_MODIFY, &nid);
}

bool ShellTrayIcon::readdAfterShellRestart(UINT msg) {
    // Registration returns 0 on failure, and 0 is also WM_NULL, which must not pass for the
    // broadcast.
    if (taskbarCreated_ == 0 || msg != taskbarCreated_) {
        return false;
    }
    // The new shell knows nothing of the old icon: a modify would fail, so add it afresh.
    addAgain();
    return true;
}

}  // namespace mk::win
