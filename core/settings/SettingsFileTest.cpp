#include "core/settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <string>

namespace mk {
namespace {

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
        EXPECT_EQ(configFilePath(data), std::string(c.dataFolder) + "Config.ini");
    }
    EXPECT_EQ(settingsWriteErrorText(kConfig),
              "設定ファイル「" + kConfig + "」に書き込めませんでした。");
}

}  // namespace
}  // namespace mk
