/*
 * Tests the Linux settings code on real files in scratch folders: the ini store over FileSync, the
 * reading of user-dirs.dirs, and the folder lookup. LinuxFileStore supplies a writable, a refusing
 * and a linked store to the shared IniStoreContract suite. The documents entry is parsed from
 * plain text first; then documentsFolder() runs as a whole with changed environment variables.
 * HOME and XDG_CONFIG_HOME belong to the whole process, so the DocumentsFolder fixture saves them
 * while it is built and puts them back in TearDown.
 */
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
    // Has to stay the first member: the initialisers below take their paths from it, and members
    // are initialised in the order they are declared.
    ScratchFolder folder;
    // Runs during member initialisation, so "ro" exists with its write permission gone before the
    // refusing store is made from this path.
    std::string readOnly = [this] {
        fs::create_directories(folder.dir() / "ro");
        fs::permissions(folder.dir() / "ro", fs::perms::owner_read | fs::perms::owner_exec);
        return geteuid() == 0 ? std::string("/proc/mirokane") : folder.file("ro");
    }();
    // Stands before the three stores because each of them is given it when it is constructed.
    lnx::FileSync sync;
    IniFileStore file{folder.file("Documents/Mirokane/Config.ini"), sync};
    IniFileStore refusing{readOnly + "/Config.ini", sync};
    IniFileStore real{folder.file("elsewhere/Real.ini"), sync};
    // The body runs after the stores are constructed, so they are made while the documents folder
    // is still missing; it is there by the time a test uses them.
    LinuxFileStore() { fs::create_directories(folder.dir() / "Documents/Mirokane"); }
    // A destructor's body runs before the members are destroyed, so "ro" has its owner's full
    // permissions back when folder goes away.
    ~LinuxFileStore() { fs::permissions(folder.dir() / "ro", fs::perms::owner_all); }
    IIniStore& store() { return file; }
    IIniStore& unwritableStore() { return refusing; }
    // An absolute link from the documents folder to a file elsewhere.
    std::optional<LinkedStore> linked() {
        // The target is written before the link is made, so the link never dangles. Both stores
        // then reach the same text, one through the link and one directly.
        fs::create_directories(folder.dir() / "elsewhere");
        folder.write("elsewhere/Real.ini", "[Kept]\nKept=1\n");
        if (!folder.link("Documents/Mirokane/Config.ini", folder.file("elsewhere/Real.ini"))) {
            return std::nullopt;
        }
        // The check lets the contract ask whether a write went through the link or put a plain
        // file in its place. It captures this, so it may be called only while this object lives.
        return LinkedStore{file, real,
                           [this] { return folder.isLink("Documents/Mirokane/Config.ini"); }};
    }
};

// Runs the whole contract suite with LinuxFileStore as its type parameter.
INSTANTIATE_TYPED_TEST_SUITE_P(Linux, IniStoreContract, ::testing::Types<LinuxFileStore>);

// The text starts with a UTF-8 byte order mark and ends its lines with CR LF. The first section
// must be found in spite of the mark, and changing one value must leave all other bytes alone.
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
    // "Interval=3" is 10 characters long and so is its replacement, so the expected text differs
    // from the original in one digit.
    expected.replace(expected.find("Interval=3"), 10, "Interval=2");
    EXPECT_EQ(folder.read("Config.ini"), expected);
}

