// The main window's Win32 view over a form built on the core's fakes, in this process: what the
// window does when the form's model and the user both move it.

#include <gtest/gtest.h>

#include "core/app/testing/FakePlatform.h"
#include "platform/win32/app/MainWindow.h"

namespace mk::win {
namespace {

class MainWindowPosition : public ::testing::Test {
protected:
    MainWindowPosition() {
        MainWindow::registerClasses(GetModuleHandleW(nullptr));
        window.create(form);
        window.showCentred();
    }
    ~MainWindowPosition() override {
        // The window goes while the form it reports to still exists.
        DestroyWindow(window.hwnd());
        MSG quit;
        PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }

    std::pair<int, int> topLeft() const {
        RECT r{};
        GetWindowRect(window.hwnd(), &r);
        return {r.left, r.top};
    }
    // A move by hand, as the window manager makes it for a drag of the title bar.
    void dragTo(int x, int y) {
        SetWindowPos(window.hwnd(), nullptr, x, y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    testing::FakePlatform fakes;
    FontCache fonts;
    MainWindow window{GetModuleHandleW(nullptr), fonts};
    MainForm form{AppPlatform{.clock = fakes.clock,
                              .metrics = fakes.metrics,
                              .host = window,
                              .dialogs = fakes.dialogs,
                              .taskbar = fakes.taskbar,
                              .shell = fakes.shell,
                              .folders = fakes.folders,
                              .installDate = fakes.installDate,
                              .resumeEvents = fakes.resumeEvents,
                              .logonSessions = fakes.logonSessions,
                              .iniFiles = fakes.iniFiles,
                              .shortcuts = fakes.shortcuts,
                              .power = fakes.power,
                              .voice = fakes.voice,
                              .versionDialog = fakes.versionDialog,
                              .locale = fakes.locale,
                              .dpi = fakes.dpi}};
};

// The daily notice centres the window through the model; the window must not jump back there on
// the next relayout once the user has moved it.
TEST_F(MainWindowPosition, ALaterRelayoutKeepsTheUsersMoveAfterTheFormPlacedTheWindow) {
    form.Window.setPosition(120, 90);
    ASSERT_EQ(topLeft(), std::make_pair(120, 90));

    dragTo(300, 200);
    EXPECT_EQ(std::make_pair(form.Window.left(), form.Window.top()), std::make_pair(300, 200));

    const RECT client{.right = form.Window.clientWidth(), .bottom = form.Window.clientHeight()};
    form.Window.setClientSize(client.right + 30, client.bottom + 40);
    EXPECT_EQ(topLeft(), std::make_pair(300, 200));
    RECT now{};
    GetClientRect(window.hwnd(), &now);
    EXPECT_EQ(now.right, client.right + 30);
    EXPECT_EQ(now.bottom, client.bottom + 40);

    // The form can still place the window.
    form.Window.setPosition(60, 50);
    EXPECT_EQ(topLeft(), std::make_pair(60, 50));
}

}  // namespace
}  // namespace mk::win
