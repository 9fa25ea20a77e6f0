#include <gtest/gtest.h>

#include "core/app/MainForm.h"
#include "core/app/StoredForm.h"
#include "core/testing/FakePlatform.h"

namespace mk {
namespace {

using testing::FakePlatform;

TEST(StoredForm, ControlsAreCreatedWithTheirStoredState) {
    FakePlatform fp;
    auto form = fp.makeForm();
    EXPECT_EQ(form->Window.caption(), "Mirokane?");
    EXPECT_EQ(form->Label1->caption(), "起動中...");
    EXPECT_EQ(form->Label1->bounds(), (Rect{8, 8, 441, 49}));
    EXPECT_EQ(form->BtnStartUp->caption(), "スタートアップに登録");
    EXPECT_EQ(form->GroupBoxPower->caption(), "電源操作");
    EXPECT_EQ(form->GroupBoxPower->color(), colors::Teal);
    EXPECT_EQ(form->LblAfterInstallTime->font().color, colors::Lime);
    EXPECT_EQ(form->LblWorkTime->font().color, colors::Fuchsia);
    EXPECT_EQ(form->LblWorkTime->parent(), form->Panel1.get());
    EXPECT_EQ(form->BtnKyushi->parent(), form->GroupBoxPower.get());
    EXPECT_FALSE(form->Panel1->visible());
    EXPECT_EQ(form->BtnExpand->hint(), "その他の情報を表示します");
    for (Control* c : {static_cast<Control*>(form->BtnMinimize.get()),
                       static_cast<Control*>(form->BtnClose.get()),
                       static_cast<Control*>(form->BtnStartUp.get()),
                       static_cast<Control*>(form->BtnExpand.get()),
                       static_cast<Control*>(form->GroupBoxPower.get())}) {
        EXPECT_FALSE(c->enabled()) << c->name();
    }
    EXPECT_FALSE(form->Timer1.enabled());
    EXPECT_EQ(form->Timer1.interval(), 500u);
    EXPECT_EQ(form->TrayIcon1.popupMenu(), nullptr);
}

TEST(StoredForm, ScalesTheDesignGeometryToTheResolution) {
    FakePlatform fp;
    fp.dpi = 144;
    auto form = fp.makeForm();
    EXPECT_EQ(form->GroupBoxPower->bounds(), (Rect{111, 108, 570, 78}));
    EXPECT_EQ(form->BtnClose->font().pixelSize, 17);  // 11 * 1.5, rounded
}

TEST(PopupMenu, WithoutSettingsShowsTheStoredMarks) {
    FakePlatform fp;
    auto form = fp.createForm();
    ASSERT_EQ(form->MenuMsgHourInterval->items().size(), 5u);
    for (int n = 1; n <= 5; ++n) {
        const MenuItem& item = *form->MenuMsgHourInterval->items()[n - 1];
        EXPECT_EQ(&item, form->MenuMsgHour[n]);
        EXPECT_EQ(item.tag, n);
        EXPECT_TRUE(item.radioItem);
        EXPECT_EQ(item.groupIndex, 1);
        EXPECT_EQ(item.checked(), n == 1);
        EXPECT_EQ(item.command(), cmd::MsgHour1 + n - 1);
    }
    EXPECT_EQ(form->MenuMsgHour[3]->caption(), "3時間ごと(&3)");
    EXPECT_TRUE(form->MenuMsgBox->checked());
    for (MenuItem* m :
         {form->MenuShowHourMsg, form->MenuShowRunedMsg, form->MenuBalloonHint, form->MenuVoice,
          form->MenuNoShowDialogOnPower, form->MenuNoShowInfoWindowOnResume}) {
        EXPECT_FALSE(m->checked()) << m->name();
    }
    // The three notification styles are independent check marks, not radio items.
    EXPECT_TRUE(form->MenuVoice->autoCheck);
    EXPECT_FALSE(form->MenuVoice->radioItem);
    EXPECT_EQ(form->MenuVoice->groupIndex, 2);
    // Top-level order with separators.
    std::vector<std::string> names;
    for (const auto& item : form->PopupMenu1.items()) {
        names.push_back(item->name());
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{
                  "MenuShowHourMsg", "MenuMsgHourInterval", "MenuShowRunedMsg", "MenuMsgShowStyle",
                  "MenuNoShowDialogOnPower", "MenuNoShowInfoWindowOnResume", "N1",
                  "MenuShowMainForm", "N3", "MenuHelp", "MenuVersion", "N2", "MenuEnd"}));
}

TEST(PopupMenu, CheckingAnIntervalUnchecksTheOthers) {
    FakePlatform fp;
    auto form = fp.createForm();
    form->PopupMenu1.findCommand(cmd::MsgHour1 + 2)->click();
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(form->MenuMsgHour[n]->checked(), n == 3);
    }
}

