// The start-up shortcut and the power buttons seen from outside. Shut down and restart are never
// requested for real.

#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>

#include "core/app/MainForm.h"
#include "tests/integration/Driver.h"

namespace mk::it {
namespace {

// Clicks the start-up and power buttons of the running program, answers its boxes, and reads the
// shortcut back through the shell's COM interfaces. The fixture initialises COM and removes the
// configuration and the shortcut before each test, and removes the shortcut again afterwards, so
// that the program does not stay registered. A test calls operable before it clicks, because the
// buttons start out disabled, and answerBox then deals with the box the click brought up.
struct Link {
    std::string target, folder, arguments;
};

// One COM object serves through two interfaces: IPersistFile loads the file and IShellLinkW
// returns its fields. COM must be initialised on the calling thread. The result is empty if
// creating, querying or loading fails, which includes a shortcut that does not exist.
std::optional<Link> readLink(const std::wstring& path) {
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link)))) {
        return std::nullopt;
    }
    IPersistFile* file = nullptr;
    std::optional<Link> result;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        if (SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
            wchar_t target[MAX_PATH] = {}, folder[MAX_PATH] = {}, args[MAX_PATH] = {};
            link->GetPath(target, MAX_PATH, nullptr, 0);
            link->GetWorkingDirectory(folder, MAX_PATH);
            link->GetArguments(args, MAX_PATH);
            result = Link{narrow(target), narrow(folder), narrow(args)};
        }
        file->Release();
    }
    link->Release();
    return result;
}

class StartupPower : public ::testing::Test {
protected:
    // A shortcut left by an interrupted run would make the button start with the removal caption,
    // so it is deleted here as well as in TearDown.
    void SetUp() override {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        removeConfig();
        DeleteFileW(linkPath().c_str());
    }
    void TearDown() override {
        DeleteFileW(linkPath().c_str());
        CoUninitialize();
    }
    static std::wstring linkPath() { return startupFolder() + L"\\Mirokane.lnk"; }

    // Returns null both without a main window and when the button stays disabled, so one ASSERT_NE
    // in the caller covers both.
    static HWND operable(App& app) {
        HWND main = app.mainWindow();
        if (main != nullptr &&
            !waitFor([&] { return IsWindowEnabled(app.control("BtnStartUp")) != FALSE; })) {
            return nullptr;
        }
        return main;
    }
    // Answers the next box titled "Mirokane?" and returns its text.
    static std::string answerBox(App& app, int button) {
        HWND box = app.waitMessageBox(L"Mirokane?");
        if (box == nullptr) {
            // A text no box has, so the caller's comparison fails with a readable message.
            return "(no box)";
        }
        const std::string text = messageBoxText(box);
        pressButton(box, button);
        // The next call searches by the same title and could pick up this box again if it were
        // still closing.
        waitFor([&] { return !IsWindow(box); });
        return text;
    }
};

