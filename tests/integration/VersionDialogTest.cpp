// The version dialog's update check against a loopback web server.

#include <gtest/gtest.h>

#include "core/app/MainForm.h"
#include "tests/hostile/LoopbackWeb.h"
#include "tests/integration/Driver.h"

namespace mk {
// The loopback web brings the HEAD contract with it; its clients are tested elsewhere.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(HttpHeadContract);
}  // namespace mk

namespace mk::it {
namespace {

// Points the program at a loopback web server through the stored site address, opens the version
// dialog by its menu command and reads the outcome from its controls. Three outcomes are told
// apart: the site and the archive answer, only the site answers, or the site does not. Where a
// server object is used, it is declared before App and so outlives it.
constexpr int kBevelLabel2 = 102;
constexpr int kLblCheckUpdate = 106;
constexpr int kBtnDownLoad = 107;

class VersionDialog : public ::testing::Test {
protected:
    void SetUp() override { removeConfig(); }

    // Starts the program pointed at the given site and opens the dialog; the dialog shows once
    // its check has finished.
    HWND open(App& app, const std::string& site) {
        writeConfig("Update", "SiteUrl", site);
        main_ = app.operableWindow();
        if (main_ == nullptr) {
            return nullptr;
        }
        return reopen(app);
    }
    // Uses the window that open stored, so open must have succeeded first. As the dialog appears
    // only after its check, waiting for visibility also waits for the result.
    HWND reopen(App& app, std::chrono::milliseconds limit = 30s) {
        sendMenuCommand(main_, cmd::Version);
        HWND dialog = nullptr;
        waitFor(
            [&] {
                dialog = app.findWindow(L"MirokaneVersionDialog", L"Mirokane?のバージョン情報");
                return dialog != nullptr && IsWindowVisible(dialog);
            },
            limit);
        return dialog;
    }
    static void close(HWND dialog) {
        // Posted, so the test does not block on the other process. The wait matters for reopen,
        // which would otherwise find the old dialog still visible.
        PostMessageW(dialog, WM_CLOSE, 0, 0);
        waitFor([&] { return !IsWindowVisible(dialog); });
    }

    HWND main_ = nullptr;
};

TEST_F(VersionDialog, ArchivePresentIsUpToDateUnderTheVersionLabel) {
    hostile::HostileServer server(hostile::answerByPath({{"/", 200}, {"/Kadrilo122.zip", 200}}));
    App app;
    HWND dialog = open(app, server.url());
    ASSERT_NE(dialog, nullptr);
    HWND line = GetDlgItem(dialog, kLblCheckUpdate);
    EXPECT_EQ(windowText(line), "最新バージョンです。");
    EXPECT_EQ(clientRectIn(line, dialog).right,
              clientRectIn(GetDlgItem(dialog, kBevelLabel2), dialog).right);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kBtnDownLoad)));
    EXPECT_EQ(server.requestLines(),
              (std::vector<std::string>{"HEAD / HTTP/1.1", "HEAD /Kadrilo122.zip HTTP/1.1"}));

    // A second showing asks again.
    close(dialog);
    ASSERT_NE(reopen(app), nullptr);
    // Each showing sends two requests, so two showings make four; a remembered result would leave
    // the count at two.
    EXPECT_EQ(server.requestLines().size(), 4u);
}

TEST_F(VersionDialog, ArchiveGoneOffersTheDownload) {
    // Only the root path is listed with 200. The site is therefore reachable while the archive is
    // not, which the program reports as being out of date.
    hostile::HostileServer server(hostile::answerByPath({{"/", 200}}));
    App app;
    HWND dialog = open(app, server.url());
    ASSERT_NE(dialog, nullptr);
    HWND line = GetDlgItem(dialog, kLblCheckUpdate);
    HWND button = GetDlgItem(dialog, kBtnDownLoad);
    EXPECT_EQ(windowText(line), "最新バージョンではありません。");
    ASSERT_TRUE(IsWindowVisible(button));
    EXPECT_EQ(windowText(button), "最新バージョンを\r\nダウンロード");
    EXPECT_EQ(clientRectIn(line, dialog).right, clientRectIn(button, dialog).left - 10);
}

TEST_F(VersionDialog, NoSiteSaysSoWithoutAskingForTheArchive) {
    App app;
    // The temporary LoopbackWeb lives until the end of this whole statement, so it still exists
    // while open waits for the check.
    HWND dialog = open(app, hostile::LoopbackWeb().closed());
    ASSERT_NE(dialog, nullptr);
    HWND line = GetDlgItem(dialog, kLblCheckUpdate);
    EXPECT_EQ(windowText(line), "作者のサイトに接続できません。");
    RECT outer{};
    GetWindowRect(dialog, &outer);
    // Without the button, the text ends 20 pixels short of the outer window width: 380 for a width
    // of 400.
    EXPECT_EQ(clientRectIn(line, dialog).right, (outer.right - outer.left) - 20);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kBtnDownLoad)));
}

TEST_F(VersionDialog, ASilentSiteEndsWithinTheTimeOut) {
    hostile::HostileServer server(hostile::holdSilently);
    App app;
    // Taken before open, so the limit also covers the wait for the main window. At 25 s it lies
    // below the 30 s that reopen waits.
    const auto start = std::chrono::steady_clock::now();
    HWND dialog = open(app, server.url());
    ASSERT_NE(dialog, nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 25s);
    EXPECT_EQ(windowText(GetDlgItem(dialog, kLblCheckUpdate)), "作者のサイトに接続できません。");
}

}  // namespace
}  // namespace mk::it
