#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "core/settings/IniFile.h"
#include "core/settings/IniStoreContract.h"
#include "core/settings/ScratchFolder.h"
#include "platform/linux/settings/FileSync.h"
#include "platform/linux/settings/Folders.h"

namespace mk {
namespace {

using testing::ScratchFolder;
namespace fs = std::filesystem;

// The settings file in a Linux documents folder. Refused writes: a read-only folder, or for
// root (whom permissions do not stop) a folder under /proc, where nothing can be created.
struct LinuxFileStore {
    ScratchFolder folder;
    std::string readOnly = [this] {
        fs::create_directories(folder.dir() / "ro");
        fs::permissions(folder.dir() / "ro", fs::perms::owner_read | fs::perms::owner_exec);
        return geteuid() == 0 ? std::string("/proc/mirokane") : folder.file("ro");
    }();
    lnx::FileSync sync;
    IniFileStore file{folder.file("Documents/Mirokane/Config.ini"), sync};
    IniFileStore refusing{readOnly + "/Config.ini", sync};
    IniFileStore real{folder.file("elsewhere/Real.ini"), sync};
    LinuxFileStore() { fs::create_directories(folder.dir() / "Documents/Mirokane"); }
    ~LinuxFileStore() { fs::permissions(folder.dir() / "ro", fs::perms::owner_all); }
    IIniStore& store() { return file; }
    IIniStore& unwritableStore() { return refusing; }
    // An absolute link from the documents folder to a file elsewhere.
    std::optional<LinkedStore> linked() {
        fs::create_directories(folder.dir() / "elsewhere");
        folder.write("elsewhere/Real.ini", "[Kept]\nKept=1\n");
        if (!folder.link("Documents/Mirokane/Config.ini", folder.file("elsewhere/Real.ini"))) {
            return std::nullopt;
        }
        return LinkedStore{file, real,
                           [this] { return folder.isLink("Documents/Mirokane/Config.ini"); }};
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Linux, IniStoreContract, ::testing::Types<LinuxFileStore>);

TEST(WindowsConfigIni, LoadsAndKeepsItsLineEndsAndMark) {
    ScratchFolder folder;
    const std::string windows =
        "\xEF\xBB\xBF[SystemStartTime]\r\nValue=2021/04/22 9:05:03\r\n[ShowHourMsg]\r\n"
        "Value=1\r\nInterval=3\r\n[MsgShowStyle]\r\nMsgBox=0\r\n";
    folder.write("Config.ini", windows);
    lnx::FileSync sync;
    IniFileStore ini(folder.file("Config.ini"), sync);
    EXPECT_EQ(ini.readString("SystemStartTime", "Value"), "2021/04/22 9:05:03");
    EXPECT_EQ(ini.readString("ShowHourMsg", "Interval"), "3");
    EXPECT_EQ(ini.readString("MsgShowStyle", "MsgBox"), "0");
    ASSERT_TRUE(ini.writeString("ShowHourMsg", "Interval", "2"));
    std::string expected = windows;
    expected.replace(expected.find("Interval=3"), 10, "Interval=2");
    EXPECT_EQ(folder.read("Config.ini"), expected);
}

// Runs with PATH and HOME of its own.
class DocumentsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder.dir() / "bin");
        setenv("PATH", folder.file("bin").c_str(), 1);
        setenv("HOME", folder.file("home").c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", path_.c_str(), 1);
        setenv("HOME", home_.c_str(), 1);
    }
    void tool(const std::string& script) {
        folder.write("bin/xdg-user-dir", "#!/bin/sh\n" + script + "\n");
        fs::permissions(folder.dir() / "bin/xdg-user-dir", fs::perms::owner_all);
    }

    ScratchFolder folder;
    lnx::Folders folders;

private:
    std::string path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    std::string home_ = std::getenv("HOME") ? std::getenv("HOME") : "";
};

TEST_F(DocumentsFolder, AsTheUserDirectoryToolSaysOrInHome) {
    EXPECT_EQ(folders.documentsFolder(), folder.file("home") + "/Documents");  // no tool
    tool("[ \"$1\" = DOCUMENTS ] && echo '/home/taro/ドキュメント/'");
    EXPECT_EQ(folders.documentsFolder(), "/home/taro/ドキュメント");
    tool("exit 1");
    EXPECT_EQ(folders.documentsFolder(), folder.file("home") + "/Documents");
    tool("echo relative");
    EXPECT_EQ(folders.documentsFolder(), folder.file("home") + "/Documents");
}

TEST(Folders, TheProgramsOwnPathAndArguments) {
    lnx::Folders folders;
    EXPECT_EQ(folders.executablePath(), fs::canonical("/proc/self/exe").string());
    EXPECT_EQ(folders.pathDelimiter(), '/');
    const std::vector<std::string> args = folders.commandLineArguments();
    const auto& gtestArgs = ::testing::internal::GetArgvs();
    EXPECT_EQ(args, std::vector<std::string>(gtestArgs.begin() + 1, gtestArgs.end()));

    ScratchFolder folder;
    folders.createFolders(folder.file("a/b/c"));
    EXPECT_TRUE(fs::is_directory(folder.dir() / "a/b/c"));
    folders.createFolders("/proc/no/such");  // quietly nothing
}

}  // namespace
}  // namespace mk
