// The application shell seen from outside: the window, its stored texts and layout, and the
// single-copy guard.

#include <gtest/gtest.h>

#include "tests/integration/Driver.h"

namespace mk::it {
namespace {

// Starts copies of the program and checks the new main window, the refusal of a second copy, a
// start after a kill and the exit code on closing. Each test begins with the configuration
// removed. An App object stands for one process, so the scopes in the tests decide which copies
// are alive together.
constexpr wchar_t kRefusal[] =
    L"「Mirokane?」は既に起動しています。\rタスクトレイを確認してください。";

class Shell : public ::testing::Test {
protected:
    void SetUp() override { removeConfig(); }
};

TEST_F(Shell, WindowShowsItsStoredTextsWithEveryButtonDisabledAndTheStoredLayout) {
    App app;
    HWND main = app.mainWindow();
    ASSERT_NE(main, nullptr);
    // The layout of the window's creation: the first tick comes 500 ms later.
    const SIZE client = clientSize(main);
    // All positions are read before the first expectation, so they come from the short time before
    // the first tick can lay the window out again.
    const RECT startUp = clientRectIn(app.control("BtnStartUp"), main);
    const RECT minimize = clientRectIn(app.control("BtnMinimize"), main);
    const RECT close = clientRectIn(app.control("BtnClose"), main);
    EXPECT_EQ(client.cx, 464);
    EXPECT_EQ(client.cy, 169);
    EXPECT_EQ(startUp.top, 134);
    EXPECT_EQ(minimize.top, 134);
    EXPECT_EQ(close.top, 134);
    EXPECT_EQ(startUp.left, 155);
    EXPECT_EQ(minimize.left, 294);
    EXPECT_EQ(close.left, 379);

    EXPECT_EQ(windowText(app.control("BtnStartUp")), "スタートアップに登録");
    EXPECT_EQ(windowText(app.control("BtnClose")), "終了");
    EXPECT_EQ(windowText(app.control("GroupBoxPower")), "電源操作");
    EXPECT_EQ(windowText(app.control("BtnKyushi")), "休止状態");
    EXPECT_EQ(windowText(app.control("BtnExpand")), "▼");
    EXPECT_FALSE(IsWindowVisible(app.control("Panel1")));
    for (const char* name : {"BtnStartUp", "BtnClose", "BtnExpand", "GroupBoxPower"}) {
        EXPECT_FALSE(IsWindowEnabled(app.control(name))) << name;
    }
}

// The first copy stays alive through both rounds. The "/S" round shows that the argument of a
// start-up launch does not get round the guard.
TEST_F(Shell, ASecondCopyIsRefusedAndLeavesTheFirstAlone) {
    App first;
    HWND main = first.mainWindow();
    ASSERT_NE(main, nullptr);
    for (const wchar_t* args : {L"", L"/S"}) {
        SCOPED_TRACE(narrow(args));
        App second(args);
        HWND box = second.waitMessageBox(L"Mirokane?");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(messageBoxText(box), narrow(kRefusal));
        // The refused copy made no window of its own.
        EXPECT_EQ(second.findWindow(L"MirokaneMainWindow", L"Mirokane?"), nullptr);
        pressButton(box, IDOK);
        EXPECT_EQ(second.waitExit(), std::optional<DWORD>(0));
        EXPECT_TRUE(first.running());
        EXPECT_TRUE(IsWindow(main));
    }
}

// A killed process runs no clean-up of its own, so the guard may not depend on anything the
// program would have to undo at its end.
TEST_F(Shell, ACopyStartsAfterThePreviousOneWasKilled) {
    {
        App first;
        ASSERT_NE(first.mainWindow(), nullptr);
        first.kill();
    }
    App next;
    EXPECT_NE(next.mainWindow(), nullptr);
}

TEST_F(Shell, EndClosesTheProgramWithExitCodeZero) {
    App app;
    HWND main = app.mainWindow();
    ASSERT_NE(main, nullptr);
    // The menu is attached once the start times are known.
    ASSERT_TRUE(waitFor([&] { return IsWindowEnabled(app.control("BtnClose")) != FALSE; }));
    // A disabled button ignores clicks; without the wait above, the click could be lost and the
    // program would go on running.
    click(app.control("BtnClose"));
    EXPECT_EQ(app.waitExit(), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace mk::it
