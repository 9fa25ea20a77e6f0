/*
 * Checks the settings layer from both ends: a small owner struct with its row table is read from
 * and written to a fake store, and the path helpers are compared with literal paths. The reading
 * test fills the store with texts, reads them into a default-built owner and compares each member.
 * The writing test goes the other way, then makes the store refuse writes. Both depend on the
 * fake's write counter, which filling the store with set leaves at zero.
 */
#include "core/settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "core/testing/FakeIniStore.h"

namespace mk {
namespace {

using testing::FakeIniStore;

const LocaleFormats kLocale = japaneseLocale();
// Serves both as the current time and as the value written to "When". The hour has one digit, so
// the expected text shows whether it gets a leading zero.
const DateTime kNow = encodeDateTime({2021, 4, 22, 9, 5, 3, 0});

// An owner of the settings layer's own, one member of each kind.
struct Sample {
    bool on = true;
    int level = 2;
    std::int64_t total = 0;
    DateTime when = 0;
};
// Level is the one row with bounds, 1 to 3, and its default of 2 lies inside them, so a refused
// value can be told from one pulled to the nearest bound.
constexpr OptionRow<Sample> kSampleRows[] = {
    {.section = "S", .key = "On", .member = &Sample::on},
    {.section = "S", .key = "Level", .member = &Sample::level, .low = 1, .high = 3},
    {.section = "T", .key = "Total", .member = &Sample::total},
    {.section = "T", .key = "When", .member = &Sample::when},
};
// Ties the table to its owner by overload: the argument is unnamed because its type alone selects
// the rows.
std::span<const OptionRow<Sample>> optionRows(const Sample&) {
    return kSampleRows;
}

TEST(SettingsFile, ReadsEachKindAndKeepsTheDefaultOnAMissingOrUnfitValue) {
    // An empty expected value means that every default stays. Level "4" is above the high bound of
    // 3 and gives 2, not 3; "2147483648" is one more than a signed 32-bit integer holds, so the
    // total stays 0.
    const struct {
        const char* name;
        const char* on;
        const char* level;
        const char* total;
        Sample expected;
    } cases[] = {
        {"all read", "0", "0x3", "-7", {.on = false, .level = 3, .total = -7}},
        {"any non-zero number is on", "5", "1", "0", {.on = true, .level = 1}},
        {"a number outside the row's range", "1", "4", "0", {}},
        {"unreadable texts", "yes", "two", "2147483648", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeIniStore store;
        store.set("S", "On", c.on);
        store.set("S", "Level", c.level);
        store.set("T", "Total", c.total);
        Sample read;
        SettingsFile(store, kLocale).read(read, kNow);
        EXPECT_EQ(read.on, c.expected.on);
        EXPECT_EQ(read.level, c.expected.level);
        EXPECT_EQ(read.total, c.expected.total);
        // No case stores "When", so this is the missing-key half of the test.
        EXPECT_EQ(read.when, 0);
        EXPECT_EQ(store.writes, 0);
    }
}

TEST(SettingsFile, WritesEveryRowInOrderAsTheFileSpellsIt) {
    FakeIniStore store;
    SettingsFile file(store, kLocale);
    // Every member differs from its default, and the total is 4294967305, one that does not fit in
    // 32 bits.
    const Sample s{.on = false, .level = 3, .total = (std::int64_t{1} << 32) + 9, .when = kNow};
    EXPECT_TRUE(file.writeAll(s, kNow));
    EXPECT_EQ(store.readString("S", "On"), "0");
    EXPECT_EQ(store.readString("S", "Level"), "3");
    EXPECT_EQ(store.readString("T", "Total"), "9");  // the low 32 bits
    EXPECT_EQ(store.readString("T", "When"), "2021/04/22 9:05:03");
    store.failWrites = true;
    EXPECT_FALSE(file.writeAll(s, kNow));
    // Four rows were written the first time; the refused attempt counts as the fifth, and the
    // three rows after it are not tried.
    EXPECT_EQ(store.writes, 5);  // the first refusal ends the writing
}

const std::string kConfig = "C:\\Users\\user\\Documents\\Tessolbu\\KadriloData\\Config.ini";

// --- Where the file lives --------------------------------------------------------------------

TEST(SettingsPaths, TheDataFolderLiesUnderTheDocumentsFolder) {
    const struct {
        const char* name;
        const char* documents;
        char delim;
        const char* dataFolder;
    } cases[] = {
        {"Windows", "C:\\Users\\user\\Documents", '\\',
         "C:\\Users\\user\\Documents\\Tessolbu\\KadriloData\\"},
        {"POSIX", "/home/user", '/', "/home/user/Tessolbu/KadriloData/"},
        {"no documents folder: from the root", "", '\\', "\\Tessolbu\\KadriloData\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string data = dataFolderPath(c.documents, c.delim);
        EXPECT_EQ(data, c.dataFolder);
        // The file name is appended with nothing between, so the data folder has to end with its
        // delimiter.
        EXPECT_EQ(configFilePath(data), std::string(c.dataFolder) + "Config.ini");
    }
    EXPECT_EQ(settingsWriteErrorText(kConfig),
              "設定ファイル「" + kConfig + "」に書き込めませんでした。");
}

}  // namespace
}  // namespace mk
