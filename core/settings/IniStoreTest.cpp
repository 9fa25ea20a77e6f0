#include <gtest/gtest.h>

#include <filesystem>

#include "core/settings/IniFile.h"
#include "core/settings/IniStoreContract.h"
#include "core/settings/ScratchFolder.h"
#include "core/settings/StoredSettings.h"
#include "core/testing/FakeIniStore.h"

namespace mk {
namespace {

using testing::ScratchFolder;

struct FakeStore {
    testing::FakeIniStore fake;
    testing::FakeIniStore refusing;
    IIniStore& store() { return fake; }
    IIniStore& unwritableStore() {
        refusing.failWrites = true;
        return refusing;
    }
};

struct FileStore {
    ScratchFolder folder;
    IniFileStore file{folder.file("Config.ini")};
    IniFileStore missingFolder{folder.file("missing") + "/Config.ini"};
    IIniStore& store() { return file; }
    IIniStore& unwritableStore() { return missingFolder; }
};

using Stores = ::testing::Types<FakeStore, FileStore>;
INSTANTIATE_TYPED_TEST_SUITE_P(Settings, IniStoreContract, Stores);

TEST(IniFileStore, WriteKeepsForeignLinesAndLeavesNoTemporaryFile) {
    ScratchFolder folder;
    folder.write("Config.ini", "; kept\r\n[ShowHourMsg]\r\nValue=0\r\nnot an entry\r\n");
    IniFileStore ini(folder.file("Config.ini"));
    ASSERT_TRUE(ini.writeString("ShowHourMsg", "Value", "1"));
    ASSERT_TRUE(ini.writeString("ShowHourMsg", "Interval", "2"));
    EXPECT_EQ(folder.read("Config.ini"),
              "; kept\r\n[ShowHourMsg]\r\nValue=1\r\nInterval=2\r\nnot an entry\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.dir()), {}), 1);
}

// A write cut short before its rename leaves "Config.ini.tmp" behind: the next write takes it
// over, so a program killed again and again never fills the folder with temporaries, and none
// of the leftover's text reaches the file.
TEST(IniFileStore, ATemporaryLeftByAnInterruptedWriteIsReplacedByTheNextWrite) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        bool fileExists;
        fs::perms leftoverPerms;
    };
    const Case cases[] = {
        {"beside the file", true, fs::perms::owner_read | fs::perms::owner_write},
        {"read-only", true, fs::perms::owner_read},
        {"without the file", false, fs::perms::owner_read | fs::perms::owner_write},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        if (c.fileExists) {
            folder.write("Config.ini", "[ShowHourMsg]\r\nValue=0\r\n");
        }
        folder.write("Config.ini.tmp", "[Cut]\r\nShort=1\r\n[ShowHourMsg]\r\nVal");
        fs::permissions(folder.dir() / "Config.ini.tmp", c.leftoverPerms);
        IniFileStore ini(folder.file("Config.ini"));
        ASSERT_TRUE(ini.writeString("ShowHourMsg", "Value", "1"));
        ASSERT_TRUE(ini.writeString("ShowHourMsg", "Interval", "2"));
        EXPECT_EQ(folder.read("Config.ini"), "[ShowHourMsg]\r\nValue=1\r\nInterval=2\r\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.dir()), {}), 1);
    }
}

TEST(IniFileStore, ReadsAsTheSystemDoes) {
    ScratchFolder folder;
    folder.write("Config.ini",
                 "\xEF\xBB\xBF[ A ]\nKey = spaced \nQuoted=\"1\"\nKey=second\n[A]\nOther=x\n"
                 "[B\nLost=1\n");
    IniFileStore ini(folder.file("Config.ini"));
    EXPECT_EQ(ini.readString("A", "Key"), "spaced");  // the first of duplicates counts
    EXPECT_EQ(ini.readString("A", "Quoted"), "1");
    EXPECT_EQ(ini.readString("A", "Other"), std::nullopt);  // in the second section "A"
    EXPECT_EQ(ini.readString("B", "Lost"), std::nullopt);   // no section header closes "[B"
    ASSERT_TRUE(ini.writeString("A", "Key", "new"));
    EXPECT_EQ(folder.read("Config.ini").substr(0, 3), "\xEF\xBB\xBF");
}

TEST(IniFileStore, AStrayByteOrderMarkReadsBackTheSameOnceWritten) {
    // Found by the fuzz target: a mark inside the first line became the file's mark on the
    // second reading, so the key changed from one writing to the next.
    const std::string text = "  \xEF\xBB\xBF !   24 = 2//11";
    const std::string once = IniDocument::parse(text).serialise();
    EXPECT_EQ(IniDocument::parse(once).serialise(), once);
    EXPECT_EQ(IniDocument::parse("[S]\n \xEF\xBB\xBFKey = v\n").get("S", "Key"), "v");
}

TEST(IniFileStore, AReadOnlyFileRefusesWrites) {
    ScratchFolder folder;
    folder.write("Config.ini", "[A]\nKey=1\n");
    namespace fs = std::filesystem;
    fs::permissions(folder.dir() / "Config.ini",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    IniFileStore ini(folder.file("Config.ini"));
    EXPECT_FALSE(ini.writeString("A", "Key", "2"));
    EXPECT_EQ(ini.readString("A", "Key"), "1");
    fs::permissions(folder.dir() / "Config.ini", fs::perms::owner_write, fs::perm_options::add);
}

TEST(IniFileStore, BrokenFilesLoadAsDefaults) {
    const std::string binary("\0\xFF\xFE[\0]=\x01\n\r\r\n[", 14);
    const std::string hugeLine(1 << 20, 'x');
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"binary garbage", binary},
        {"huge line", "[ShowHourMsg]\nValue=" + hugeLine + "\n" + hugeLine},
        {"unterminated section", "[ShowHourMsg\nValue=1\n[MsgShowStyle\nMsgBox=0\n"},
        {"wrong types",
         "[ShowHourMsg]\nValue=yes\nInterval=9\n[MsgShowStyle]\nMsgBox=true\n"
         "[TotalSleepingSeconds]\nValue=4294967296\n[SystemStartTime]\nValue=2021/13/01\n"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        folder.write("Config.ini", c.text);
        IniFileStore ini(folder.file("Config.ini"));
        const StoredSettings s =
            readStoredSettings(ini, japaneseLocale(), encodeDateTime({2021, 4, 22, 9, 0, 0, 0}));
        const StoredSettings defaults;
        EXPECT_EQ(s.clock.systemStartTime, 0);
        EXPECT_EQ(s.clock.totalSleepingSeconds, 0);
        EXPECT_FALSE(s.reminders.hourly);
        EXPECT_EQ(s.reminders.interval, 1);
        EXPECT_EQ(s.reminders.styles.msgBox, defaults.reminders.styles.msgBox);
        EXPECT_EQ(s.reminders.styles.balloonHint, defaults.reminders.styles.balloonHint);
        EXPECT_FALSE(s.conversionWriteFailed);
    }
}

TEST(IniFileStore, DuplicateKeysAreOverwrittenAtTheFirstAndDeletedTogether) {
    ScratchFolder folder;
    folder.write("Config.ini", "[MsgShowStyle]\nValue=1\nValue=0\n");
    IniFileStore ini(folder.file("Config.ini"));
    ASSERT_TRUE(ini.writeString("MsgShowStyle", "Value", "2"));
    EXPECT_EQ(ini.readString("MsgShowStyle", "Value"), "2");
    ASSERT_TRUE(ini.deleteKey("MsgShowStyle", "Value"));
    EXPECT_FALSE(ini.sectionHasKey("MsgShowStyle", "Value"));
}

}  // namespace
}  // namespace mk