TEST(UserDirs, TheDocumentsEntryAsTheShellWouldReadIt) {
    const std::string home = "/home/taro";
    // nullopt stands for "no usable entry", which leaves the fallback to the caller. $HOMEDIR must
    // not be taken for $HOME followed by "DIR", and an escaped \$HOME is plain text, so its path
    // does not start with '/' and is refused like any relative one.
    const struct {
        const char* name;
        const char* text;
        std::optional<std::string> documents;
    } cases[] = {
        {"as xdg-user-dirs writes it",
         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n",
         "/home/taro/Documents"},
        {"a Japanese name", "XDG_DOCUMENTS_DIR=\"$HOME/書類\"\n", "/home/taro/書類"},
        {"braces, a bare word, blanks before", "  XDG_DOCUMENTS_DIR=${HOME}/Docs # mine\n",
         "/home/taro/Docs"},
        {"absolute, trailing '/', CR LF", "XDG_DOCUMENTS_DIR=\"/srv/docs/\"\r\n", "/srv/docs"},
        {"escapes", "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\" \\$1\"\n",
         "/home/taro/My \"Docs\" $1"},
        {"the last entry counts",
         "XDG_DOCUMENTS_DIR=\"$HOME/Old\"\nXDG_DOCUMENTS_DIR=\"$HOME/New\"\n", "/home/taro/New"},
        {"comments only", "# XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n#XDG_DOCUMENTS_DIR=/x\n",
         std::nullopt},
        {"no documents entry", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", std::nullopt},
        {"empty file", "", std::nullopt},
        {"the home folder itself", "XDG_DOCUMENTS_DIR=\"$HOME\"\n", std::nullopt},
        {"the home folder with '/'", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", std::nullopt},
        {"relative", "XDG_DOCUMENTS_DIR=\"Documents\"\n", std::nullopt},
        {"another variable", "XDG_DOCUMENTS_DIR=\"$HOMEDIR/Docs\"\n", std::nullopt},
        {"an escaped $HOME", "XDG_DOCUMENTS_DIR=\"\\$HOME/Docs\"\n", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lnx::documentsDirFromUserDirs(c.text, home), c.documents) << c.name;
    }
}

// Runs with HOME and XDG_CONFIG_HOME of its own.
class DocumentsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The user-dirs.dirs file is left out on purpose: the first lookup of a test can then show
        // the fallback.
        fs::create_directories(folder.dir() / "home/.config");
        setenv("HOME", home().c_str(), 1);
        // With the variable unset the lookup goes to .config under the scratch home, not to the
        // configuration of whoever runs the tests.
        unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override {
        restore("HOME", home_);
        restore("XDG_CONFIG_HOME", configHome_);
    }
    std::string home() const { return folder.file("home"); }
    void userDirs(const std::string& where, const std::string& text) const {
        fs::create_directories(folder.dir() / where);
        folder.write(where + "/user-dirs.dirs", text);
    }

    ScratchFolder folder;
    lnx::Folders folders;

private:
    // Copies the value, since the pointer from getenv may not outlive a later setenv. nullopt
    // keeps an unset variable apart from an empty one, so restore can unset it again.
    static std::optional<std::string> saved(const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // These initialisers run when the fixture is constructed, before SetUp changes either
    // variable.
    std::optional<std::string> home_ = saved("HOME");
    std::optional<std::string> configHome_ = saved("XDG_CONFIG_HOME");
};

TEST_F(DocumentsFolder, FollowsUserDirsElseDocumentsInHomeButNeverHomeItself) {
    EXPECT_EQ(folders.documentsFolder(), home() + "/Documents");  // no user-dirs.dirs
    // An entry that names the home folder itself counts as no entry, so the answer stays the
    // fallback.
    userDirs("home/.config", "XDG_DOCUMENTS_DIR=\"$HOME\"\n");
    EXPECT_EQ(folders.documentsFolder(), home() + "/Documents");
    userDirs("home/.config", "XDG_DOCUMENTS_DIR=\"$HOME/書類\"\n");
    EXPECT_EQ(folders.documentsFolder(), home() + "/書類");
    // XDG_CONFIG_HOME names the folder of the file; a relative one is ignored.
    userDirs("config", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
    // The file under home/.config still names another folder, so this answer shows that
    // XDG_CONFIG_HOME takes precedence.
    setenv("XDG_CONFIG_HOME", folder.file("config").c_str(), 1);
    EXPECT_EQ(folders.documentsFolder(), "/srv/docs");
    setenv("XDG_CONFIG_HOME", "config", 1);
    EXPECT_EQ(folders.documentsFolder(), home() + "/書類");
    // Both variables are relative now, which leaves no base for a path, so the result is empty.
    setenv("HOME", "relative", 1);
    EXPECT_EQ(folders.documentsFolder(), "");
}

// Where a former lookup kept the settings (the home folder stood for the documents), they
// move once to the documents folder; settings already there win and nothing is moved.
TEST_F(DocumentsFolder, SettingsKeptUnderHomeMoveOnceToTheDocumentsFolder) {
    const std::string former = "home/Tessolbu/KadriloData/Config.ini";
    const std::string current = "home/書類/Tessolbu/KadriloData/Config.ini";
    const std::string kept = "[TotalSleepingSeconds]\r\nValue=600\r\n";
    userDirs("home/.config", "XDG_DOCUMENTS_DIR=\"$HOME/書類\"\n");
    fs::create_directories(folder.dir() / "home/Tessolbu/KadriloData");
    folder.write(former, kept);

    // The move is a side effect of asking for the folder, so the files can be checked only after
    // this call.
    EXPECT_EQ(folders.documentsFolder(), home() + "/書類");
    EXPECT_EQ(folder.read(current), kept);
    // The former folders go too once they are empty, up to the one directly under home.
    EXPECT_FALSE(fs::exists(folder.dir() / "home/Tessolbu"));

    // A second file under home (made by hand, or by an older copy) stays where it is.
    fs::create_directories(folder.dir() / "home/Tessolbu/KadriloData");
    // The text differs from the file already moved, so the checks below would notice an overwrite
    // in either direction.
    folder.write(former, "[ShowHourMsg]\r\nValue=1\r\n");
    EXPECT_EQ(folders.documentsFolder(), home() + "/書類");
    EXPECT_EQ(folder.read(current), kept);
    EXPECT_EQ(folder.read(former), "[ShowHourMsg]\r\nValue=1\r\n");
}

TEST(Folders, TheProgramsOwnPathAndArguments) {
    lnx::Folders folders;
    EXPECT_EQ(folders.executablePath(), fs::canonical("/proc/self/exe").string());
    EXPECT_EQ(folders.pathDelimiter(), '/');
    const std::vector<std::string> args = folders.commandLineArguments();
    // Googletest keeps the full command line here, its own flags and the program's name included;
    // the name is skipped below because commandLineArguments() leaves it out.
    const auto& gtestArgs = ::testing::internal::GetArgvs();
    EXPECT_EQ(args, std::vector<std::string>(gtestArgs.begin() + 1, gtestArgs.end()));

    ScratchFolder folder;
    folders.createFolders(folder.file("a/b/c"));
    EXPECT_TRUE(fs::is_directory(folder.dir() / "a/b/c"));
    folders.createFolders("/proc/no/such");  // quietly nothing
}

}  // namespace
}  // namespace mk
