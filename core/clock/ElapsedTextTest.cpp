/*
 * Checks the display strings character for character, along with the split of a time span into the
 * units they are built from. No fixture or fake platform is needed, since the results depend on
 * the arguments alone. Some texts take ready ElapsedParts and others a count of seconds, while the
 * date lines share one fixed instant and get their LocaleFormats passed in.
 */
#include <gtest/gtest.h>

#include "core/clock/ElapsedText.h"

namespace mk {
namespace {

// The single-digit month, hour, minute and second make the date lines show that units are padded
// with zeros.
const DateTime kBase = encodeDateTime({2021, 4, 22, 9, 5, 3, 0});

TEST(SplitElapsed, CarriesEachUnitIntoTheNextAndIgnoresTheOrder) {
    struct Case {
        const char* name;
        std::int64_t ms;
        ElapsedParts parts;
    } const cases[] = {
        {"nothing", 0, {0, 0, 0, 0}},
        {"999 ms", 999, {0, 0, 0, 0}},
        {"59 s 999 ms", 59'999, {0, 0, 0, 59}},
        {"one day less 1 ms", kMsPerDay - 1, {0, 23, 59, 59}},
        {"25 h 0 min 3 s", 90'003'000, {1, 1, 0, 3}},
        {"400 days 5 h 6 min 7 s", 400 * kMsPerDay + 18'367'000, {400, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both argument orders must give the same non-negative parts: 90,003 s is one day (86,400
        // s) plus 3,603 s, which leaves 1 h 0 min 3 s.
        EXPECT_EQ(SplitElapsed(kBase, addMilliseconds(kBase, c.ms)), c.parts);
        EXPECT_EQ(SplitElapsed(addMilliseconds(kBase, c.ms), kBase), c.parts);
    }
}

TEST(ElapsedText, BuildsEachTextFromItsUnits) {
    EXPECT_EQ(runningTimeText({1, 2, 3, 4}), "1日2時間3分4秒経過");
    // The 90,003 s that SplitElapsed turns into 1 day 1 hour stay 25 hours here.
    EXPECT_EQ(workStartText(90'003, WorkHistory::Kept), "25時間0分3秒経過");
    EXPECT_EQ(workStartText(90'003, WorkHistory::Missing), "最大25時間0分3秒経過");
    // The working time does carry hours into days, so exactly 86,400 s read as 1 day 0 hours and
    // not as 24 hours.
    EXPECT_EQ(workingTimeText(86'400), "実稼働時間: 最大1日0時間0分0秒");
    EXPECT_EQ(workingTimeText(3 * 86'400 + 4 * 3600 + 5 * 60 + 6),
              "実稼働時間: 最大3日4時間5分6秒");
    EXPECT_EQ(systemStartTimeText(kBase, japaneseLocale()), "PC起動時刻: 2021/04/22/ 09:05:03");
    EXPECT_EQ(trayHintText("0日1時間0分0秒経過", "1時間0分0秒経過"),
              "Mirokane?\r\n 0日1時間0分0秒経過\r\nPC作業開始から\r\n 1時間0分0秒経過");
    EXPECT_EQ(startUpWaitHint(1), "起動中...1分後から操作できます。");
}

// Linux keeps its installation date across upgrades, so its lines name no update.
TEST(ElapsedText, TheInstallationLinesNameTheSystem) {
    const struct {
        InstalledSystem system;
        const char* age;
        const char* date;
        const char* unknownAge;
        const char* unknownDate;
        const char* initialAge;
        const char* initialDate;
    } cases[] = {
        {InstalledSystem::Windows,
         "Windowsインストール(アップデート)から\r\n　　　　　　10日0時間59分1秒経過",
         "Windowsインストール(アップデート)日時:\r\n　　　　　　2021/04/22/ 09:05:03",
         "Windowsインストール(アップデート)から?", "Windowsインストール(アップデート)日時: ?",
         "最初のWindowsインストールから", "最初のWindowsインストール時刻:"},
        {InstalledSystem::Linux, "Linuxインストールから\r\n　　　　　　10日0時間59分1秒経過",
         "Linuxインストール日時:\r\n　　　　　　2021/04/22/ 09:05:03", "Linuxインストールから?",
         "Linuxインストール日時: ?", "最初のLinuxインストールから", "最初のLinuxインストール時刻:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.initialAge);
        const InstallTexts& texts = installTexts(c.system);
        EXPECT_EQ(installAgeText(texts, {10, 0, 59, 1}), c.age);
        EXPECT_EQ(installDateText(texts, kBase, japaneseLocale()), c.date);
        EXPECT_STREQ(texts.unknownAge, c.unknownAge);
        EXPECT_STREQ(texts.unknownDate, c.unknownDate);
        EXPECT_STREQ(texts.initialAge, c.initialAge);
        EXPECT_STREQ(texts.initialDate, c.initialDate);
    }
}

TEST(ElapsedText, DateLinesFollowTheUserLocale) {
    // The date separator also follows the day, so the expected date ends in a dot before the
    // space.
    LocaleFormats dotted;
    dotted.dateSeparator = ".";
    dotted.timeSeparator = ".";
    EXPECT_EQ(systemStartTimeText(kBase, dotted), "PC起動時刻: 2021.04.22. 09.05.03");
}

}  // namespace
}  // namespace mk