TEST_F(StartupPower, RegisterFindAndRemoveTheStartupShortcut) {
    std::string exe = narrow(appPath());
    {
        App app;
        ASSERT_NE(operable(app), nullptr);
        HWND button = app.control("BtnStartUp");
        EXPECT_EQ(windowText(button), "スタートアップに登録");
        click(button);
        EXPECT_EQ(answerBox(app, IDOK), "スタートアップに登録しました。");
        EXPECT_TRUE(waitFor([&] { return windowText(button) == "スタートアップから削除"; }));
        const auto link = readLink(linkPath());
        ASSERT_TRUE(link.has_value());
        // Compared without regard to case, because Windows paths do not distinguish it and the
        // shell may return another spelling.
        EXPECT_EQ(lstrcmpiW(widen(link->target).c_str(), appPath().c_str()), 0) << link->target;
        // The + 1 keeps the trailing backslash: C:\a\Mirokane.exe must give the folder C:\a\.
        EXPECT_EQ(link->folder, exe.substr(0, exe.find_last_of('\\') + 1));
        EXPECT_EQ(link->arguments, "/S");
    }
    {
        App app;  // a restart finds the shortcut
        ASSERT_NE(operable(app), nullptr);
        HWND button = app.control("BtnStartUp");
        EXPECT_EQ(windowText(button), "スタートアップから削除");
        click(button);
        EXPECT_EQ(answerBox(app, IDOK), "スタートアップから削除しました。");
        EXPECT_TRUE(waitFor([&] { return windowText(button) == "スタートアップに登録"; }));
        EXPECT_EQ(GetFileAttributesW(linkPath().c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

// The first run registers the shortcut, and the second starts with the argument that shortcut
// carries. The delay is bounded on both sides: the close button must stay disabled for 5 s more
// and then become enabled within another 70 s.
TEST_F(StartupPower, AStartupLaunchWaitsAMinuteBeforeTheButtonsWork) {
    {
        App app;
        ASSERT_NE(operable(app), nullptr);
        click(app.control("BtnStartUp"));
        ASSERT_EQ(answerBox(app, IDOK), "スタートアップに登録しました。");
        click(app.control("BtnClose"));
        ASSERT_TRUE(app.waitExit().has_value());
    }
    App app(L"/S");
    ASSERT_NE(app.mainWindow(), nullptr);
    // "非表示" works from the first tick on; the rest waits for the determination.
    EXPECT_TRUE(waitFor([&] { return IsWindowEnabled(app.control("BtnMinimize")) != FALSE; }, 3s));
    EXPECT_FALSE(waitFor([&] { return IsWindowEnabled(app.control("BtnClose")) != FALSE; }, 5s));
    EXPECT_TRUE(waitFor([&] { return IsWindowEnabled(app.control("BtnClose")) != FALSE; }, 70s));
}

TEST_F(StartupPower, EachPowerButtonAsksFirstAndNoChangesNothing) {
    App app;
    HWND main = operable(app);
    ASSERT_NE(main, nullptr);
    const std::pair<const char*, const char*> buttons[] = {
        {"BtnShutDown", "PCをシャットダウンしますか?"}, {"BtnReboot", "PCを再起動しますか?"},
        {"BtnLogOff", "PCをログオフしますか?"},         {"BtnSleep", "PCをスリープにしますか?"},
        {"BtnKyushi", "PCを休止状態にしますか?"},
    };
    HWND label = app.control("Label1");
    for (const auto& [name, question] : buttons) {
        SCOPED_TRACE(name);
        click(app.control(name));
        EXPECT_EQ(answerBox(app, IDNO), question);
        EXPECT_TRUE(app.running());
        // The clock keeps moving: nothing was requested.
        const std::string before = windowText(label);
        // An accepted request would stop the clock, as the sleep test shows, so a label that
        // changes within 2 s proves that "No" was respected.
        EXPECT_TRUE(waitFor([&] { return windowText(label) != before; }, 2s));
    }
}

TEST_F(StartupPower, SleepWithoutQuestionStopsTheClockUntilTheResume) {
    App app;
    HWND main = operable(app);
    ASSERT_NE(main, nullptr);
    sendMenuCommand(main, cmd::NoShowDialogOnPower);
    // The click must wait until the setting has been stored; otherwise the question could still
    // appear and the clock would go on.
    ASSERT_TRUE(waitFor([&] { return readConfig("NoShowDialogOnPower", "Value") == "1"; }));
    HWND label = app.control("Label1");
    click(app.control("BtnSleep"));
    // Wine accepts the request and does not sleep: the clock stays stopped until the resume.
    ASSERT_TRUE(waitFor([&] {
        // The pause is longer than one second, so two equal readings mean that the clock stands
        // still. If it was still moving, the outer wait takes a new pair.
        const std::string a = windowText(label);
        Sleep(1200);
        return windowText(label) == a;
    }));
    EXPECT_EQ(app.findWindow(L"#32770", L"Mirokane?"), nullptr);
    const std::string frozen = windowText(label);
    sendPowerBroadcast(main, 18);
    EXPECT_TRUE(waitFor([&] { return windowText(label) != frozen; }, 2s));
    // After the resume the work time counts from zero again, even on a machine that has been up
    // for hours.
    EXPECT_NE(windowText(label).find("PC作業開始から　0時間0分"), std::string::npos);
}

}  // namespace
}  // namespace mk::it
