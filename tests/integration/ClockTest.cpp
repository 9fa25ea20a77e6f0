// The running times seen from outside: the headline, suspend and resume, the install date.

#include <gtest/gtest.h>

#include <regex>

#include "tests/integration/Driver.h"

namespace mk::it {
namespace {

class Clock : public ::testing::Test {
protected:
    void SetUp() override { removeConfig(); }
};

TEST_F(Clock, TheHeadlineShowsTheRunningAndWorkTimesWithinASecond) {
    App app;
    HWND main = app.mainWindow();
    ASSERT_NE(main, nullptr);
    HWND label = app.control("Label1");
    const std::regex headline(
        "PC起動から　　　[0-9]+日[0-9]+時間[0-9]+分[0-9]+秒経過\r\n"
        "PC作業開始から　[0-9]+時間[0-9]+分[0-9]+秒経過");
    EXPECT_TRUE(waitFor([&] { return std::regex_match(windowText(label), headline); }, 3s))
        << windowText(label);
    // The determination has made the window operable.
    EXPECT_TRUE(waitFor([&] { return IsWindowEnabled(app.control("BtnClose")) != FALSE; }));
    EXPECT_TRUE(IsWindowEnabled(app.control("GroupBoxPower")));
}

TEST_F(Clock, SuspendStopsTheDisplayAndResumeRestartsTheWorkTime) {
    App app;
    HWND main = app.mainWindow();
    ASSERT_NE(main, nullptr);
    HWND label = app.control("Label1");
    ASSERT_TRUE(waitFor([&] { return IsWindowEnabled(app.control("BtnClose")) != FALSE; }));
    // Under Wine the work starts at the host's boot; a first sleep moves it to now, then the
    // work time runs for a little while, so the second reset is visible.
    sendPowerBroadcast(main, 4);
    sendPowerBroadcast(main, 18);
    ASSERT_TRUE(waitFor([&] {
        return windowText(label).find("PC作業開始から　0時間0分2秒") != std::string::npos;
    }));

    sendPowerBroadcast(main, 4);  // the system is about to suspend
    const std::string frozen = windowText(label);
    EXPECT_FALSE(waitFor([&] { return windowText(label) != frozen; }, 1500ms));

    sendPowerBroadcast(main, 18);  // the system has resumed
    const std::regex restarted("[\\s\\S]*PC作業開始から　0時間0分[01]秒経過");
    EXPECT_TRUE(waitFor([&] { return std::regex_match(windowText(label), restarted); }, 2s))
        << windowText(label);
    EXPECT_TRUE(waitFor([&] { return windowText(label) != frozen; }, 2s));
}

TEST_F(Clock, ThePanelShowsTheInstallDateInLocalTime) {
    // The registry value the program reads, in the 64-bit view.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                            0, KEY_READ | KEY_SET_VALUE | KEY_WOW64_64KEY, &key),
              ERROR_SUCCESS);
    DWORD old = 0;
    DWORD size = sizeof old;
    const bool hadOld = RegQueryValueExW(key, L"InstallDate", nullptr, nullptr,
                                         reinterpret_cast<BYTE*>(&old), &size) == ERROR_SUCCESS;
    const DWORD installDate = 1'618'000'000;
    RegSetValueExW(key, L"InstallDate", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&installDate),
                   sizeof installDate);

    {
        App app;
        HWND main = app.mainWindow();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(waitFor([&] { return IsWindowEnabled(app.control("BtnExpand")) != FALSE; }));
        click(app.control("BtnExpand"));
        ASSERT_TRUE(waitFor([&] { return IsWindowVisible(app.control("Panel1")) != FALSE; }));
        const std::string expected = "Windowsインストール(アップデート)日時:\r\n　　　　　　" +
                                     localDisplayTime(installDate);
        EXPECT_TRUE(waitFor([&] { return windowText(app.control("LblInstallTime")) == expected; }))
            << windowText(app.control("LblInstallTime"));
        EXPECT_EQ(windowText(app.control("BtnExpand")), "▲");
        EXPECT_EQ(windowText(app.control("LblWorkTime")).rfind("実稼働時間: 最大", 0), 0u);
    }

    if (hadOld) {
        RegSetValueExW(key, L"InstallDate", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old),
                       sizeof old);
    }
    RegCloseKey(key);
}

}  // namespace
}  // namespace mk::it
