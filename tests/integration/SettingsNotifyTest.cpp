// Config.ini and the reminders seen from outside.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "core/app/MainForm.h"
#include "tests/integration/Driver.h"

namespace mk::it {
namespace {

// Drives the running program through its window and checks what it stores in its configuration and
// which message boxes it shows. Each test starts with the configuration removed; settings a
// reminder test needs are written before App is constructed, so the program finds them at its
// start. Menu changes are read back by polling, because the program works in its own process. The
// reminder tests share a skip guard, a helper that switches the reminder on, and one pattern for
// its text.
class Settings : public ::testing::Test {
protected:
    void SetUp() override { removeConfig(); }
};

TEST_F(Settings, MenuChoicesAreWrittenAtOnce) {
    App app;
    HWND main = app.operableWindow();
    ASSERT_NE(main, nullptr);
    struct Case {
        int command;
        const char* section;
        const char* key;
        const char* value;
    };
    // The rows run in order against one running program, so each builds on the state the earlier
    // ones left. ShowHourMsg stands first and last to show that the same command toggles: "1" the
    // first time, "0" the second. The interval commands follow each other, so MsgHour1 + 2 is
    // stored as "3".
    const Case cases[] = {
        {cmd::ShowHourMsg, "ShowHourMsg", "Value", "1"},
        {cmd::MsgHour1 + 2, "ShowHourMsg", "Interval", "3"},
        {cmd::ShowRunedMsg, "ShowRunedMsg", "Value", "1"},
        {cmd::MsgBox, "MsgShowStyle", "MsgBox", "0"},
        {cmd::BalloonHint, "MsgShowStyle", "BalloonHint", "1"},
        {cmd::Voice, "MsgShowStyle", "Voice", "1"},
        {cmd::NoShowDialogOnPower, "NoShowDialogOnPower", "Value", "1"},
        {cmd::NoShowInfoWindowOnResume, "NoShowInfoWindowOnResume", "Value", "1"},
        {cmd::ShowHourMsg, "ShowHourMsg", "Value", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        sendMenuCommand(main, c.command);
        // A missing key compares unequal to the expected text, so it only prolongs the polling
        // until the 3 s are over.
        EXPECT_TRUE(waitFor([&] { return readConfig(c.section, c.key) == c.value; }, 3s))
            << readConfig(c.section, c.key).value_or("(missing)");
    }
}

// Two runs share one configuration. The first must store a sleep total of "0"; the test then
// replaces it, so a second run that reset the total could not leave "123" behind.
TEST_F(Settings, EndWritesTheClockValuesAndARestartInTheSameBootKeepsTheSleepTotal) {
    {
        App app;
        HWND main = app.operableWindow();
        ASSERT_NE(main, nullptr);
        sendMenuCommand(main, cmd::End);
        ASSERT_EQ(app.waitExit(), std::optional<DWORD>(0));
    }
    // Hours may have one or two digits, so "2024/01/05 9:07:03" matches, but the other parts have
    // a fixed width. Only the shape is checked, not whether the date exists.
    const std::regex dateTime("[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{1,2}:[0-9]{2}:[0-9]{2}");
    const auto boot = readConfig("SystemStartTime", "Value");
    ASSERT_TRUE(boot.has_value());
    EXPECT_TRUE(std::regex_match(*boot, dateTime)) << *boot;
    EXPECT_EQ(readConfig("TotalSleepingSeconds", "Value"), "0");
    EXPECT_TRUE(std::regex_match(readConfig("SleepEndTime", "Value").value_or(""), dateTime));

    // Must come after the first run has exited, because the program writes this key itself when it
    // ends and would replace the 123.
    writeConfig("TotalSleepingSeconds", "Value", "123");
    {
        App app;
        HWND main = app.operableWindow();
        ASSERT_NE(main, nullptr);
        click(app.control("BtnClose"));
        ASSERT_EQ(app.waitExit(), std::optional<DWORD>(0));
    }
    EXPECT_EQ(readConfig("TotalSleepingSeconds", "Value"), "123");
}

// The hourly reminder needs a work time of at least one hour. ctest runs this program on a
// Wine whose machine has been up two hours longer than the host (MK_WINE_EXTRA_UPTIME_S), so
// this holds however long the host has been up; only a run without that can lack it.
bool hostUpAnHour() {
    // The extra minute keeps clear of the hour's edge: at 60 min 30 s the reminder tests are still
    // skipped.
    return uptime() > 61min;
}

// Call it before App is constructed, as the reminder is expected right after the start. It sets
// the box and the voice explicitly, so the tests do not depend on the program's defaults.
void enableHourlyReminder(bool voice) {
    writeConfig("ShowHourMsg", "Value", "1");
    writeConfig("ShowHourMsg", "Interval", "1");
    writeConfig("MsgShowStyle", "MsgBox", "1");
    writeConfig("MsgShowStyle", "Voice", voice ? "1" : "0");
}

// The number of hours depends on the machine, so it stays open, but it cannot begin with 0: "1"
// and "10" match, "0" does not.
const std::regex kHourlyText("PC作業開始から[1-9][0-9]*時間経ちました。");

TEST_F(Settings, AnHourlyReminderDueAtStartShowsItsBoxOnce) {
    if (!hostUpAnHour()) {
        GTEST_SKIP() << "the machine has been up for less than an hour (run through ctest)";
    }
    enableHourlyReminder(false);
    App app;
    HWND box = app.waitMessageBox(L"Mirokane?", 15s);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(std::regex_match(messageBoxText(box), kHourlyText)) << messageBoxText(box);
    pressButton(box, IDOK);
    // The box has to be gone before the next search, which goes by class and title and would
    // otherwise take the closing box for a second one.
    ASSERT_TRUE(waitFor([&] { return !IsWindow(box); }));
    // Given once: no second box follows on the next ticks.
    EXPECT_FALSE(
        waitFor([&] { return app.findWindow(L"#32770", L"Mirokane?") != nullptr; }, 1500ms));
}

TEST_F(Settings, VoiceWithoutTheSpeechLibraryCostsOnlyTheVoice) {
    if (!hostUpAnHour()) {
        GTEST_SKIP() << "the machine has been up for less than an hour (run through ctest)";
    }
    // A copy of the program in a folder without "f1".
    wchar_t temp[MAX_PATH];
    // GetTempPathW ends its result with a backslash, so the folder name is appended directly.
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"mirokane-no-voice";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring exe = folder + L"\\Mirokane.exe";
    ASSERT_TRUE(CopyFileW(appPath().c_str(), exe.c_str(), FALSE));
    enableHourlyReminder(true);
    {
        App app(L"", exe);
        HWND missing = app.waitMessageBox(L"Mirokane?", 15s);
        ASSERT_NE(missing, nullptr);
        EXPECT_EQ(messageBoxText(missing), "声のデータが存在しないためしゃべることができません。");
        pressButton(missing, IDOK);
        HWND box = nullptr;
        // Both boxes have the same class and title. Only a visible window with a handle other than
        // the first one's counts, so the first box still closing just means another poll.
        ASSERT_TRUE(waitFor([&] {
            box = app.findWindow(L"#32770", L"Mirokane?");
            return box != nullptr && box != missing && IsWindowVisible(box);
        }));
        EXPECT_TRUE(std::regex_match(messageBoxText(box), kHourlyText)) << messageBoxText(box);
        pressButton(box, IDOK);
    }
    // Only after App's scope has ended, since Windows does not delete the file of a running
    // program; the folder must be empty before it can be removed.
    DeleteFileW(exe.c_str());
    RemoveDirectoryW(folder.c_str());
}

// Here the program runs from its usual place and finds the library. The failure gives a different
// text from the missing library, and the reminder's own box must still appear afterwards.
TEST_F(Settings, VoiceThroughOurLibraryReportsWhenTheSystemCannotSpeak) {
    if (!hostUpAnHour()) {
        GTEST_SKIP() << "the machine has been up for less than an hour (run through ctest)";
    }
    enableHourlyReminder(true);
    App app;
    HWND failed = app.waitMessageBox(L"Mirokane?", 15s);
    ASSERT_NE(failed, nullptr);
    // Wine's speech service does not speak, so the library reports a failure; the box follows.
    EXPECT_EQ(messageBoxText(failed), "しゃべるのに失敗しました。");
    pressButton(failed, IDOK);
    HWND box = nullptr;
    ASSERT_TRUE(waitFor([&] {
        box = app.findWindow(L"#32770", L"Mirokane?");
        return box != nullptr && box != failed && IsWindowVisible(box);
    }));
    EXPECT_TRUE(std::regex_match(messageBoxText(box), kHourlyText)) << messageBoxText(box);
    pressButton(box, IDOK);
}

// The stand-in library beside this test program; it posts itself a message while it releases
// its engine and notes at its unloading whether that message was dispatched.
std::wstring postingSpeechLibrary() {
    // Everything after the last backslash is replaced: C:\t\it.exe leads to
    // C:\t\standin\AquesTalkDa.dll.
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring path = self;
    return path.substr(0, path.find_last_of(L'\\')) + L"\\standin\\AquesTalkDa.dll";
}

// Binary mode keeps line ends as they were written. A file that cannot be opened gives an empty
// text, so a missing record shows up as a mismatch in the caller.
std::string fileText(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(Settings, AtTheEndWhatTheSpeechLibraryPostedWhileReleasingRunsBeforeItIsUnloaded) {
    if (!hostUpAnHour()) {
        GTEST_SKIP() << "the machine has been up for less than an hour (run through ctest)";
    }
    // A copy of the program with the stand-in library in its "f1".
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"mirokane-posting-voice";
    CreateDirectoryW(folder.c_str(), nullptr);
    CreateDirectoryW((folder + L"\\f1").c_str(), nullptr);
    const std::wstring exe = folder + L"\\Mirokane.exe";
    const std::wstring library = folder + L"\\f1\\AquesTalkDa.dll";
    const std::wstring record = folder + L"\\exit-record.txt";
    ASSERT_TRUE(CopyFileW(appPath().c_str(), exe.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(postingSpeechLibrary().c_str(), library.c_str(), FALSE));
    // A record left by an earlier run could otherwise satisfy the final comparison although the
    // library wrote nothing this time.
    DeleteFileW(record.c_str());
    // A process receives its environment when it is created, so this has to be set before App
    // starts the program. It is cleared afterwards so that later programs do not get it.
    SetEnvironmentVariableW(L"MK_SPEECH_EXIT_RECORD", record.c_str());
    enableHourlyReminder(true);
    {
        App app(L"", exe);
        // Spoken first, then the box.
        HWND box = app.waitMessageBox(L"Mirokane?", 15s);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(std::regex_match(messageBoxText(box), kHourlyText)) << messageBoxText(box);
        pressButton(box, IDOK);
        ASSERT_TRUE(waitFor([&] { return !IsWindow(box); }));
        ASSERT_NE(app.operableWindow(), nullptr);
        click(app.control("BtnClose"));
        // The record is written when the library is unloaded, so it may be read only after the
        // process has ended.
        ASSERT_EQ(app.waitExit(), std::optional<DWORD>(0));
    }
    SetEnvironmentVariableW(L"MK_SPEECH_EXIT_RECORD", nullptr);
    EXPECT_EQ(fileText(record), "dispatched\n");
    for (const std::wstring& file : {record, library, exe}) {
        DeleteFileW(file.c_str());
    }
    RemoveDirectoryW((folder + L"\\f1").c_str());
    RemoveDirectoryW(folder.c_str());
}

}  // namespace
}  // namespace mk::it