TEST(FormCreate, LaysOutTheBottomRowAt96Dpi) {
    FakePlatform fp;
    auto form = fp.createForm();
    EXPECT_EQ(form->Window.clientWidth(), 464);
    EXPECT_EQ(form->Window.clientHeight(), 169);
    EXPECT_EQ(form->BtnStartUp->bounds(), (Rect{155, 134, 129, 25}));
    EXPECT_EQ(form->BtnMinimize->bounds(), (Rect{294, 134, 75, 25}));
    EXPECT_EQ(form->BtnClose->bounds(), (Rect{379, 134, 75, 25}));
    EXPECT_EQ(form->Panel1->top(), 129);
    EXPECT_EQ(form->Panel1->width(), 464);
}

TEST(FormCreate, SetsFoldersFlagsTrayHintAndStartsTheTimer) {
    FakePlatform fp;
    auto form = fp.createForm();
    EXPECT_EQ(form->Folda, "C:\\Apps\\Mirokane\\");
    EXPECT_EQ(form->DataFolda, "C:\\Users\\user\\Documents\\Tessolbu\\KadriloData\\");
    EXPECT_EQ(fp.folders.created,
              (std::vector<std::string>{"C:\\Users\\user\\Documents\\Tessolbu\\KadriloData"}));
    EXPECT_TRUE(form->IsStart);
    EXPECT_TRUE(form->IsVista);
    EXPECT_EQ(form->TrayIcon1.hint(), "起動中...");
    EXPECT_EQ(form->AppStartTime, 0.0);
    EXPECT_TRUE(form->Timer1.enabled());
}

TEST(FormCreate, OldWindowsIsNotVistaAndAMissingDocumentsFolderGivesARootPath) {
    FakePlatform fp;
    fp.os.major = 5;
    fp.os.minor = 1;
    fp.folders.documents = "";
    auto form = fp.createForm();
    EXPECT_FALSE(form->IsVista);
    EXPECT_EQ(form->DataFolda, "\\Tessolbu\\KadriloData\\");
}

TEST(Handlers, ExpandTogglesThePanelCaptionAndHint) {
    FakePlatform fp;
    auto form = fp.createForm();
    form->BtnExpandClick();
    EXPECT_TRUE(form->Panel1->visible());
    EXPECT_EQ(form->BtnExpand->caption(), "▲");
    EXPECT_EQ(form->BtnExpand->hint(), "その他の情報を隠します");
    form->BtnExpandClick();
    EXPECT_FALSE(form->Panel1->visible());
    EXPECT_EQ(form->BtnExpand->caption(), "▼");
    EXPECT_EQ(form->BtnExpand->hint(), "その他の情報を表示します");
}

TEST(Handlers, TrayClickRestoresShowsAndDropsTheTaskbarButton) {
    FakePlatform fp;
    auto form = fp.createForm();
    form->BtnMinimizeClick();
    EXPECT_EQ(form->Window.windowState(), WindowState::Minimized);
    form->TrayIcon1.click();
    EXPECT_EQ(form->Window.windowState(), WindowState::Normal);
    EXPECT_EQ(fp.host.showCalls, 1);
    EXPECT_EQ(fp.host.setForegroundCalls, 1);
    EXPECT_EQ(fp.host.processMessagesCalls, 1);
    EXPECT_EQ(fp.taskbar.deleteTabCalls, 1);
    form->PopupMenu1.findCommand(cmd::ShowMainForm)->click();
    EXPECT_EQ(fp.host.showCalls, 2);
}

TEST(Handlers, CloseHelpAndVersion) {
    FakePlatform fp;
    auto form = fp.createForm();
    form->BtnClose->click();
    form->PopupMenu1.findCommand(cmd::End)->click();
    EXPECT_EQ(fp.host.closeCalls, 2);
    form->PopupMenu1.findCommand(cmd::Help)->click();
    EXPECT_EQ(fp.shell.opened, (std::vector<std::string>{"C:\\Apps\\Mirokane\\ReadMe.txt"}));
    form->PopupMenu1.findCommand(cmd::Version)->click();
    EXPECT_EQ(fp.versionDialog.shown, 1);
}

TEST(FormDestroy, ReleasesTheInstanceThenPassesMessagesThenUnloads) {
    FakePlatform fp;
    auto form = fp.createForm();
    form->FormDestroy();
    EXPECT_TRUE(fp.speech.calls.empty());  // never loaded: nothing to release
    form->AquesTalk_DLLHandle = 0x1000;
    form->AquesTalkDaHandle = 7;
    fp.host.onProcessMessages = [&] { fp.speech.calls.push_back("messages"); };
    form->FormDestroy();
    EXPECT_EQ(fp.speech.calls, (std::vector<std::string>{"release:7", "messages", "unload"}));
}

}  // namespace
}  // namespace mk

#include "core/app/ProgramEntry.h"

namespace mk {
namespace {

TEST(ProgramEntry, OnlyAHeldMutexRefusesTheStart) {
    EXPECT_FALSE(refuseSecondCopy(GuardWait::Acquired));
    EXPECT_FALSE(refuseSecondCopy(GuardWait::Abandoned));
    EXPECT_FALSE(refuseSecondCopy(GuardWait::Failed));
    EXPECT_TRUE(refuseSecondCopy(GuardWait::TimedOut));
    EXPECT_EQ(kAlreadyRunningText.find("\r\n"), std::string_view::npos);
}

}  // namespace
}  // namespace mk
