#include "platform/qt/app/MainWindow.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <string>

#include "core/app/testing/FakePlatform.h"
#include "platform/qt/common/FormServices.h"
#include "platform/qt/testing/QtTestApp.h"

namespace mk::qt {
namespace {

using testing::app;
using testing::directCall;
using testing::settle;

bool imagePluginMapped() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find("/imageformats/") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Qt's own PNG reader suffices: no image-format plugin is loaded for the program's pictures.
TEST(ProgramPictures, LoadWithoutAnyImageFormatPlugin) {
    app();
    const QIcon icon = programIcon();
    EXPECT_EQ(
        icon.availableSizes(),
        (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    EXPECT_FALSE(resourcePng(QStringLiteral(":/mirokane/Logo.png")).isNull());
    EXPECT_FALSE(imagePluginMapped());
}

struct WindowFixture : ::testing::Test {
    QApplication& application = app();  // before any widget
    WindowFixture() {
        window.trayAvailable = [this] { return tray; };
        window.bind(*form);
        form->FormCreate();
        window.showCentred();
    }
    mk::testing::FakePlatform platform;
    std::unique_ptr<MainForm> form = platform.makeForm();
    MainWindow window{directCall()};
    bool tray = true;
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

// Without a tray, hiding or closing the window leaves it minimised on the taskbar, where the
// user finds it again; a tray that comes later takes it over.
TEST_F(WindowFixture, WithoutATrayTheWindowStaysOnTheTaskbar) {
    tray = false;
    window.showCentred();
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::Tool));
    const struct {
        const char* name;
        std::function<void()> hideIt;
    } ways[] = {
        {"非表示", [&] { form->BtnMinimizeClick(); }},
        {"the window manager's close",
         [&] {
             QCloseEvent close;
             QApplication::sendEvent(&window, &close);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        way.hideIt();
        settle();
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.isMinimized());
        EXPECT_FALSE(window.windowFlags().testFlag(Qt::Tool));
        EXPECT_EQ(form->Window.windowState(), WindowState::Minimized);
        // Back from the taskbar, the form shows its texts again.
        window.showNormal();
        settle();
        EXPECT_EQ(form->Window.windowState(), WindowState::Normal);
    }

    form->BtnMinimizeClick();
    tray = true;
    window.followTray();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
    // And a tray that goes gives the window back to the taskbar.
    tray = false;
    window.followTray();
    EXPECT_TRUE(window.isVisible() && window.isMinimized());
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::Tool));
    form->TrayIcon1Click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
}

// A signal, the session's end, the system's shut-down and 終了 may come together, in any
// order: the clock is written once and the program ends once.
TEST_F(WindowFixture, EveryEndingClosesOnce) {
    const struct {
        const char* name;
        std::vector<std::function<void(MainWindow&)>> endings;
    } cases[] = {
        {"three signals", {&MainWindow::end, &MainWindow::end, &MainWindow::end}},
        {"終了, then the session's end and the quit",
         {[](MainWindow& w) { static_cast<IFormHost&>(w).close(); }, &MainWindow::end,
          &MainWindow::queryClose}},
        {"a shut-down, then 終了",
         {&MainWindow::end, [](MainWindow& w) { static_cast<IFormHost&>(w).close(); }}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mk::testing::FakePlatform p;
        auto f = p.makeForm();
        MainWindow w{directCall()};
        w.bind(*f);
        f->FormCreate();
        int closed = 0;
        w.onClosed = [&] { ++closed; };
        int writes = -1;
        for (const auto& ending : c.endings) {
            ending(w);
            settle();
            if (writes < 0 && closed == 1) {
                writes = p.ini().writes;
            }
        }
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(p.ini().readString("SleepEndTime", "Value").has_value(), true);
        EXPECT_EQ(p.ini().writes, writes);
        EXPECT_GT(writes, 0);
    }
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
        headlineAtOpen = form->controls.Label1->caption();
        QEventLoop box;
        // Long enough for two turns of the seconds shown: the tick comes once a second.
        QTimer::singleShot(2500, &box, &QEventLoop::quit);
        box.exec();
        ticksInBox = ticks - before;
        headlineAtClose = form->controls.Label1->caption();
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
