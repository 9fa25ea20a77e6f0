// The main window under the user's hands: real key presses through the system's input queue, and
// a move of the window followed by a change of its layout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/integration/Driver.h"

namespace mk::it {
namespace {

class UserInput : public ::testing::Test {
protected:
    void SetUp() override { removeConfig(); }
};

// Presses the key and waits for the focus to reach the named control.
::testing::AssertionResult focusMovesTo(App& app, WORD key, Shift shift, const std::string& name) {
    HWND main = app.mainWindow();
    pressKey(key, shift);
    HWND expected = app.control(name);
    if (waitFor([&] { return focusedWindow(main) == expected; }, 3s)) {
        return ::testing::AssertionSuccess();
    }
    HWND focus = focusedWindow(main);
    return ::testing::AssertionFailure() << "the focus is on \"" << windowText(focus) << "\" (id "
                                         << GetDlgCtrlID(focus) << "), not on " << name;
}

// The stored tab order: the three bottom buttons, ▼, then the power group's buttons.
const std::vector<std::string> kTabOrder = {"BtnMinimize", "BtnClose",  "BtnStartUp",
                                            "BtnExpand",   "BtnReboot", "BtnShutDown",
                                            "BtnLogOff",   "BtnSleep",  "BtnKyushi"};

TEST_F(UserInput, TabAndShiftTabMoveTheFocusThroughTheButtonsInTheStoredOrder) {
    App app;
    HWND main = app.operableWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(activate(main));
    for (const std::string& name : kTabOrder) {
        ASSERT_TRUE(focusMovesTo(app, VK_TAB, Shift::Up, name));
    }
    // Round to the first button, and all the way back.
    ASSERT_TRUE(focusMovesTo(app, VK_TAB, Shift::Up, kTabOrder.front()));
    for (auto it = kTabOrder.rbegin(); it != kTabOrder.rend(); ++it) {
        ASSERT_TRUE(focusMovesTo(app, VK_TAB, Shift::Down, *it));
    }
}

TEST_F(UserInput, SpaceAndEnterPressTheFocusedButton) {
    App app;
    HWND main = app.operableWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(activate(main));
    for (const char* name : {"BtnMinimize", "BtnClose", "BtnStartUp", "BtnExpand"}) {
        ASSERT_TRUE(focusMovesTo(app, VK_TAB, Shift::Up, name));
    }
    HWND expand = app.control("BtnExpand");
    pressKey(VK_SPACE);
    EXPECT_TRUE(waitFor([&] { return windowText(expand) == "▲"; }, 3s)) << windowText(expand);
    EXPECT_TRUE(IsWindowVisible(app.control("Panel1")));
    pressKey(VK_RETURN);
    EXPECT_TRUE(waitFor([&] { return windowText(expand) == "▼"; }, 3s)) << windowText(expand);
    EXPECT_EQ(focusedWindow(main), expand);

    // Back to 非表示: Enter hides the window.
    for (const char* name : {"BtnStartUp", "BtnClose", "BtnMinimize"}) {
        ASSERT_TRUE(focusMovesTo(app, VK_TAB, Shift::Down, name));
    }
    pressKey(VK_RETURN);
    EXPECT_TRUE(waitFor([&] { return IsIconic(main) || !IsWindowVisible(main); }, 3s));
    EXPECT_TRUE(app.running());
}

TEST_F(UserInput, TheWindowStaysWhereTheUserMovedItWhenItsLayoutChanges) {
    App app;
    HWND main = app.operableWindow();
    ASSERT_NE(main, nullptr);
    // Moved by hand from another process, as the window manager moves it for a drag.
    constexpr int kLeft = 37;
    constexpr int kTop = 41;
    SetWindowPos(main, nullptr, kLeft, kTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    HWND expand = app.control("BtnExpand");
    for (const char* caption : {"▲", "▼"}) {
        SCOPED_TRACE(caption);
        const SIZE before = clientSize(main);
        click(expand);
        // The next tick lays the window out again: its height follows the panel.
        ASSERT_TRUE(waitFor([&] { return clientSize(main).cy != before.cy; }, 3s));
        EXPECT_EQ(windowText(expand), caption);
        RECT r{};
        GetWindowRect(main, &r);
        EXPECT_EQ(r.left, kLeft);
        EXPECT_EQ(r.top, kTop);
    }
}

}  // namespace
}  // namespace mk::it
