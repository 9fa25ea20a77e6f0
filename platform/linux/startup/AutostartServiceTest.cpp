/*
 * Tests AutostartService on real entries in a scratch folder, from writing an entry through
 * reading, listing and deleting it. The fixture's program sits under a path full of characters
 * that need quoting, so each round trip also exercises the Exec rules of DesktopEntry. An outside
 * validator checks that written entries follow the standard and not merely that our own reader
 * accepts them. The last tests need no fixture: one changes the environment to check the folder
 * lookup, the other checks lower-casing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/settings/ScratchFolder.h"
#include "platform/linux/common/Process.h"
#include "platform/linux/startup/AutostartService.h"

namespace mk::lnx {
namespace {

using mk::testing::ScratchFolder;
namespace fs = std::filesystem;

// A program to point entries at, in a folder whose name needs quoting.
class Autostart : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder.dir() / "My Apps $1");
        // The blanks and the '$' force quotes and an escape, and the '%' has to be doubled, so a
        // mistake in any of these steps changes the path that is read back.
        folder.write("My Apps $1/up time 100%", "#!/bin/sh\n");
        fs::permissions(folder.dir() / "My Apps $1/up time 100%", fs::perms::owner_all);
        program = folder.file("My Apps $1/up time 100%");
        // The autostart folder is not made here; createLink has to create it.
        entry = folder.file("autostart/Mirokane.desktop");
    }

    ScratchFolder folder;
    AutostartService service;
    std::string program;
    std::string entry;
};

TEST_F(Autostart, AWrittenEntryIsValidAndReadsBack) {
    ASSERT_TRUE(service.createLink(entry, program, folder.file("My Apps $1"), "/startup"));
    // MK_DESKTOP_FILE_VALIDATE is a macro that gives the validator's path. Its output has to be
    // empty as well, so a mere warning also fails the test.
    const std::optional<ProgramResult> check = runProgram({MK_DESKTOP_FILE_VALIDATE, entry});
    ASSERT_TRUE(check);
    EXPECT_EQ(check->exitCode, 0) << check->output;
    EXPECT_EQ(check->output, "");

    const std::optional<LinkInfo> info = service.readLink(entry);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->target, program);
    EXPECT_EQ(info->workingDirectory, folder.file("My Apps $1"));
    EXPECT_EQ(info->arguments, "/startup");
    // Lists the entry alone, which also shows that the temporary ".new" file is gone after the
    // rename.
    EXPECT_EQ(service.ordinaryFiles(folder.file("autostart")),
              std::vector<std::string>{"Mirokane.desktop"});
}

TEST_F(Autostart, TheTargetIsComparedByItsCanonicalPath) {
    // A link to the program, and a path with "." and ".." in it, read back as the program.
    fs::create_symlink(program, folder.dir() / "link");
    // Neither path is resolved when it is written; readLink does that, so the target comes back as
    // the program itself.
    for (const std::string& written :
         {folder.file("link"), folder.file("My Apps $1/../My Apps $1/./up time 100%")}) {
        ASSERT_TRUE(service.createLink(entry, written, "", std::nullopt));
        const std::optional<LinkInfo> info = service.readLink(entry);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->target, program);
        EXPECT_EQ(info->arguments, "");
    }
    // A name without a folder is looked up in PATH.
    folder.write("autostart/sh.desktop", "[Desktop Entry]\nType=Application\nExec=sh -c x\n");
    const std::optional<LinkInfo> shell = service.readLink(folder.file("autostart/sh.desktop"));
    ASSERT_TRUE(shell);
    // Compared with the canonical path, as sh is often a link to another shell.
    EXPECT_EQ(shell->target, fs::canonical(*findProgram("sh")).string());
}

TEST_F(Autostart, SwitchedOffAndForeignFilesReadAsNoEntry) {
    // The "\x7f" of the ELF case is a literal of its own because a hex escape takes in all hex
    // digits that follow, and the E would become part of it.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"hidden", "[Desktop Entry]\nType=Application\nExec=/bin/true\nHidden=true\n"},
        {"disabled", "[Desktop Entry]\nExec=/bin/true\nX-GNOME-Autostart-enabled=false\n"},
        {"no exec", "[Desktop Entry]\nType=Application\nName=x\n"},
        {"broken exec", "[Desktop Entry]\nExec=\"/bin/true\n"},
        {"not an entry",
         "\x7f"
         "ELF\x02\x01"},
        {"other group", "[Something]\nExec=/bin/true\n"},
    };
    for (const auto& c : cases) {
        folder.write(c.name, c.text);
        EXPECT_FALSE(service.readLink(folder.file(c.name))) << c.name;
    }
    EXPECT_FALSE(service.readLink(folder.file("missing.desktop")));
}

TEST_F(Autostart, FailuresAreReportedNotThrown) {
    // Nothing can be created under /proc, not even by root, so this fails whoever runs the tests.
    EXPECT_FALSE(service.createLink("/proc/no/Mirokane.desktop", program, "", std::nullopt));
    EXPECT_FALSE(service.deleteFile(folder.file("missing.desktop")));
    ASSERT_TRUE(service.createLink(entry, program, "", std::nullopt));
    EXPECT_TRUE(service.deleteFile(entry));
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_TRUE(service.ordinaryFiles(folder.file("no-such-folder")).empty());
}

TEST_F(Autostart, OrdinaryFilesLeaveOutFoldersAndHiddenFiles) {
    // A folder whose name ends in .desktop shows that the file type decides and not the extension.
    fs::create_directories(folder.dir() / "a/sub.desktop");
    folder.write("a/.hidden.desktop", "");
    folder.write("a/b.desktop", "");
    fs::create_symlink(folder.dir() / "a/b.desktop", folder.dir() / "a/c.desktop");
    auto names = service.ordinaryFiles(folder.file("a"));
    // Sorted because a directory listing comes in no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"b.desktop", "c.desktop"}));
}

TEST(AutostartFolder, FollowsXdgConfigHome) {
    AutostartService service;
    // Copied into a string, since the setenv calls below may make the pointer from getenv invalid.
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_CONFIG_HOME", "/x/config", 1);
    EXPECT_EQ(service.specialFolder(SpecialFolder::Startup), "/x/config/autostart");
    setenv("XDG_CONFIG_HOME", "relative", 1);  // ignored, as the rules say
    // The trailing '/' must not lead to a double slash in the result.
    setenv("HOME", "/home/taro/", 1);
    EXPECT_EQ(service.specialFolder(SpecialFolder::Startup), "/home/taro/.config/autostart");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    // With neither variable set there is no folder to name, and nullopt says so.
    EXPECT_EQ(service.specialFolder(SpecialFolder::Startup), std::nullopt);
    setenv("HOME", savedHome.c_str(), 1);
    EXPECT_EQ(service.linkExtension(), ".desktop");
}

TEST(ToLower, LowersEveryLetterAndKeepsOtherBytes) {
    AutostartService service;
    EXPECT_EQ(service.toLower("/HOME/Taro/MIROKANE.DESKTOP"), "/home/taro/mirokane.desktop");
    EXPECT_EQ(service.toLower("ÄÖÜ ÉCOLE Σ"), "äöü école σ");
    EXPECT_EQ(service.toLower("ＭＩＲＯ"), "ｍｉｒｏ");          // full-width letters
    EXPECT_EQ(service.toLower("みろかね起動"), "みろかね起動");  // no case
    // The byte c3 announces a two-byte sequence, but Z cannot continue it. So c3 is kept alone,
    // and Z is read afresh and still lowered.
    EXPECT_EQ(service.toLower("A\xff\xc3Z"), "a\xff\xc3z");      // not UTF-8: kept
}

}  // namespace
}  // namespace mk::lnx
