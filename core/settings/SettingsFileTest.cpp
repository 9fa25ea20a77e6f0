#include <gtest/gtest.h>

#include "core/app/MainForm.h"
#include "core/settings/ValueText.h"
#include "core/testing/FakePlatform.h"

namespace mk {
namespace {

using testing::FakePlatform;

const std::string kConfig = "C:\\Users\\user\\Documents\\Tessolbu\\KadriloData\\Config.ini";

int checkedInterval(const MainForm& form) {
    int found = 0;
    for (int n = 1; n <= 5; ++n) {
        if (form.MenuMsgHour[n]->checked()) {
            EXPECT_EQ(found, 0) << "more than one interval checked";
            found = n;
        }
    }
    return found;
}

TEST(LoadSettings, WithoutFileKeepsTheStoredMarksAndReadsNothing) {
    FakePlatform fp;
    fp.ini().set("ShowHourMsg", "Value", "1");
    fp.ini().exists = false;
    auto form = fp.createForm();
    EXPECT_EQ(fp.iniFiles.opened.front(), kConfig);
    EXPECT_FALSE(form->MenuShowHourMsg->checked());
    EXPECT_EQ(checkedInterval(*form), 1);
    EXPECT_FALSE(form->MenuShowRunedMsg->checked());
    EXPECT_TRUE(form->MenuMsgBox->checked());
    EXPECT_FALSE(form->MenuBalloonHint->checked());
    EXPECT_FALSE(form->MenuVoice->checked());
    EXPECT_FALSE(form->MenuNoShowDialogOnPower->checked());
    EXPECT_FALSE(form->MenuNoShowInfoWindowOnResume->checked());
    EXPECT_EQ(form->TotalSleepingSeconds, 0);
    EXPECT_EQ(form->IniSystemStartTime, 0);
    EXPECT_EQ(form->SleepEndTime, 0);
    EXPECT_EQ(fp.ini().writes, 0);
}

TEST(LoadSettings, ReadsEveryValueIntoTheMenuAndTheClock) {
    FakePlatform fp;
    auto& ini = fp.ini();
    ini.set("SystemStartTime", "Value", "2021/04/22 8:00:00");
    ini.set("TotalSleepingSeconds", "Value", "-5");
    ini.set("SleepEndTime", "Value", "2021/04/22 9:05:03");
    ini.set("ShowHourMsg", "Value", "1");
    ini.set("ShowHourMsg", "Interval", "0x4");
    ini.set("ShowRunedMsg", "Value", "7");
    ini.set("MsgShowStyle", "MsgBox", "0");
    ini.set("MsgShowStyle", "BalloonHint", "1");
    ini.set("MsgShowStyle", "Voice", "1");
    ini.set("NoShowDialogOnPower", "Value", "1");
    ini.set("NoShowInfoWindowOnResume", "Value", "1");
    auto form = fp.createForm();
    EXPECT_EQ(form->IniSystemStartTime, encodeDateTime({2021, 4, 22, 8, 0, 0, 0}));
    EXPECT_EQ(form->TotalSleepingSeconds, -5);
    EXPECT_EQ(form->SleepEndTime, encodeDateTime({2021, 4, 22, 9, 5, 3, 0}));
    EXPECT_TRUE(form->MenuShowHourMsg->checked());
    EXPECT_EQ(checkedInterval(*form), 4);
    EXPECT_TRUE(form->MenuShowRunedMsg->checked());
    EXPECT_FALSE(form->MenuMsgBox->checked());
    EXPECT_TRUE(form->MenuBalloonHint->checked());
    EXPECT_TRUE(form->MenuVoice->checked());
    EXPECT_TRUE(form->MenuNoShowDialogOnPower->checked());
    EXPECT_TRUE(form->MenuNoShowInfoWindowOnResume->checked());
    EXPECT_EQ(ini.writes, 0);
}

TEST(LoadSettings, ConvertsTheFormerNotificationSetting) {
    const struct {
        const char* former;
        const char* msgBox;
        const char* balloon;
    } cases[] = {{"0", "1", "0"}, {"1", "0", "1"}, {"2", "0", "1"}, {"junk", "1", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.former);
        FakePlatform fp;
        fp.ini().set("MsgShowStyle", "Value", c.former);
        fp.ini().set("MsgShowStyle", "Voice", "1");
        auto form = fp.createForm();
        EXPECT_EQ(fp.ini().readString("MsgShowStyle", "MsgBox"), c.msgBox);
        EXPECT_EQ(fp.ini().readString("MsgShowStyle", "BalloonHint"), c.balloon);
        EXPECT_FALSE(fp.ini().sectionHasKey("MsgShowStyle", "Value"));
        EXPECT_EQ(fp.ini().readString("MsgShowStyle", "Voice"), "1");
        EXPECT_EQ(form->MenuMsgBox->checked(), std::string(c.msgBox) == "1");
        EXPECT_EQ(form->MenuBalloonHint->checked(), std::string(c.balloon) == "1");
        EXPECT_TRUE(form->MenuVoice->checked());
        EXPECT_TRUE(fp.dialogs.messages.empty());
    }
}

TEST(LoadSettings, AConversionTheFileRefusesIsReportedAndStillShown) {
    FakePlatform fp;
    fp.ini().set("MsgShowStyle", "Value", "1");
    fp.ini().failWrites = true;
    auto form = fp.createForm();
    EXPECT_TRUE(fp.ini().sectionHasKey("MsgShowStyle", "Value"));
    EXPECT_TRUE(form->MenuBalloonHint->checked());
    EXPECT_FALSE(form->MenuMsgBox->checked());
    ASSERT_EQ(fp.dialogs.messages.size(), 1u);
    EXPECT_NE(fp.dialogs.messages[0].find(kConfig), std::string::npos);
}

TEST(LoadSettings, KeepsTheWorkStartOnlyWithinOneCalendarYear) {
    // Now is 2021-04-22.
    const struct {
        const char* stored;
        bool kept;
    } cases[] = {
        {"2021/01/01 0:00:01", true},   {"2020/01/01", true},  {"2022/12/31 23:59:59", true},
        {"2019/12/31 23:59:59", false}, {"2023/01/01", false}, {"1899/12/30", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        FakePlatform fp;
        fp.ini().set("SleepEndTime", "Value", c.stored);
        auto form = fp.createForm();
        if (c.kept) {
            EXPECT_EQ(iniDateTimeText(form->SleepEndTime, japaneseLocale()), c.stored);
        } else {
            EXPECT_EQ(form->SleepEndTime, 0);
        }
    }
}

TEST(LoadSettings, ASleepTotalWithoutItsBootTimeIsDropped) {
    const struct {
        const char* name;
        std::optional<std::string> boot;
        const char* total;
        std::int64_t expected;
    } cases[] = {
        {"boot time missing", std::nullopt, "120", 0},
        {"boot time unreadable", "yesterday", "120", 0},
        {"boot time zero", "1899/12/30", "120", 0},
        {"boot time known", "2021/04/22 8:00:00", "120", 120},
        {"total beyond 32 bits", "2021/04/22 8:00:00", "2147483648", 0},
        {"lowest 32-bit total", "2021/04/22 8:00:00", "-2147483648", -2147483648LL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform fp;
        if (c.boot) {
            fp.ini().set("SystemStartTime", "Value", *c.boot);
        }
        fp.ini().set("TotalSleepingSeconds", "Value", c.total);
        auto form = fp.createForm();
        EXPECT_EQ(form->TotalSleepingSeconds, c.expected);
    }
}

TEST(LoadSettings, AnIntervalOutsideTheMenuKeepsOneHour) {
    for (const char* stored : {"0", "6", "-1", "0x10", "two"}) {
        SCOPED_TRACE(stored);
        FakePlatform fp;
        fp.ini().set("ShowHourMsg", "Interval", stored);
        auto form = fp.createForm();
        EXPECT_EQ(checkedInterval(*form), 1);
    }
}

TEST(FormCloseQuery, WritesTheThreeClockValues) {
    FakePlatform fp;
    auto form = fp.createForm();
    form->SystemStartTime = encodeDateTime({2021, 4, 22, 8, 0, 0, 0});
    form->TotalSleepingSeconds = (std::int64_t{1} << 32) + (std::int64_t{1} << 31) + 5;
    form->SleepEndTime = encodeDateTime({2021, 4, 22, 9, 5, 3, 400});
    bool canClose = true;
    form->FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(fp.ini().readString("SystemStartTime", "Value"), "2021/04/22 8:00:00");
    EXPECT_EQ(fp.ini().readString("TotalSleepingSeconds", "Value"), "-2147483643");
    EXPECT_EQ(fp.ini().readString("SleepEndTime", "Value"), "2021/04/22 9:05:03");
}

TEST(FormCloseQuery, AnUnknownBootTimeIsWrittenAsTheZeroDate) {
    FakePlatform fp;
    auto form = fp.createForm();
    bool canClose = true;
    form->FormCloseQuery(canClose);
    EXPECT_EQ(fp.ini().readString("SystemStartTime", "Value"), "1899/12/30");
    EXPECT_EQ(fp.ini().readString("TotalSleepingSeconds", "Value"), "0");
}

TEST(FormCloseQuery, AnUnwritableFileIsReportedOnceAndTheWindowStillCloses) {
    FakePlatform fp;
    auto form = fp.createForm();
    fp.ini().failWrites = true;
    bool canClose = true;
    form->FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    ASSERT_EQ(fp.dialogs.messages.size(), 1u);
    EXPECT_NE(fp.dialogs.messages[0].find(kConfig), std::string::npos);
    EXPECT_EQ(fp.ini().writes, 1);  // the first refusal ends the saving
}

TEST(OptionMenu, IntervalClickWritesItsTagAndLeavesOneItemChecked) {
    FakePlatform fp;
    auto form = fp.createForm();
    form->MenuMsgHour[3]->click();
    EXPECT_EQ(fp.ini().readString("ShowHourMsg", "Interval"), "3");
    EXPECT_EQ(checkedInterval(*form), 3);
    form->MenuMsgHour[3]->click();
    EXPECT_EQ(checkedInterval(*form), 3);
}

TEST(OptionMenu, EachSwitchWritesItsNewStateUnderItsOwnKey) {
    const struct {
        MenuItem* MainForm::*item;
        const char* section;
        const char* key;
    } cases[] = {
        {&MainForm::MenuShowHourMsg, "ShowHourMsg", "Value"},
        {&MainForm::MenuShowRunedMsg, "ShowRunedMsg", "Value"},
        {&MainForm::MenuMsgBox, "MsgShowStyle", "MsgBox"},
        {&MainForm::MenuBalloonHint, "MsgShowStyle", "BalloonHint"},
        {&MainForm::MenuVoice, "MsgShowStyle", "Voice"},
        {&MainForm::MenuNoShowDialogOnPower, "NoShowDialogOnPower", "Value"},
        {&MainForm::MenuNoShowInfoWindowOnResume, "NoShowInfoWindowOnResume", "Value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        FakePlatform fp;
        auto form = fp.createForm();
        MenuItem& item = *((*form).*c.item);
        const bool before = item.checked();
        item.click();
        EXPECT_EQ(item.checked(), !before);
        EXPECT_EQ(fp.ini().readString(c.section, c.key), before ? "0" : "1");
        item.click();
        EXPECT_EQ(item.checked(), before);
        EXPECT_EQ(fp.ini().readString(c.section, c.key), before ? "1" : "0");
        EXPECT_EQ(fp.ini().writes, 2);
    }
}

TEST(OptionMenu, ARefusedWriteIsReportedAndTheMarkStays) {
    FakePlatform fp;
    auto form = fp.createForm();
    fp.ini().failWrites = true;
    form->MenuVoice->click();
    EXPECT_TRUE(form->MenuVoice->checked());
    ASSERT_EQ(fp.dialogs.messages.size(), 1u);
    EXPECT_NE(fp.dialogs.messages[0].find(kConfig), std::string::npos);
    EXPECT_FALSE(fp.ini().readString("MsgShowStyle", "Voice"));
}

}  // namespace
}  // namespace mk
