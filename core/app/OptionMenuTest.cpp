// The options through the main window: each click flips the option, its mark follows the
// option, and the settings file gets the new value at once. The clock is kept on closing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/app/MainForm.h"
#include "core/app/testing/FakePlatform.h"

namespace mk {
namespace {

using testing::FakePlatform;

const std::string kConfig = "C:\\Users\\user\\Documents\\Tessolbu\\KadriloData\\Config.ini";
// Built from kConfig, which must therefore stay defined above it: constants in one source file are
// initialised in order of definition. The text has to match the form's message exactly, including
// the path that the form works out from the fake's documents folder.
const std::string kWriteError = "設定ファイル「" + kConfig + "」に書き込めませんでした。";

// One on/off option seen from three sides: its menu mark, its value in the form, and its place in
// the settings file. The tests compare the three, so none of them may be derived from another.
struct Switch {
    const char* name;
    // A pointer to member rather than to an item, because the loops build a new form for each row;
    // it is applied as form->menu.*s.item.
    MenuItem* MainMenuItems::*item;
    std::function<bool(const MainForm&)> value;
    const char* section;
    const char* key;
};

// The click tests loop over this table, so a new on/off option is covered by adding a row.
// SetTheOptionsAndTheMarksAtCreation also needs a stored value for it, since that test expects
// each row except the message box to be on. The three styles share one section and differ by key;
// the others have a section each and the key "Value".
const std::vector<Switch>& switches() {
    static const std::vector<Switch> table = {
        {"hourly reminder", &MainMenuItems::MenuShowHourMsg,
         [](const MainForm& f) { return f.reminderOptions().hourly; }, "ShowHourMsg", "Value"},
        {"daily reminder", &MainMenuItems::MenuShowRunedMsg,
         [](const MainForm& f) { return f.reminderOptions().daily; }, "ShowRunedMsg", "Value"},
        {"message box", &MainMenuItems::MenuMsgBox,
         [](const MainForm& f) { return f.reminderOptions().styles.msgBox; }, "MsgShowStyle",
         "MsgBox"},
        {"balloon", &MainMenuItems::MenuBalloonHint,
         [](const MainForm& f) { return f.reminderOptions().styles.balloonHint; }, "MsgShowStyle",
         "BalloonHint"},
        {"voice", &MainMenuItems::MenuVoice,
         [](const MainForm& f) { return f.reminderOptions().styles.voice; }, "MsgShowStyle",
         "Voice"},
        {"no question on power", &MainMenuItems::MenuNoShowDialogOnPower,
         [](const MainForm& f) { return f.powerOptions().noShowDialogOnPower; },
         "NoShowDialogOnPower", "Value"},
        {"no window on resume", &MainMenuItems::MenuNoShowInfoWindowOnResume,
         [](const MainForm& f) { return f.powerOptions().noShowInfoWindowOnResume; },
         "NoShowInfoWindowOnResume", "Value"},
    };
    return table;
}

// Returns the hours of the checked item, or 0 when none is checked. With 2 and 4 both checked, the
// expectation fails at 4 and 4 is returned.
int checkedInterval(const MainForm& form) {
    int found = 0;
    for (int n = 1; n <= 5; ++n) {
        if (form.menu.MenuMsgHour[n]->checked()) {
            // Must be EXPECT: the ASSERT macros return without a value and do not compile in a
            // function that returns int.
            EXPECT_EQ(found, 0) << "more than one interval checked";
            found = n;
        }
    }
    return found;
}

// --- Kept options ----------------------------------------------------------------------------

TEST(KeptOptions, SetTheOptionsAndTheMarksAtCreation) {
    FakePlatform fp;
    auto& ini = fp.ini();
    // Each stored value is the opposite of the default, or differs from it, so an option that was
    // not read shows up. The message box is on by default and is therefore stored as 0. All of it
    // must be in place before createForm, which reads it.
    ini.set("ShowHourMsg", "Value", "1");
    ini.set("ShowHourMsg", "Interval", "4");
    ini.set("ShowRunedMsg", "Value", "1");
    ini.set("MsgShowStyle", "MsgBox", "0");
    ini.set("MsgShowStyle", "BalloonHint", "1");
    ini.set("MsgShowStyle", "Voice", "1");
    ini.set("NoShowDialogOnPower", "Value", "1");
    ini.set("NoShowInfoWindowOnResume", "Value", "1");
    auto form = fp.createForm();
    for (const Switch& s : switches()) {
        SCOPED_TRACE(s.name);
        const bool expected = s.item != &MainMenuItems::MenuMsgBox;
        EXPECT_EQ(s.value(*form), expected);
        EXPECT_EQ((form->menu.*s.item)->checked(), expected);
    }
    EXPECT_EQ(form->reminderOptions().interval, 4);
    EXPECT_EQ(checkedInterval(*form), 4);
    // Loading settings that need no conversion must not write anything back.
    EXPECT_EQ(ini.writes, 0);
    EXPECT_TRUE(fp.dialogs.messages.empty());
}

TEST(KeptOptions, ARefusedConversionIsReportedOnceAndTheMenuStillFollowsIt) {
    FakePlatform fp;
    // A single "Value" in this section is converted at creation into the separate style settings;
    // 1 becomes balloon on and message box off. The refusal is set up before createForm because
    // the conversion writes during creation.
    fp.ini().set("MsgShowStyle", "Value", "1");
    fp.ini().failWrites = true;
    auto form = fp.createForm();
    EXPECT_EQ(fp.dialogs.messages, std::vector<std::string>{kWriteError});
    EXPECT_TRUE(form->menu.MenuBalloonHint->checked());
    EXPECT_FALSE(form->menu.MenuMsgBox->checked());
    EXPECT_TRUE(form->reminderOptions().styles.balloonHint);
    EXPECT_FALSE(form->reminderOptions().styles.msgBox);
}

// --- Clicks ----------------------------------------------------------------------------------

TEST(OptionClick, FlipsTheOptionMovesTheMarkAndWritesAtOnce) {
    for (const Switch& s : switches()) {
        SCOPED_TRACE(s.name);
        // A new fake for each row keeps the write count and the messages per option.
        FakePlatform fp;
        auto form = fp.createForm();
        MenuItem& item = *(form->menu.*s.item);
        const bool before = s.value(*form);
        // Two clicks, there and back. The hourly reminder starts off and goes to "1" and then "0";
        // the message box starts on and goes to "0" and then "1".
        for (const bool now : {!before, before}) {
            item.click();
            EXPECT_EQ(s.value(*form), now);
            EXPECT_EQ(item.checked(), now);
            EXPECT_EQ(fp.ini().readString(s.section, s.key), now ? "1" : "0");
        }
        // One write per click: an option must not rewrite the others along with itself.
        EXPECT_EQ(fp.ini().writes, 2);
        EXPECT_TRUE(fp.dialogs.messages.empty());
    }
}

// A mark out of step with its option (the platform drew it, say) never decides the
// new value: the option flips, and the mark is drawn again from it.
TEST(OptionClick, TheMarkIsDrawnFromTheOptionNeverReadBack) {
    for (const Switch& s : switches()) {
        SCOPED_TRACE(s.name);
        FakePlatform fp;
        auto form = fp.createForm();
        MenuItem& item = *(form->menu.*s.item);
        const bool before = s.value(*form);
        // Puts the mark at odds with the option. With voice off and its mark forced on, the click
        // must still turn voice on. A handler that took the inverse of the mark would leave voice
        // off.
        item.setChecked(!before);
        item.click();
        EXPECT_EQ(s.value(*form), !before);
        EXPECT_EQ(item.checked(), !before);
        EXPECT_EQ(fp.ini().readString(s.section, s.key), before ? "0" : "1");
    }
}

TEST(OptionClick, AnIntervalWritesItsHoursAndLeavesOneItemChecked) {
    FakePlatform fp;
    auto form = fp.createForm();
    // The repeated 3 checks that clicking the checked interval keeps it checked instead of
    // clearing it. The final 1 returns to the default, which must be written like any other
    // choice.
    for (const int n : {3, 3, 5, 1}) {
        SCOPED_TRACE(n);
        form->menu.MenuMsgHour[n]->click();
        EXPECT_EQ(form->reminderOptions().interval, n);
        EXPECT_EQ(checkedInterval(*form), n);
        EXPECT_EQ(fp.ini().readString("ShowHourMsg", "Interval"), std::to_string(n));
    }
}

TEST(OptionClick, ARefusedWriteIsReportedOncePerClickAndTheOptionStays) {
    for (const Switch& s : switches()) {
        SCOPED_TRACE(s.name);
        FakePlatform fp;
        auto form = fp.createForm();
        // Set only after creation, so the messages counted below come from the clicks alone.
        fp.ini().failWrites = true;
        MenuItem& item = *(form->menu.*s.item);
        const bool before = s.value(*form);
        item.click();
        EXPECT_EQ(s.value(*form), !before);
        EXPECT_EQ(item.checked(), !before);
        EXPECT_EQ(fp.dialogs.messages, std::vector<std::string>{kWriteError});
        // The refused value must not be in the store either. The option therefore holds for the
        // running program, while the file has no entry for it.
        EXPECT_FALSE(fp.ini().readString(s.section, s.key).has_value());
        // Each refused click reports again, so the list now holds the same message twice.
        item.click();
        EXPECT_EQ(fp.dialogs.messages, std::vector<std::string>(2, kWriteError));
    }
    // The intervals are not in the switch table, as their value is a number and not on or off, so
    // they get their own pass.
    FakePlatform fp;
    auto form = fp.createForm();
    fp.ini().failWrites = true;
    form->menu.MenuMsgHour[2]->click();
    EXPECT_EQ(form->reminderOptions().interval, 2);
    EXPECT_EQ(checkedInterval(*form), 2);
    EXPECT_EQ(fp.dialogs.messages, std::vector<std::string>{kWriteError});
}

// --- Closing ---------------------------------------------------------------------------------

TEST(FormCloseQuery, KeepsTheBootTheSleepTotalAndTheWorkStart) {
    // The fake clock stands at 2021-04-22 9:05:03, an hour after the boot.
    FakePlatform fp;
    // The boot worked out from the clock is 9:05:03 minus one hour, 8:05:03. The stored time is 3
    // seconds away and still counts as the same boot, so the sleep total and sleep end below
    // remain valid and are carried over.
    fp.ini().set("SystemStartTime", "Value", "2021/04/22 8:05:00");  // the same boot
    fp.ini().set("TotalSleepingSeconds", "Value", "120");
    fp.ini().set("SleepEndTime", "Value", "2021/04/22 8:30:00");
    auto form = fp.createForm();
    form->Timer1.tick();  // determines the start times
    bool canClose = true;
    form->FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    // The newly determined boot time replaces the stored 8:05:00, while the two sleep values come
    // back unchanged.
    EXPECT_EQ(fp.ini().readString("SystemStartTime", "Value"), "2021/04/22 8:05:03");
    EXPECT_EQ(fp.ini().readString("TotalSleepingSeconds", "Value"), "120");
    EXPECT_EQ(fp.ini().readString("SleepEndTime", "Value"), "2021/04/22 8:30:00");
    EXPECT_TRUE(fp.dialogs.messages.empty());
}

TEST(FormCloseQuery, AnUnwritableFileIsReportedAndTheWindowStillCloses) {
    FakePlatform fp;
    auto form = fp.createForm();
    fp.ini().failWrites = true;
    bool canClose = true;
    // canClose is passed by reference and could be used to veto the close; it must stay true
    // whatever happens to the file.
    form->FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(fp.dialogs.messages, std::vector<std::string>{kWriteError});
    // The fake counts refused attempts too, so 1 means that the remaining values were not tried
    // and the user gets one message instead of several.
    EXPECT_EQ(fp.ini().writes, 1);  // the first refusal ends the saving
}

// A shut down closes the program through the close query, and the session end that follows
// asks again: the user hears of the unwritable file once.
TEST(FormCloseQuery, AShutDownWithAnUnwritableFileReportsItOnce) {
    FakePlatform fp;
    auto form = fp.createForm();
    fp.ini().failWrites = true;
    // Without settings the power buttons ask first, so the click needs a Yes to reach the shut
    // down request.
    fp.dialogs.answer = BoxAnswer::Yes;
    form->controls.BtnShutDown->click();
    ASSERT_EQ(fp.host.closeCalls, 1);
    // Plays both close queries by hand, the program's own and the session end's. Unlike the option
    // clicks, which report each refusal, the second query must add no message.
    for (int close = 0; close < 2; ++close) {
        bool canClose = true;
        form->FormCloseQuery(canClose);
        EXPECT_TRUE(canClose);
    }
    EXPECT_EQ(fp.dialogs.messages, std::vector<std::string>{kWriteError});
}

}  // namespace
}  // namespace mk
