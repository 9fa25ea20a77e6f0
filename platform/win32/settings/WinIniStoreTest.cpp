/*
 * Runs the shared store contract against the Windows store and adds the cases that belong to its
 * way of writing, a temporary copy moved over the file. The tests work on real files in a scratch
 * folder and count the folder's entries afterwards, which shows whether a temporary stayed behind.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "core/settings/IniStoreContract.h"
#include "core/settings/ScratchFolder.h"
#include "platform/win32/settings/IniServices.h"

namespace mk {
namespace {

using testing::ScratchFolder;

// What the shared contract needs from a platform: a normal store, one that cannot be written and
// one reached through a link. The factory keeps one store per path, so repeated calls of store()
// give the same object.
struct WindowsStore {
    ScratchFolder folder;
    std::unique_ptr<IIniStoreFactory> factory = win::makeIniStoreFactory();
    IIniStore& store() { return factory->open(folder.file("Config.ini")); }
    // The folder "missing" is not created here, so the temporary copy has nowhere to go and a
    // write fails.
    IIniStore& unwritableStore() { return factory->open(folder.file("missing") + "\\Config.ini"); }
    // A link to a file in another folder; nothing where the system makes no links (a user
    // without the right to make them, or Wine).
    std::optional<LinkedStore> linked() {
        std::filesystem::create_directories(folder.dir() / "elsewhere");
        folder.write("elsewhere\\Real.ini", "[Kept]\r\nKept=1\r\n");
        const std::wstring link = (folder.dir() / "Config.ini").wstring();
        const std::wstring target = (folder.dir() / "elsewhere" / "Real.ini").wstring();
        // The path is captured by value because the check is handed out in LinkedStore and
        // outlives this function. It looks at the link's own attributes, so it can tell later
        // whether a write kept the link or put a plain file in its place.
        const auto isLink = [link] {
            const DWORD a = GetFileAttributesW(link.c_str());
            return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        };
        // Wine answers success and makes nothing.
        if (!CreateSymbolicLinkW(link.c_str(), target.c_str(),
                                 SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
            !isLink()) {
            return std::nullopt;
        }
        // The first store goes through the link and the second opens the real file, so a change
        // made by one can be read through the other.
        return LinkedStore{store(), factory->open(folder.file("elsewhere\\Real.ini")), isLink};
    }
};

using Stores = ::testing::Types<WindowsStore>;
INSTANTIATE_TYPED_TEST_SUITE_P(Windows, IniStoreContract, Stores);

TEST(WindowsIniStore, ReplacesTheFileAndLeavesNoTemporaryFile) {
    ScratchFolder folder;
    folder.write("Config.ini", "[ShowHourMsg]\r\nValue=0\r\n");
    auto factory = win::makeIniStoreFactory();
    IIniStore& ini = factory->open(folder.file("Config.ini"));
    ASSERT_TRUE(ini.writeString("ShowHourMsg", "Value", "1"));
    ASSERT_TRUE(ini.writeString("SleepEndTime", "Value", "2021/04/22 9:05:03"));
    // Deleting the key also goes through a copy and a move, and must leave the other section as it
    // was.
    ASSERT_TRUE(ini.deleteKey("ShowHourMsg", "Value"));
    EXPECT_EQ(ini.readString("SleepEndTime", "Value"), "2021/04/22 9:05:03");
    EXPECT_FALSE(ini.sectionHasKey("ShowHourMsg", "Value"));
    // The distance to the end iterator is the number of entries: 1 means Config.ini alone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.dir()), {}), 1);
}

// A write cut short before its move leaves "Config.ini.tmp" behind: the next write takes it
// over, so a program killed again and again never fills the folder with temporaries, and none
// of the leftover's text reaches the file.
TEST(WindowsIniStore, ACopyLeftByAnInterruptedWriteIsReplacedByTheNextWrite) {
    struct Case {
        const char* name;
        bool fileExists;
        DWORD leftoverAttributes;
    };
    // The read-only case needs the store to reset the leftover's attributes before it can
    // overwrite it. The last case has no file to copy, so the store must start from an empty one.
    const Case cases[] = {
        {"beside the file", true, FILE_ATTRIBUTE_NORMAL},
        {"read-only", true, FILE_ATTRIBUTE_READONLY},
        {"without the file", false, FILE_ATTRIBUTE_NORMAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        if (c.fileExists) {
            folder.write("Config.ini", "[ShowHourMsg]\r\nValue=0\r\n");
        }
        // The text breaks off in the middle of a key, as a cut write would. The section Cut exists
        // only here, so finding it later would show that the leftover was merged instead of
        // overwritten.
        folder.write("Config.ini.tmp", "[Cut]\r\nShort=1\r\n[ShowHourMsg]\r\nVal");
        const std::wstring leftover = (folder.dir() / "Config.ini.tmp").wstring();
        ASSERT_TRUE(SetFileAttributesW(leftover.c_str(), c.leftoverAttributes));
        auto factory = win::makeIniStoreFactory();
        IIniStore& ini = factory->open(folder.file("Config.ini"));
        ASSERT_TRUE(ini.writeString("ShowHourMsg", "Value", "1"));
        // The second write copies the result of the first, so both values must be present
        // afterwards.
        ASSERT_TRUE(ini.writeString("ShowHourMsg", "Interval", "2"));
        EXPECT_EQ(ini.readString("ShowHourMsg", "Value"), "1");
        EXPECT_EQ(ini.readString("ShowHourMsg", "Interval"), "2");
        EXPECT_EQ(ini.readString("Cut", "Short"), std::nullopt);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.dir()), {}), 1);
    }
}

TEST(WindowsIniStore, AReadOnlyFileRefusesWritesAndKeepsItsContent) {
    ScratchFolder folder;
    folder.write("Config.ini", "[A]\r\nKey=1\r\n");
    const std::wstring file = (folder.dir() / "Config.ini").wstring();
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    auto factory = win::makeIniStoreFactory();
    IIniStore& ini = factory->open(folder.file("Config.ini"));
    EXPECT_FALSE(ini.writeString("A", "Key", "2"));
    EXPECT_EQ(ini.readString("A", "Key"), "1");
    // The refusal comes before the temporary is created, so the folder still holds one entry.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.dir()), {}), 1);
    // Windows does not delete a read-only file, so the attribute is taken off before the test
    // ends.
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace mk
