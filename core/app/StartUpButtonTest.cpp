/*
 * Clicks the start-up button of a form built on a fake platform and checks that shortcut files,
 * caption and messages move together. A click that succeeds swaps the caption, while one that
 * fails leaves it as it was, so the next click tries the same operation again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/MainForm.h"
#include "core/app/testing/FakePlatform.h"

namespace mk {
namespace {

using testing::FakeFile;
using testing::FakePlatform;

const std::string kExe = "C:\\Apps\\Mirokane\\Mirokane.exe";
const std::string kStartup = "C:\\Users\\user\\Startup\\";

FakeFile link(const std::string& name, const std::string& target, const std::string& args = "/S") {
    return {kStartup + name, LinkInfo{target, "C:\\Apps\\Mirokane\\", args}};
}

// The button's caption is the registration's only record while the program runs.
TEST(StartUpButton, DeletesTheFoundShortcutAndRegistersAgain) {
    FakePlatform fp;
    // The shortcut must be there before the form is created, because the caption checked below
    // already reflects it. Its file name differs from the one the button gives, so it was not
    // found by that name.
    fp.shortcuts.files = {link("Start Me.lnk", kExe)};
    auto form = fp.createForm();
    ASSERT_EQ(form->controls.BtnStartUp->caption(), "スタートアップから削除");

    form->BtnStartUpClick();
    EXPECT_EQ(fp.shortcuts.deleted, std::vector<std::string>{kStartup + "Start Me.lnk"});
    EXPECT_TRUE(fp.shortcuts.files.empty());
    EXPECT_EQ(form->controls.BtnStartUp->caption(), "スタートアップに登録");

    form->BtnStartUpClick();
    EXPECT_EQ(form->controls.BtnStartUp->caption(), "スタートアップから削除");
    ASSERT_EQ(fp.shortcuts.files.size(), 1u);
    // The new shortcut gets the program's own name; the name of the deleted one is not carried
    // over.
    EXPECT_EQ(fp.shortcuts.files[0].path, kStartup + "Mirokane.lnk");
    EXPECT_EQ(fp.shortcuts.files[0].link->arguments, "/S");

    EXPECT_EQ(fp.dialogs.messages, (std::vector<std::string>{"スタートアップから削除しました。",
                                                             "スタートアップに登録しました。"}));
}

TEST(StartUpButton, FailuresKeepTheCaption) {
    FakePlatform fp;
    auto form = fp.createForm();
    fp.shortcuts.failCreate = true;
    form->BtnStartUpClick();
    EXPECT_EQ(form->controls.BtnStartUp->caption(), "スタートアップに登録");

    // This click registers successfully, so that the refused click after it is a deletion.
    fp.shortcuts.failCreate = false;
    form->BtnStartUpClick();
    fp.shortcuts.failDelete = true;
    form->BtnStartUpClick();
    EXPECT_EQ(form->controls.BtnStartUp->caption(), "スタートアップから削除");
    EXPECT_EQ(fp.dialogs.messages,
              (std::vector<std::string>{"スタートアップに登録できませんでした。",
                                        "スタートアップに登録しました。",
                                        "スタートアップから削除できませんでした。"}));
}

TEST(StartUpButton, AMissingShellObjectEndsTheClickWithoutAMessage) {
    FakePlatform fp;
    auto form = fp.createForm();
    fp.shortcuts.shellObjectMissing = true;
    // The exception leaves the handler before it reaches a message or a caption change.
    EXPECT_THROW(form->BtnStartUpClick(), ShellObjectError);
    EXPECT_TRUE(fp.dialogs.messages.empty());
    EXPECT_EQ(form->controls.BtnStartUp->caption(), "スタートアップに登録");
}

}  // namespace
}  // namespace mk
