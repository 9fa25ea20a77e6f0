// The main window's Win32 view over a form built on the core's fakes, in this process: what the
// window does when the form's model and the user both move it, and when it asks the shell to
// drop its taskbar button.

#include <gtest/gtest.h>

#include <functional>

#include "core/app/ProgramEntry.h"
#include "core/app/testing/FakePlatform.h"
#include "platform/win32/app/DesktopServicesWin.h"
#include "platform/win32/app/MainWindow.h"
#include "platform/win32/common/MessageLoop.h"

namespace mk::win {
namespace {

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() {
        MainWindow::registerClasses(GetModuleHandleW(nullptr));
        window.create(form);
        window.showCentred();
    }
    ~MainWindowTest() override {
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
    MainForm form{fakes.platform({.host = &window})};
};

// The daily notice centres the window through the model; the window must not jump back there on
// the next relayout once the user has moved it.
TEST_F(MainWindowTest, ALaterRelayoutKeepsTheUsersMoveAfterTheFormPlacedTheWindow) {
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

// The shell may bring the button back whenever the window is shown, restored or activated, or
// when the taskbar is made anew: each of those asks once, after the message that told of it.
// Nothing else does, not a message pass nor a timer tick.
TEST_F(MainWindowTest, TheTaskbarIsAskedOnlyWhenTheButtonCanHaveComeBack) {
    processPendingMessages();
    EXPECT_EQ(fakes.taskbar.hideButtonCalls, 1) << "shown by showCentred";

    const HWND w = window.hwnd();
    const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    const struct {
        const char* name;
        std::function<void()> act;
        int asks;
    } cases[] = {
        {"a message pass", [] {}, 0},
        {"timer ticks", [&] { SendMessageW(w, WM_TIMER, 1, 0); }, 0},
        {"hidden", [&] { ShowWindow(w, SW_HIDE); }, 0},
        {"shown again", [&] { ShowWindow(w, SW_SHOW); }, 1},
        {"minimised", [&] { ShowWindow(w, SW_MINIMIZE); }, 0},
        {"restored", [&] { ShowWindow(w, SW_RESTORE); }, 1},
        {"activated", [&] { SendMessageW(w, WM_ACTIVATE, WA_ACTIVE, 0); }, 1},
        {"deactivated", [&] { SendMessageW(w, WM_ACTIVATE, WA_INACTIVE, 0); }, 0},
        {"the taskbar re-created", [&] { SendMessageW(w, taskbarCreated, 0, 0); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        processPendingMessages();
        const int before = fakes.taskbar.hideButtonCalls;
        c.act();
        EXPECT_EQ(fakes.taskbar.hideButtonCalls, before) << "asked before the message loop ran";
        processPendingMessages();
        EXPECT_EQ(fakes.taskbar.hideButtonCalls - before, c.asks);
    }
}

// Former versions show the refusal with exactly these flags: OK, information, topmost.
TEST(RefusalBox, KeepsItsFlags) {
    EXPECT_EQ(messageBoxFlags(kAlreadyRunningStyle), 0x40040u);
}

}  // namespace
}  // namespace mk::win
