#include "platform/qt/app/MainWindow.h"

#include <gtest/gtest.h>

#include "core/app/testing/FakePlatform.h"
#include "platform/qt/testing/QtTestApp.h"

namespace mk::qt {
namespace {

using testing::app;
using testing::directCall;
using testing::settle;

struct WindowFixture : ::testing::Test {
    QApplication& application = app();  // before any widget
    WindowFixture() {
        window.bind(*form);
        form->FormCreate();
        window.showCentred();
    }
    mk::testing::FakePlatform platform;
    std::unique_ptr<MainForm> form = platform.makeForm();
    MainWindow window{directCall()};
};

TEST_F(WindowFixture, MinimisedWaitsInTheTrayAndComesBackNormal) {
    form->Window.setWindowState(WindowState::Minimized);
    EXPECT_FALSE(window.isVisible());
    form->Window.setWindowState(WindowState::Normal);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(WindowFixture, WindowSizeFollowsTheFormsClientSize) {
    form->Window.setClientSize(321, 123);
    EXPECT_EQ(window.size(), QSize(321, 123));
}

TEST_F(WindowFixture, UserMoveIsNotedSoARelayoutKeepsIt) {
    window.move(40, 50);
    settle();
    EXPECT_EQ(form->Window.left(), 40);
    EXPECT_EQ(form->Window.top(), 50);
    form->Window.setClientSize(300, 200);
    EXPECT_EQ(window.pos(), QPoint(40, 50));
}

TEST_F(WindowFixture, TrayTooltipIsTheHintWithPlainLineBreaks) {
    form->TrayIcon1.setHint("PC起動から 1日\r\nPC作業開始から 2時間");
    EXPECT_EQ(window.tray().toolTip(), "PC起動から 1日\nPC作業開始から 2時間");
}

TEST_F(WindowFixture, MenuIsOfferedOnceTheFormAttachesIt) {
    EXPECT_EQ(window.tray().contextMenu(), nullptr);
    form->TrayIcon1.setPopupMenu(&form->PopupMenu1);
    ASSERT_NE(window.menuView(), nullptr);
    EXPECT_EQ(window.tray().contextMenu(), window.menuView()->menu());
}

// The form's close, the session's end and the quit each ask for the settings to be written;
// one write of the clock is enough.
TEST_F(WindowFixture, CloseWritesTheSettingsOnceAndEndsTheProgram) {
    int closed = 0;
    window.onClosed = [&] { ++closed; };
    // What 終了 asks of the form's host.
    static_cast<IFormHost&>(window).close();
    settle();
    EXPECT_EQ(closed, 1);
    const int writes = platform.ini().writes;
    EXPECT_GT(writes, 0);
    window.queryClose();  // the quit that follows
    EXPECT_EQ(platform.ini().writes, writes);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace mk::qt
