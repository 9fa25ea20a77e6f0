/*
 * Drives the main window against a fake platform and checks both what the form shows and which
 * calls the fake recorded. Each test builds its own FakePlatform, sets folders, arguments,
 * shortcuts or dpi on it, and only then makes the form, because those inputs are read while the
 * form is being made. makeForm gives the form in its stored state, with the timer off; createForm
 * also runs the creation steps, after which the timer runs and the handlers can be used. The tests
 * then click, tick or call handlers directly. The fake is declared before the form, so it is
 * destroyed after it.
 */
#include "core/app/MainForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/StoredForm.h"
#include "core/app/testing/FakePlatform.h"

namespace mk {
namespace {

using testing::FakeFile;
using testing::FakePlatform;

const std::string kExe = "C:\\Apps\\Mirokane\\Mirokane.exe";
// Ends in a backslash because ourShortcut appends the file name directly.
const std::string kStartup = "C:\\Users\\user\\Startup\\";

// Put into fp.shortcuts.files before createForm, since creation looks for the link and decides the
// start mode and the button caption from it.
FakeFile ourShortcut() {
    return {kStartup + "Mirokane.lnk", LinkInfo{kExe, "C:\\Apps\\Mirokane\\", "/S"}};
}

// --- The stored form and menu ----------------------------------------------------------------

TEST(StoredForm, ControlsAreCreatedWithTheirStoredState) {
    FakePlatform fp;
    auto form = fp.makeForm();
    EXPECT_EQ(form->Window.caption(), "Mirokane?");
    EXPECT_EQ(form->controls.Label1->caption(), "起動中...");
    EXPECT_EQ(form->controls.Label1->bounds(), (Rect{8, 8, 441, 49}));
    EXPECT_EQ(form->controls.BtnStartUp->caption(), "スタートアップに登録");
    EXPECT_EQ(form->controls.GroupBoxPower->caption(), "電源操作");
    EXPECT_EQ(form->controls.GroupBoxPower->color(), colors::Teal);
    EXPECT_EQ(form->controls.LblAfterInstallTime->font().color, colors::Lime);
    EXPECT_EQ(form->controls.LblWorkTime->font().color, colors::Fuchsia);
    EXPECT_EQ(form->controls.LblWorkTime->parent(), form->controls.Panel1.get());
    EXPECT_EQ(form->controls.BtnKyushi->parent(), form->controls.GroupBoxPower.get());
    EXPECT_FALSE(form->controls.Panel1->visible());
    EXPECT_EQ(form->controls.BtnExpand->hint(), "その他の情報を表示します");
    // The casts give the braced list one element type, which the range-for needs in order to
    // deduce it.
    for (Control* c : {static_cast<Control*>(form->controls.BtnMinimize.get()),
                       static_cast<Control*>(form->controls.BtnClose.get()),
                       static_cast<Control*>(form->controls.BtnStartUp.get()),
                       static_cast<Control*>(form->controls.BtnExpand.get()),
                       static_cast<Control*>(form->controls.GroupBoxPower.get())}) {
        EXPECT_FALSE(c->enabled()) << c->name();
    }
    // The timer must stay off until creation has finished; the FormCreate tests below expect it to
    // be on after createForm.
    EXPECT_FALSE(form->Timer1.enabled());
    EXPECT_EQ(form->Timer1.interval(), 500u);
    EXPECT_EQ(form->TrayIcon1.popupMenu(), nullptr);
}

TEST(StoredForm, ScalesTheDesignGeometryToTheResolution) {
    FakePlatform fp;
    // 144 dpi is 1.5 times the design's 96, so the group box bounds below come from 74, 72, 380,
    // 52: 74 * 1.5 = 111 and 380 * 1.5 = 570. The value has to be set before makeForm, which does
    // the scaling.
    fp.dpi = 144;
    auto form = fp.makeForm();
    EXPECT_EQ(form->controls.GroupBoxPower->bounds(), (Rect{111, 108, 570, 78}));
    EXPECT_EQ(form->controls.BtnClose->font().pixelSize, 17);  // 11 * 1.5, rounded
}

TEST(PopupMenu, WithoutSettingsShowsTheStoredMarks) {
    FakePlatform fp;
    auto form = fp.createForm();
    // Stops the test on a wrong count, because the loop indexes five items without checking.
    ASSERT_EQ(form->menu.MenuMsgHourInterval->items().size(), 5u);
    // MenuMsgHour is indexed by the hours, from 1, while items() counts from 0. For n = 3 the item
    // is items()[2], its tag is 3 and its command is cmd::MsgHour1 + 2, so the five command
    // numbers must stay consecutive.
    for (int n = 1; n <= 5; ++n) {
        const MenuItem& item = *form->menu.MenuMsgHourInterval->items()[n - 1];
        // Compares addresses: the array must point at the very items in the submenu, not at equal
        // ones.
        EXPECT_EQ(&item, form->menu.MenuMsgHour[n]);
        EXPECT_EQ(item.tag, n);
        EXPECT_TRUE(item.radioItem);
        EXPECT_EQ(item.groupIndex, 1);
        EXPECT_EQ(item.checked(), n == 1);
        EXPECT_EQ(item.command(), cmd::MsgHour1 + n - 1);
    }
    EXPECT_EQ(form->menu.MenuMsgHour[3]->caption(), "3時間ごと(&3)");
    EXPECT_TRUE(form->menu.MenuMsgBox->checked());
    for (MenuItem* m :
         {form->menu.MenuShowHourMsg, form->menu.MenuShowRunedMsg, form->menu.MenuBalloonHint,
          form->menu.MenuVoice, form->menu.MenuNoShowDialogOnPower,
          form->menu.MenuNoShowInfoWindowOnResume}) {
        EXPECT_FALSE(m->checked()) << m->name();
    }
    // The three notification styles are independent check marks, not radio items.
    EXPECT_TRUE(form->menu.MenuVoice->autoCheck);
    EXPECT_FALSE(form->menu.MenuVoice->radioItem);
    EXPECT_EQ(form->menu.MenuVoice->groupIndex, 2);
    // Top-level order with separators.
    std::vector<std::string> names;
    // Only the top level is walked, so the interval and style submenus appear as one name each.
    // Separators have names too, so a misplaced one fails the comparison.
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
    // Third interval, n == 3. The item sits in a submenu, so findCommand has to search below the
    // top level. Interval 1 is checked at the start, and the click must clear it.
    form->PopupMenu1.findCommand(cmd::MsgHour1 + 2)->click();
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(form->menu.MenuMsgHour[n]->checked(), n == 3);
    }
}

// --- Creation --------------------------------------------------------------------------------

TEST(FormCreate, LaysOutTheBottomRowAt96Dpi) {
    // The row is built from the right edge with gaps of 10: 379 + 75 + 10 = 464, 294 + 75 + 10 =
    // 379, and 155 + 129 + 10 = 294. Below it, 134 + 25 + 10 = 169 gives the client height. The
    // panel starts 5 above the buttons and spans the full client width.
    FakePlatform fp;
    auto form = fp.createForm();
    EXPECT_EQ(form->Window.clientWidth(), 464);
    EXPECT_EQ(form->Window.clientHeight(), 169);
    EXPECT_EQ(form->controls.BtnStartUp->bounds(), (Rect{155, 134, 129, 25}));
    EXPECT_EQ(form->controls.BtnMinimize->bounds(), (Rect{294, 134, 75, 25}));
    EXPECT_EQ(form->controls.BtnClose->bounds(), (Rect{379, 134, 75, 25}));
    EXPECT_EQ(form->controls.Panel1->top(), 129);
    EXPECT_EQ(form->controls.Panel1->width(), 464);
}

TEST(FormCreate, FindsItsFoldersAndMakesTheDataFolder) {
    // The program folder is the exe path up to and including its last backslash, and a lone
    // backslash when the path has none. The data folder is the documents folder plus a fixed tail,
    // so an empty documents folder leaves a path that starts at the root.
    const struct {
        const char* name;
        std::string exe;
        std::string documents;
        std::string programFolder;
        std::string dataFolder;
    } cases[] = {
        {"usual", kExe, "C:\\Users\\user\\Documents", "C:\\Apps\\Mirokane\\",
         "C:\\Users\\user\\Documents\\Tessolbu\\KadriloData\\"},
        {"no documents folder: from the root", kExe, "", "C:\\Apps\\Mirokane\\",
         "\\Tessolbu\\KadriloData\\"},
        {"a bare program name: the delimiter alone", "Mirokane.exe", "C:\\Docs", "\\",
         "C:\\Docs\\Tessolbu\\KadriloData\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform fp;
        fp.folders.exe = c.exe;
        fp.folders.documents = c.documents;
        auto form = fp.createForm();
        EXPECT_EQ(form->programFolder(), c.programFolder);
        EXPECT_EQ(form->dataFolder(), c.dataFolder);
        // The folder is created exactly once, and its path is passed without the closing backslash
        // that dataFolder() keeps.
        EXPECT_EQ(fp.folders.created,
                  std::vector<std::string>{c.dataFolder.substr(0, c.dataFolder.size() - 1)});
        EXPECT_EQ(form->configPath(), c.dataFolder + "Config.ini");
        // front() on an empty vector is undefined, so the test must stop here if no settings file
        // was opened.
        ASSERT_FALSE(fp.iniFiles.opened.empty());
        EXPECT_EQ(fp.iniFiles.opened.front(), form->configPath());
    }
}

// A launch by our own start-up shortcut waits a minute, counted from the program's start.
TEST(FormCreate, OnlyOurShortcutWithTheArgumentMakesAStartUpLaunch) {
    const struct {
        const char* name;
        bool shortcut;
        std::vector<std::string> args;
        bool startUp;
    } cases[] = {
        {"our shortcut and /S", true, {"/S"}, true},
        {"our shortcut without an argument", true, {}, false},
        {"/S without our shortcut", false, {"/S"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform fp;
        if (c.shortcut) {
            fp.shortcuts.files = {ourShortcut()};
        }
        fp.folders.args = c.args;
        // Moves the clock off its initial time, so AppStartTime matches only if it was taken
        // during creation. The fake clock stands still between advances, which lets the later
        // now() be compared exactly.
        fp.clock.advanceMs(123'456);
        auto form = fp.createForm();
        EXPECT_EQ(form->startMode(), c.startUp ? StartMode::StartUp : StartMode::Normal);
        EXPECT_EQ(form->TrayIcon1.hint(),
                  c.startUp ? "起動中...3分後から操作できます。" : "起動中...");
        EXPECT_EQ(form->clock().AppStartTime, c.startUp ? fp.clock.now() : 0);
        // The caption follows the shortcut alone: in the second case the launch is normal, yet the
        // button still offers removal.
        EXPECT_EQ(form->controls.BtnStartUp->caption(),
                  c.shortcut ? "スタートアップから削除" : "スタートアップに登録");
        EXPECT_TRUE(form->Timer1.enabled());
    }
}

// The shell's shortcut object missing ends the detection, not the creation: the window must
// come up whole, since the timer and the menu rely on all of it.
TEST(FormCreate, ASpoiledDetectionStillCreatesTheWholeWindow) {
    FakePlatform fp;
    // The link and the /S argument would together make a start-up launch. The failure has to
    // override both, leaving the normal mode and the "register" caption.
    fp.shortcuts.files = {ourShortcut()};
    fp.shortcuts.shellObjectMissing = true;
    fp.folders.args = {"/S"};
    auto form = fp.createForm();

    EXPECT_EQ(fp.dialogs.errors, std::vector<std::string>{"no shell link object"});
    EXPECT_EQ(form->controls.BtnStartUp->caption(), "スタートアップに登録");
    EXPECT_EQ(form->startMode(), StartMode::Normal);
    // These are ASSERTs because the items must exist before the test goes on to use the menu.
    ASSERT_EQ(form->menu.MenuMsgHourInterval->items().size(), 5u);
    for (int n = 1; n <= 5; ++n) {
        ASSERT_NE(form->menu.MenuMsgHour[n], nullptr) << n;
    }
    EXPECT_TRUE(form->Timer1.enabled());

    // The hourly reminder is off without settings, so it has to be switched on before the ticks
    // that should give it.
    form->menu.MenuShowHourMsg->click();
    EXPECT_TRUE(form->menu.MenuShowHourMsg->checked());
    form->Timer1.tick();  // the first tick determines the start times
    fp.clock.advanceMs(60'000);
    form->Timer1.tick();  // an hour after the boot: the first hourly reminder
    EXPECT_TRUE(form->reminders().hourlyGiven().get(0));
    // The message box is the one style on by default, so the reminder appears as a single box.
    EXPECT_EQ(fp.dialogs.boxes.size(), 1u);
}

// --- Handlers --------------------------------------------------------------------------------

TEST(Handlers, ExpandTogglesThePanelCaptionAndHint) {
    FakePlatform fp;
    auto form = fp.createForm();
    form->BtnExpandClick();
    EXPECT_TRUE(form->controls.Panel1->visible());
    EXPECT_EQ(form->controls.BtnExpand->caption(), "▲");
    EXPECT_EQ(form->controls.BtnExpand->hint(), "その他の情報を隠します");
    // The second click must bring back the stored caption and hint, not just hide the panel.
    form->BtnExpandClick();
    EXPECT_FALSE(form->controls.Panel1->visible());
    EXPECT_EQ(form->controls.BtnExpand->caption(), "▼");
    EXPECT_EQ(form->controls.BtnExpand->hint(), "その他の情報を表示します");
}

TEST(Handlers, TrayClickRestoresShowsAndDropsTheTaskbarButton) {
    FakePlatform fp;
    auto form = fp.createForm();
    // Minimising first makes the later Normal state proof that the tray click restored the window.
    form->BtnMinimizeClick();
    EXPECT_EQ(form->Window.windowState(), WindowState::Minimized);
    form->TrayIcon1.click();
    EXPECT_EQ(form->Window.windowState(), WindowState::Normal);
    // The counters run from the fake's construction, so a stray call during creation or minimising
    // would fail these checks as well.
    EXPECT_EQ(fp.host.showCalls, 1);
    EXPECT_EQ(fp.host.setForegroundCalls, 1);
    EXPECT_EQ(fp.host.processMessagesCalls, 1);
    EXPECT_EQ(fp.taskbar.hideButtonCalls, 1);
    form->PopupMenu1.findCommand(cmd::ShowMainForm)->click();
    EXPECT_EQ(fp.host.showCalls, 2);
}

TEST(Handlers, CloseHelpAndVersion) {
    FakePlatform fp;
    auto form = fp.createForm();
    form->controls.BtnClose->click();
    form->PopupMenu1.findCommand(cmd::End)->click();
    // One close request from the button and one from the menu. The fake host only counts them, so
    // the form is still there for the clicks below.
    EXPECT_EQ(fp.host.closeCalls, 2);
    form->PopupMenu1.findCommand(cmd::Help)->click();
    // The path is the program folder with the file name appended, and the main window is passed as
    // the owner of whatever the shell shows.
    EXPECT_EQ(fp.shell.opened, (std::vector<std::string>{"C:\\Apps\\Mirokane\\ReadMe.txt"}));
    EXPECT_EQ(fp.shell.owners, (std::vector<DialogOwner>{DialogOwner::MainWindow}));
    form->PopupMenu1.findCommand(cmd::Version)->click();
    EXPECT_EQ(fp.versionDialog.shown, 1);
}

// What the library posts while releasing its engine must be dispatched while it is loaded.
TEST(FormDestroy, ReleasesTheEngineThenPassesMessagesThenUnloadsTheLibrary) {
    FakePlatform fp;
    auto form = fp.createForm();
    // Writes into the voice library's own log, so one list shows the order across two different
    // fakes. Set after createForm, so message passes made during creation are not recorded.
    fp.host.onProcessMessages = [&] { fp.voice.log.push_back("message pass"); };
    form->FormDestroy();
    EXPECT_EQ(fp.voice.log,
              (std::vector<std::string>{"releaseEngine", "message pass", "unloadLibrary"}));
}

}  // namespace
}  // namespace mk
