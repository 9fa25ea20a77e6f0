/*
 * Tests how StartUpRegistration finds, makes and deletes the program's shortcut, with
 * FakeShortcutService in place of the shell and the file system. Each test first sets the fake's
 * folders, files and failure flags, then drives the registration and checks its answers and what
 * the fake recorded. The registration carries the link path from one call to the next: detection
 * or creation sets it, and removal deletes the file it names. The two path helpers are checked on
 * their own at the end.
 */
#include "core/startup/StartUpShortcut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/FakeServices.h"

namespace mk {
namespace {

using testing::FakeFile;
using testing::FakeShortcutService;

const std::string kExe = "C:\\Apps\\Mirokane\\Mirokane.exe";
// Ends with the delimiter so that a file name can be appended directly; the fake's own Startup
// folder is the same path without it.
const std::string kStartup = "C:\\Users\\user\\Startup\\";

FakeFile link(const std::string& name, const std::string& target, const std::string& args = "/S") {
    return {kStartup + name, LinkInfo{target, "C:\\Apps\\Mirokane\\", args}};
}

// A shell whose shortcuts have another extension.
class DesktopEntryService : public FakeShortcutService {
public:
    std::string linkExtension() override { return ".desktop"; }
};

TEST(StartUpDetection, FindsTheProgramsShortcutInTheStartupFolder) {
    FakeFile hidden = link("hidden.lnk", kExe);
    hidden.hidden = true;
    FakeFile system = link("system.lnk", kExe);
    system.system = true;
    // A directory named like the program. It carries no link, and its flag keeps the fake from
    // listing it among the ordinary files.
    FakeFile folder{kStartup + "Mirokane.exe", std::nullopt};
    folder.directory = true;
    const struct {
        const char* name;
        std::vector<FakeFile> files;
        std::vector<std::string> args;
        // The path expected after detection. An empty one also means that registered must be
        // false, so a row cannot ask for one without the other.
        std::string linkPath;
        // True only in rows where a shortcut is found and the first argument is exactly /S; the
        // arguments stored in the shortcut play no part.
        bool startUpLaunch;
    } cases[] = {
        {"empty folder", {}, {"/S"}, "", false},
        {"any name, target in other case",
         {link("Kadrilo Start.LNK", "c:\\apps\\MIROKANE\\mirokane.EXE")},
         {"/S"},
         kStartup + "Kadrilo Start.LNK",
         true},
        {"hidden and system shortcuts skipped", {hidden, system, folder}, {"/S"}, "", false},
        {"a text file does not stop the scan",
         {FakeFile{kStartup + "notes.txt", std::nullopt}, link("m.lnk", kExe)},
         {},
         kStartup + "m.lnk",
         false},
        {"a copy elsewhere does not match",
         {link("copy.lnk", "D:\\Copy\\Mirokane.exe")},
         {"/S"},
         "",
         false},
        {"the first of two matches",
         {link("b.lnk", kExe), link("a.lnk", kExe)},
         {"/S"},
         kStartup + "b.lnk",
         true},
        {"found without the start-up argument in the shortcut",
         {link("m.lnk", kExe, "")},
         {"/S"},
         kStartup + "m.lnk",
         true},
        {"no arguments is no start-up launch",
         {link("m.lnk", kExe)},
         {},
         kStartup + "m.lnk",
         false},
        {"lower-case /s is no start-up launch",
         {link("m.lnk", kExe)},
         {"/s"},
         kStartup + "m.lnk",
         false},
        {"/S only as the first argument",
         {link("m.lnk", kExe)},
         {"-x", "/S"},
         kStartup + "m.lnk",
         false},
        {"a file elsewhere is not looked at",
         {FakeFile{"C:\\Users\\user\\Desktop\\m.lnk", LinkInfo{kExe, "", "/S"}}},
         {"/S"},
         "",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fake and a new registration for each row, so a path found in one row cannot leak
        // into the next.
        FakeShortcutService shortcuts;
        shortcuts.files = c.files;
        StartUpRegistration reg(shortcuts, kExe, '\\');
        const StartUpDetection found = reg.DetectStartUp(c.args);
        EXPECT_EQ(reg.linkPath(), c.linkPath);
        EXPECT_EQ(found.registered, !c.linkPath.empty());
        EXPECT_EQ(found.startUpLaunch, c.startUpLaunch);
    }
}

TEST(StartUpDetection, AnUnresolvedStartupFolderFindsNothing) {
    FakeShortcutService shortcuts;
    // Without an entry for Startup, specialFolder answers nullopt.
    shortcuts.folders.clear();
    // A shortcut in the root of the drive must not be taken for the registration.
    shortcuts.files = {FakeFile{"\\m.lnk", LinkInfo{kExe, "", "/S"}}};
    StartUpRegistration reg(shortcuts, kExe, '\\');
    // Asked directly as well, with an empty second argument, the search must not come back with
    // the entry in the root.
    EXPECT_EQ(reg.FindLinkToFile(kExe, ""), "");
    const StartUpDetection found = reg.DetectStartUp({"/S"});
    EXPECT_EQ(reg.linkPath(), "");
    EXPECT_FALSE(found.registered);
    EXPECT_FALSE(found.startUpLaunch);
}

TEST(StartUpDetection, ASecondDetectionForgetsAShortcutNoLongerThere) {
    FakeShortcutService shortcuts;
    shortcuts.files = {link("m.lnk", kExe)};
    StartUpRegistration reg(shortcuts, kExe, '\\');
    EXPECT_TRUE(reg.DetectStartUp({}).registered);
    // The first detection has stored a path. The second must clear it, because the stored path is
    // what removeProgram would delete.
    shortcuts.files.clear();
    EXPECT_FALSE(reg.DetectStartUp({"/S"}).registered);
    EXPECT_EQ(reg.linkPath(), "");
}

TEST(CreateShortCut, NamesTheFileAndSetsTheArgumentOnlyForTheProgramAtStartUp) {
    const struct {
        const char* name;
        std::string startupFolder;
        std::string target;
        std::string linkName;
        std::string path;
        std::string workingDirectory;
        // True where target equals kExe letter for letter. The last row differs from it only in
        // case and gets no argument, whereas detection matches a target in other case.
        bool withArgument;
    } cases[] = {
        {"the button's shortcut", "C:\\Users\\user\\Startup", kExe, "Mirokane",
         kStartup + "Mirokane.lnk", "C:\\Apps\\Mirokane\\", true},
        {"a folder given with its delimiter", kStartup, kExe, "Mirokane", kStartup + "Mirokane.lnk",
         "C:\\Apps\\Mirokane\\", true},
        {"another target, default name", kStartup, "C:\\Tools\\app.exe", "",
         kStartup + "app.exeへのショートカット.lnk", "C:\\Tools\\", false},
        {"the target compared with case", kStartup, "c:\\apps\\mirokane\\mirokane.exe", "x",
         kStartup + "x.lnk", "c:\\apps\\mirokane\\", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeShortcutService shortcuts;
        // Replaces the fake's default, so a row can give the folder with or without its closing
        // delimiter; both forms must lead to the same path with a single delimiter.
        shortcuts.folders = {{SpecialFolder::Startup, c.startupFolder}};
        StartUpRegistration reg(shortcuts, kExe, '\\');
        reg.CreateShortCut(c.target, c.linkName, SpecialFolder::Startup);
        EXPECT_TRUE(reg.createShortCutOk());
        EXPECT_EQ(reg.linkPath(), c.path);
        // Fatal on purpose: the lines below index the first element, which must exist.
        ASSERT_EQ(shortcuts.created.size(), 1u);
        EXPECT_EQ(shortcuts.created[0].first, c.path);
        EXPECT_EQ(shortcuts.created[0].second.target, c.target);
        EXPECT_EQ(shortcuts.created[0].second.workingDirectory, c.workingDirectory);
        // In the recorded LinkInfo, arguments that were not passed look the same as empty ones, so
        // this separate flag is what shows that none were passed.
        EXPECT_EQ(shortcuts.createdWithArguments[0], c.withArgument);
        EXPECT_EQ(shortcuts.created[0].second.arguments, c.withArgument ? "/S" : "");
    }
}

TEST(CreateShortCut, TheFileExtensionIsTheShells) {
    DesktopEntryService shortcuts;
    StartUpRegistration reg(shortcuts, kExe, '\\');
    reg.CreateShortCut(kExe, "Mirokane", SpecialFolder::Startup);
    EXPECT_EQ(reg.linkPath(), kStartup + "Mirokane.desktop");
    // An empty link name selects the default one: the target's file name, the Japanese suffix for
    // a shortcut, then the shell's extension.
    reg.CreateShortCut("C:\\Tools\\app.exe", "", SpecialFolder::Startup);
    EXPECT_EQ(reg.linkPath(), kStartup + "app.exeへのショートカット.desktop");
}

TEST(CreateShortCut, AFailureLeavesTheFlagFalseAndThePathAsItWas) {
    FakeShortcutService shortcuts;
    StartUpRegistration reg(shortcuts, kExe, '\\');
    ASSERT_TRUE(reg.registerProgram());
    const std::string before = reg.linkPath();

    // The fake records the attempt and then answers false, so the flag must fall from true to
    // false while the path stays that of the first shortcut.
    shortcuts.failCreate = true;
    EXPECT_FALSE(reg.registerProgram());
    EXPECT_FALSE(reg.createShortCutOk());
    EXPECT_EQ(reg.linkPath(), before);

    shortcuts.failCreate = false;
    shortcuts.folders.clear();  // a folder the shell cannot resolve: nothing is made
    // Both earlier calls left an entry here, the failed one included. Emptying the list lets the
    // check below prove that createLink was not reached.
    shortcuts.created.clear();
    EXPECT_FALSE(reg.registerProgram());
    EXPECT_TRUE(shortcuts.created.empty());
    EXPECT_EQ(reg.linkPath(), before);
}

TEST(RemoveProgram, DeletesTheShortcutFoundOrMade) {
    FakeShortcutService shortcuts;
    shortcuts.files = {link("Start Me.lnk", kExe)};
    StartUpRegistration reg(shortcuts, kExe, '\\');
    // Called for its side effect: it stores the path of a shortcut whose name is not the default
    // one, and removeProgram works from that.
    reg.DetectStartUp({});
    EXPECT_TRUE(reg.removeProgram());
    EXPECT_EQ(shortcuts.deleted, std::vector<std::string>{kStartup + "Start Me.lnk"});
    EXPECT_TRUE(shortcuts.files.empty());

    ASSERT_TRUE(reg.registerProgram());
    // A refused deletion must not lose the path, or the retry below would have nothing to delete.
    shortcuts.failDelete = true;
    EXPECT_FALSE(reg.removeProgram());
    shortcuts.failDelete = false;
    EXPECT_TRUE(reg.removeProgram());
    // The fake logs refused deletions too, so the last entry is the one of the retry; the empty
    // file list shows that the shortcut really went.
    EXPECT_EQ(shortcuts.deleted.back(), kStartup + "Mirokane.lnk");
    EXPECT_TRUE(shortcuts.files.empty());
}

// The delimiter stays with the folder part, so folder and file joined give the path back. A path
// without a delimiter is all file name, and one that ends in it is all folder.
TEST(StartUpPaths, SplitAPathAtItsLastDelimiter) {
    const struct {
        const char* path;
        const char* folder;
        const char* file;
    } cases[] = {
        {"C:\\Apps\\Mirokane\\Mirokane.exe", "C:\\Apps\\Mirokane\\", "Mirokane.exe"},
        {"C:\\Mirokane.exe", "C:\\", "Mirokane.exe"},
        {"Mirokane.exe", "", "Mirokane.exe"},
        {"C:\\Apps\\", "C:\\Apps\\", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(folderPart(c.path, '\\'), c.folder);
        EXPECT_EQ(fileNamePart(c.path, '\\'), c.file);
    }
}

}  // namespace
}  // namespace mk
