#pragma once
// The main window: a thin Win32 view of the core's MainForm. It renders the control models,
// turns messages into calls on the form and keeps the tray icon.

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <optional>

#include "core/app/MainForm.h"
#include "platform/win32/app/DesktopServicesWin.h"
#include "platform/win32/app/ShellTrayIcon.h"
#include "platform/win32/common/ControlHost.h"

namespace mk::win {

// Child-window identifiers: 1000 + the control's index in the stored form.
inline constexpr int kFirstControlId = 1000;

// The core's power event for a power broadcast code.
PowerEvent powerEventOf(WPARAM code);

class MainWindow : public IFormHost {
public:
    MainWindow(HINSTANCE instance, FontCache& fonts);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Creates the window and its children from the form's models and binds them.
    void create(MainForm& form);
    // Centres the window on the screen and shows it, as the message loop starts.
    void showCentred();
    HWND hwnd() const { return hwnd_; }

    // IFormHost
    void processMessages() override;
    void show() override;
    void setForeground() override;
    void close() override;
    TextSize outerSize() override;
    TextSize screenSize() override;

    static void registerClasses(HINSTANCE instance);

private:
    static LRESULT CALLBACK windowProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK containerProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT guarded(UINT msg, WPARAM wp, LPARAM lp);

    void applyForm(Prop p);
    void formMoved(const WINDOWPOS& pos);
    void applyTimer();
    void applyTray(TrayIcon::Event e);
    void showPopupMenu();
    void chooseCommand(int command);
    void hideTaskbarButtonSoon();

    HINSTANCE instance_;
    FontCache& fonts_;
    MainForm* form_ = nullptr;
    HWND hwnd_ = nullptr;
    ControlHost controls_;
    UniqueIcon icon_;
    UniqueIcon smallIcon_;
    std::optional<ShellTrayIcon> tray_;  // from create() until the window is destroyed
    bool applyingState_ = false;
    bool applyingPosition_ = false;  // a move between the window and the form's model
    bool destroyed_ = false;
    bool timerApplied_ = false;  // the timer was set or killed since the last WM_TIMER
    bool hidePending_ = false;   // a request to remove the taskbar button is posted
    bool minimised_ = false;
    // The shell told of a tip opening: from then on its closing is trusted too. Until then the
    // tip may be up unseen, as where the shell never tells.
    bool tipTold_ = false;
};

}  // namespace mk::win
