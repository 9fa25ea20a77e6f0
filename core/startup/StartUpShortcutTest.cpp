#include "core/startup/StartUpShortcut.h"

#include <gtest/gtest.h>

#include "core/app/MainForm.h"
#include "core/testing/FakePlatform.h"

namespace mk {
namespace {

using testing::FakeFile;
using testing::FakePlatform;

const std::string kExe = "C:\\Apps\\Mirokane\\Mirokane.exe";
const std::string kStartup = "C:\\Users\\user\\Startup\\";

FakeFile link(const std::string& name, const std::string& target, const std::string& args = "/S") {
    return {kStartup + name, LinkInfo{target, "C:\\Apps\\Mirokane\\", args}};
}

struct DetectionCase {
    const char* name;
    std::vector<FakeFile> files;
    std::vector<std::string> args;
    std::string linkPath;  // expected ALinkFilePath
    bool startUpStart;
};

TEST(StartUpDetection, FindsTheProgramsShortcutInTheStartupFolder) {
    FakeFile hidden = link("hidden.lnk", kExe);
    hidden.hidden = true;
    FakeFile system = link("system.lnk", kExe);
    system.system = true;
    FakeFile folder{kStartup + "Mirokane.exe", std::nullopt};
    folder.directory = true;
    const DetectionCase cases[] = {
        {"empty folder", {}, {"/S"}, "", false},
        {"any name, target in other case",
         {link("Kadrilo Start.LNK", "c:\\apps\\MIROKANE\\mirokane.EXE")},
         {"/S"},
         kStartup + "kadrilo start.lnk",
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
        {"found without the start-up argument",
         {link("m.lnk", kExe, "")},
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
    for (const DetectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform fp;
        fp.shortcuts.files = c.files;
        fp.folders.args = c.args;
        auto form = fp.makeForm();
        form->DetectStartUp();
        EXPECT_EQ(form->ALinkFilePath, c.linkPath);
        EXPECT_EQ(form->BtnStartUp->caption(),
                  c.linkPath.empty() ? "スタートアップに登録" : "スタートアップから削除");
        EXPECT_EQ(form->IsStartUpStart, c.startUpStart);
        // The scan leaves its scratch fields empty.
        EXPECT_EQ(form->LinkFileName, "");
        EXPECT_EQ(form->WorkDirectory, "");
        EXPECT_EQ(form->Arguments, "");
    }
}

TEST(StartUpDetection, AnUnresolvedStartupFolderFindsNothing) {
    FakePlatform fp;
    fp.shortcuts.folders.clear();
    // A shortcut in the root of the drive must not be taken for the registration.
    fp.shortcuts.files = {FakeFile{"\\m.lnk", LinkInfo{kExe, "", "/S"}}};
    fp.folders.args = {"/S"};
    auto form = fp.makeForm();
    form->DetectStartUp();
    EXPECT_EQ(form->ALinkFilePath, "");
    EXPECT_FALSE(form->IsStartUpStart);
    EXPECT_EQ(form->BtnStartUp->caption(), "スタートアップに登録");
}

struct CreateCase {
    const char* name;
    std::string target;
    std::string linkName;
    int folderId;
    std::string path;
    std::string workingDirectory;
    bool withArguments;
};

TEST(CreateShortCut, NamesTheFileAndSetsArgumentsOnlyForTheProgramAtStartUp) {
    const CreateCase cases[] = {
        {"the button's shortcut", kExe, "Mirokane", 7, kStartup + "Mirokane.lnk",
         "C:\\Apps\\Mirokane\\", true},
        {"another target, default name", "C:\\Tools\\app.exe", "", 7,
         kStartup + "app.exeへのショートカット.lnk", "C:\\Tools\\", false},
        {"the program in another folder", kExe, "", 16,
         "C:\\Users\\user\\Desktop\\Mirokane.exeへのショートカット.lnk", "C:\\Apps\\Mirokane\\",
         false},
        {"the target compared with case", "c:\\apps\\mirokane\\mirokane.exe", "x", 7,
         kStartup + "x.lnk", "c:\\apps\\mirokane\\", false},
    };
    for (const CreateCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform fp;
        fp.shortcuts.folders.push_back({16, "C:\\Users\\user\\Desktop\\"});
        auto form = fp.makeForm();
        form->CreateShortCut(c.target, c.linkName, c.folderId);
        EXPECT_TRUE(form->CreateShortCutOk);
        EXPECT_EQ(form->ALinkFilePath, c.path);
        ASSERT_EQ(fp.shortcuts.created.size(), 1u);
        EXPECT_EQ(fp.shortcuts.created[0].first, c.path);
        EXPECT_EQ(fp.shortcuts.created[0].second.target, c.target);
        EXPECT_EQ(fp.shortcuts.created[0].second.workingDirectory, c.workingDirectory);
        EXPECT_EQ(fp.shortcuts.createdWithArguments[0], c.withArguments);
        EXPECT_EQ(fp.shortcuts.created[0].second.arguments, c.withArguments ? "/S" : "");
    }
}

TEST(CreateShortCut, AFailureLeavesTheFlagFalseAndThePathAsItWas) {
    FakePlatform fp;
    auto form = fp.makeForm();
    form->ALinkFilePath = "old";
    form->CreateShortCutOk = true;
    form->CreateShortCut(kExe, "Mirokane", 5);  // a folder the shell cannot resolve
    EXPECT_FALSE(form->CreateShortCutOk);
    EXPECT_TRUE(fp.shortcuts.created.empty());

    fp.shortcuts.failCreate = true;
    form->CreateShortCut(kExe, "Mirokane", kCsidlStartup);
    EXPECT_FALSE(form->CreateShortCutOk);
    EXPECT_EQ(form->ALinkFilePath, "old");
}

TEST(StartUpButton, DeletesTheFoundShortcutAndRegistersAgain) {
    FakePlatform fp;
    fp.shortcuts.files = {link("Start Me.lnk", kExe)};
    auto form = fp.makeForm();
    form->DetectStartUp();
    ASSERT_EQ(form->BtnStartUp->caption(), "スタートアップから削除");

    form->BtnStartUp->click();
    EXPECT_EQ(fp.shortcuts.deleted, std::vector<std::string>{kStartup + "start me.lnk"});
    EXPECT_TRUE(fp.shortcuts.files.empty());
    EXPECT_EQ(form->BtnStartUp->caption(), "スタートアップに登録");

    form->BtnStartUp->click();
    EXPECT_EQ(form->ALinkFilePath, kStartup + "Mirokane.lnk");
    EXPECT_EQ(form->BtnStartUp->caption(), "スタートアップから削除");
    ASSERT_EQ(fp.shortcuts.files.size(), 1u);
    EXPECT_EQ(fp.shortcuts.files[0].link->arguments, "/S");

    EXPECT_EQ(fp.dialogs.messages, (std::vector<std::string>{"スタートアップから削除しました。",
                                                             "スタートアップに登録しました。"}));
}

TEST(StartUpButton, FailuresKeepTheCaption) {
    FakePlatform fp;
    auto form = fp.makeForm();
    form->DetectStartUp();
    fp.shortcuts.failCreate = true;
    form->BtnStartUp->click();
    EXPECT_EQ(form->BtnStartUp->caption(), "スタートアップに登録");

    fp.shortcuts.failCreate = false;
    form->BtnStartUp->click();
    fp.shortcuts.failDelete = true;
    form->BtnStartUp->click();
    EXPECT_EQ(form->BtnStartUp->caption(), "スタートアップから削除");
    EXPECT_EQ(fp.dialogs.messages,
              (std::vector<std::string>{"スタートアップに登録できませんでした。",
                                        "スタートアップに登録しました。",
                                        "スタートアップから削除できませんでした。"}));
}

TEST(StartUpButton, AMissingShellObjectEndsTheClickWithoutAMessage) {
    FakePlatform fp;
    auto form = fp.makeForm();
    form->DetectStartUp();
    fp.shortcuts.shellObjectMissing = true;
    EXPECT_THROW(form->BtnStartUp->click(), ShellObjectError);
    EXPECT_TRUE(fp.dialogs.messages.empty());
    EXPECT_EQ(form->BtnStartUp->caption(), "スタートアップに登録");
}

}  // namespace
}  // namespace mk
