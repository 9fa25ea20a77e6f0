#include "platform/qt/app/MainWindow.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <string>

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

// A notice box runs a nested event loop inside the tick that opened it; the display must keep
// moving there, as it does in the Windows box, whose modal loop goes on dispatching WM_TIMER.
TEST_F(WindowFixture, TheTimerTicksOnInsideANoticeBox) {
    platform.clock.uptimeMs = 24 * 3'600'000;  // the daily notice falls due on the next tick
    form->MenuShowRunedMsgClick();
    form->Timer1.tick();  // the first tick: the determination
    int ticks = 0;
    const auto tick = form->Timer1.onTimer;
    form->Timer1.onTimer = [&] {
        ++ticks;
        platform.clock.advanceMs(1000);
        tick();
    };
    int ticksInBox = -1;
    std::string headlineAtOpen;
    std::string headlineAtClose;
    bool closed = false;
    platform.dialogs.whileModal = [&] {
        const int before = ticks;
        headlineAtOpen = form->Label1->caption();
        QEventLoop box;
        QTimer::singleShot(1500, &box, &QEventLoop::quit);
        box.exec();
        ticksInBox = ticks - before;
        headlineAtClose = form->Label1->caption();
        closed = true;
    };

    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, 10'000));
    EXPECT_GE(ticksInBox, 2);
    EXPECT_NE(headlineAtClose, headlineAtOpen);
    ASSERT_EQ(platform.dialogs.boxes.size(), 1u);
    EXPECT_EQ(platform.dialogs.boxes[0].text, "PC起動から1日経ちました。");
}

}  // namespace
}  // namespace mk::qt
