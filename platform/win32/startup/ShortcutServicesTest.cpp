/*
 * Exercises the shortcut service on real files in a folder of its own under the system's temporary
 * path. The fixture initializes COM, creates the folder and uses the running test program as the
 * link target; afterwards it removes the known names and the folder.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/win32/startup/ShortcutServices.h"
#include "platform/win32/common/Handles.h"
#include "platform/win32/common/Unicode.h"

namespace mk::win {
namespace {

// A scratch folder with a Japanese name, so that the text conversion at the edge is exercised.
struct ShortcutServiceTest : ::testing::Test {
    // Declared first so that it is destroyed last, after the service that relies on COM.
    ComApartment com;
    std::unique_ptr<IShortcutService> shortcuts = makeShortcutService();
    std::string dir;  // with a trailing delimiter
    std::string exe;

    void SetUp() override {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        // The process id keeps test programs running at the same time out of each other's folder.
        dir = narrow(temp) + "mk-スタートアップ-" + std::to_string(GetCurrentProcessId()) + "\\";
        ASSERT_TRUE(CreateDirectoryW(widen(dir).c_str(), nullptr));
        wchar_t module[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, module, MAX_PATH);
        exe = narrow(module);
    }
    void TearDown() override {
        // RemoveDirectoryW removes only an empty folder, so each file a test creates must be
        // listed here. Names that the current test did not create simply fail to delete.
        for (const char* name :
             {"Mirokane.lnk", "a.lnk", "hidden.lnk", "notes.txt", "system.txt"}) {
            const std::wstring path = widen(dir + name);
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(path.c_str());
        }
        // The subfolder has to go first, or the folder around it would not be empty.
        RemoveDirectoryW(widen(dir + "sub").c_str());
        RemoveDirectoryW(widen(dir).c_str());
    }
    void writeText(const std::string& name, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
        const UniqueHandle file(CreateFileW(widen(dir + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                            CREATE_ALWAYS, attributes, nullptr));
        ASSERT_NE(file.get(), INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file.get(), "text", 4, &written, nullptr);
    }
    // Keeps the trailing backslash: "C:\t\a.exe" gives "C:\t\".
    std::string exeFolder() const { return exe.substr(0, exe.find_last_of('\\') + 1); }
};

TEST_F(ShortcutServiceTest, WritesReadsAndDeletesAShortcut) {
    const std::string path = dir + "Mirokane.lnk";
    ASSERT_TRUE(shortcuts->createLink(path, exe, exeFolder(), std::string("/S")));
    const std::optional<LinkInfo> info = shortcuts->readLink(path);
    ASSERT_TRUE(info.has_value());
    // Windows paths ignore case, so both sides are lowered before they are compared.
    EXPECT_EQ(shortcuts->toLower(info->target), shortcuts->toLower(exe));
    EXPECT_EQ(info->workingDirectory, exeFolder());
    EXPECT_EQ(info->arguments, "/S");

    // Saving over the same path without arguments must not leave the earlier "/S" behind.
    ASSERT_TRUE(shortcuts->createLink(path, exe, exeFolder(), std::nullopt));
    EXPECT_EQ(shortcuts->readLink(path)->arguments, "");

    EXPECT_TRUE(shortcuts->deleteFile(path));
    // The file is already gone, so a second deletion reports false.
    EXPECT_FALSE(shortcuts->deleteFile(path));
    EXPECT_FALSE(shortcuts->readLink(path).has_value());
}

TEST_F(ShortcutServiceTest, ScansOnlyOrdinaryFilesAndReadsNoTextAsAShortcut) {
    ASSERT_TRUE(shortcuts->createLink(dir + "a.lnk", exe, exeFolder(), std::nullopt));
    ASSERT_TRUE(shortcuts->createLink(dir + "hidden.lnk", exe, exeFolder(), std::nullopt));
    // The attribute is set after saving, so this is a valid shortcut that the scan must skip only
    // because it is hidden.
    SetFileAttributesW(widen(dir + "hidden.lnk").c_str(), FILE_ATTRIBUTE_HIDDEN);
    writeText("notes.txt");
    writeText("system.txt", FILE_ATTRIBUTE_SYSTEM);
    CreateDirectoryW(widen(dir + "sub").c_str(), nullptr);

    // The folder is scanned with and without its trailing backslash, and both forms must give the
    // same names.
    for (const std::string& folder : {dir, dir.substr(0, dir.size() - 1)}) {
        std::vector<std::string> names = shortcuts->ordinaryFiles(folder);
        // The order of a directory search depends on the file system, so the names are sorted
        // before the comparison.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"a.lnk", "notes.txt"})) << folder;
    }
    // The file holds plain text, so loading it as a link fails and gives nullopt, not empty
    // fields.
    EXPECT_FALSE(shortcuts->readLink(dir + "notes.txt").has_value());
    EXPECT_TRUE(shortcuts->ordinaryFiles(dir + "missing").empty());
}

TEST_F(ShortcutServiceTest, ResolvesTheStartupFolderAndLowerCasesWithTheLocale) {
    const std::optional<std::string> startup = shortcuts->specialFolder(SpecialFolder::Startup);
    ASSERT_TRUE(startup.has_value());
    EXPECT_FALSE(startup->empty());
    // The folder comes without a trailing backslash, so a caller must add one before appending a
    // file name.
    EXPECT_NE(startup->back(), '\\');
    // The Ä shows that lower-casing reaches beyond ASCII and survives the conversion both ways.
    EXPECT_EQ(shortcuts->toLower("C:\\ÄPPS\\Mirokane.EXE"), "c:\\äpps\\mirokane.exe");
}

}  // namespace
}  // namespace mk::win
