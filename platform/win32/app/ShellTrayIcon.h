#pragma once
// One icon in the notification area, owned like a handle: added once, changed in place, added
// again when the shell restarts, deleted with its owner.

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace mk::win {

class ShellTrayIcon {
public:
    // The icon belongs to the window; its mouse events come as callbackMessage. The icon handle
    // is borrowed and must outlive this owner.
    ShellTrayIcon(HWND window, UINT id, UINT callbackMessage, HICON icon);
    ~ShellTrayIcon();
    ShellTrayIcon(const ShellTrayIcon&) = delete;
    ShellTrayIcon& operator=(const ShellTrayIcon&) = delete;

    // Adds the icon with its tip; false when the shell refused (no notification area yet).
    bool add(const std::string& tip);
    void setTip(const std::string& tip);
    void showBalloon(const std::string& title, const std::string& text);
    // For every message the window receives: true for the shell's "TaskbarCreated" broadcast,
    // after which the icon is added again with its last tip.
    bool readdAfterShellRestart(UINT msg);
    bool added() const { return added_; }
    // The shell took the icon in its fourth version: the callback's lParam carries the event in
    // its low word and the icon in its high word, a right click comes as WM_CONTEXTMENU, and the
    // tip's opening and closing come as NIN_POPUPOPEN and NIN_POPUPCLOSE.
    bool version4() const { return version4_; }

private:
    NOTIFYICONDATAW data(UINT flags) const;
    bool addAgain();

    HWND window_;
    UINT id_;
    UINT callbackMessage_;
    HICON icon_;
    UINT taskbarCreated_;
    std::wstring tip_;
    bool added_ = false;
    bool version4_ = false;
};

}  // namespace mk::win
