#include <gtest/gtest.h>

#include <filesystem>

#include "core/settings/IniStoreContract.h"
#include "core/settings/ScratchFolder.h"
#include "platform/win32/Services.h"

namespace mk {
namespace {

using testing::ScratchFolder;

struct WindowsStore {
    ScratchFolder folder;
    std::unique_ptr<IIniStoreFactory> factory = win::makeIniStoreFactory();
    IIniStore& store() { return factory->open(folder.file("Config.ini")); }
    IIniStore& unwritableStore() { return factory->open(folder.file("missing") + "\\Config.ini"); }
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
    ASSERT_TRUE(ini.deleteKey("ShowHourMsg", "Value"));
    EXPECT_EQ(ini.readString("SleepEndTime", "Value"), "2021/04/22 9:05:03");
    EXPECT_FALSE(ini.sectionHasKey("ShowHourMsg", "Value"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.dir()), {}), 1);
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
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.dir()), {}), 1);
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace mk
