/*
 * Runs the shared store contract against both an in-memory fake and the real file store, then
 * checks what only the file store promises. The file-only tests seed raw bytes in a scratch
 * folder, go through the store, and compare the bytes or the number of files left on disk. Sync
 * doubles stand between the store and the disk: one just agrees, the other records what the files
 * held at each call or makes the sync fail. The scratch folder must outlive the stores and doubles
 * that point into it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/settings/IniFile.h"
#include "core/settings/IniStoreContract.h"
#include "core/settings/ScratchFolder.h"
#include "core/testing/FakeIniStore.h"

namespace mk {
namespace {

using testing::ScratchFolder;

// Reports success so that writes go on to the rename; a false from syncFile would fail each of
// them.
struct NoSync : IFileSync {
    bool syncFile(const std::string&) override { return true; }
    void syncFolder(const std::string&) override {}
};

// The settings file "Config.ini" in the folder, a symbolic link to "elsewhere/Real.ini".
std::optional<LinkedStore> linkedConfig(const ScratchFolder& folder, IIniStore& link,
                                        IIniStore& target) {
    // The folder has to exist first, because opening an output stream creates a file but no
    // folders.
    std::filesystem::create_directories(folder.dir() / "elsewhere");
    folder.write("elsewhere/Real.ini", "[Kept]\r\nKept=1\r\n");
    if (!folder.link("Config.ini", "elsewhere/Real.ini")) {
        return std::nullopt;
    }
    // The result holds references to both stores and, through the lambda, to the folder, so it
    // must not outlive them.
    return LinkedStore{link, target, [&folder] { return folder.isLink("Config.ini"); }};
}

// Two separate fakes, so that the refusal test starts from a store nothing has been written to.
// There are no links in memory, so the link test skips itself for this kind.
struct FakeStore {
    testing::FakeIniStore fake;
    testing::FakeIniStore refusing;
    IIniStore& store() { return fake; }
    IIniStore& unwritableStore() {
        refusing.failWrites = true;
        return refusing;
    }
    std::optional<LinkedStore> linked() { return std::nullopt; }
};

// Members are built in the order declared: folder and sync must stay above the stores, whose paths
// and references come from them. Destruction runs backwards, so the folder is removed last.
struct FileStore {
    ScratchFolder folder;
    NoSync sync;
    IniFileStore file{folder.file("Config.ini"), sync};
    // Nothing creates the folder "missing", so a write has no place for its temporary file and is
    // refused.
    IniFileStore missingFolder{folder.file("missing") + "/Config.ini", sync};
    IniFileStore real{folder.file("elsewhere/Real.ini"), sync};
    IIniStore& store() { return file; }
    IIniStore& unwritableStore() { return missingFolder; }
    std::optional<LinkedStore> linked() { return linkedConfig(folder, file, real); }
};

using Stores = ::testing::Types<FakeStore, FileStore>;
// Each of the seven contract tests runs once per kind, 14 in all.
INSTANTIATE_TYPED_TEST_SUITE_P(Settings, IniStoreContract, Stores);

TEST(IniFileStore, WriteKeepsForeignLinesAndLeavesNoTemporaryFile) {
    ScratchFolder folder;
    NoSync sync;
    folder.write("Config.ini", "; kept\r\n[ShowHourMsg]\r\nValue=0\r\nnot an entry\r\n");
    IniFileStore ini(folder.file("Config.ini"), sync);
    ASSERT_TRUE(ini.writeString("ShowHourMsg", "Value", "1"));
    ASSERT_TRUE(ini.writeString("ShowHourMsg", "Interval", "2"));
    // The new key goes right after the section's last entry, ahead of the line that is no entry,
    // and the comment before the first header stays on top.
    EXPECT_EQ(folder.read("Config.ini"),
              "; kept\r\n[ShowHourMsg]\r\nValue=1\r\nInterval=2\r\nnot an entry\r\n");
    // The empty braces make the end iterator, so the distance is the number of entries in the
    // folder: Config.ini alone.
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
    // One expected text serves all three cases, since the first write turns a seeded Value=0 into
    // 1 or creates the entry.
    const Case cases[] = {
        {"beside the file", true, fs::perms::owner_read | fs::perms::owner_write},
        {"read-only", true, fs::perms::owner_read},
        {"without the file", false, fs::perms::owner_read | fs::perms::owner_write},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        NoSync sync;
        if (c.fileExists) {
            folder.write("Config.ini", "[ShowHourMsg]\r\nValue=0\r\n");
        }
        // The leftover stops in the middle of a key. Its section "Cut" would show up in the result
        // if the store read it or appended to it.
        folder.write("Config.ini.tmp", "[Cut]\r\nShort=1\r\n[ShowHourMsg]\r\nVal");
        fs::permissions(folder.dir() / "Config.ini.tmp", c.leftoverPerms);
        IniFileStore ini(folder.file("Config.ini"), sync);
        ASSERT_TRUE(ini.writeString("ShowHourMsg", "Value", "1"));
        ASSERT_TRUE(ini.writeString("ShowHourMsg", "Interval", "2"));
        EXPECT_EQ(folder.read("Config.ini"), "[ShowHourMsg]\r\nValue=1\r\nInterval=2\r\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.dir()), {}), 1);
    }
}

// What a power cut could catch: the temporary must be on the disk before the rename makes it
// the file, and the rename must be on the disk before the write counts as done.
struct RecordingSync : IFileSync {
    explicit RecordingSync(const ScratchFolder& f) : folder(f) {}
    bool syncFile(const std::string& path) override {
        // Records both files at the moment of the call. The temporary is read through a stream of
        // its own, so text still sitting in the writer's buffer would be missing from the record.
        calls.push_back("file " + path + ": " + std::filesystem::path(path).filename().string() +
                        "=" + readFile(path) + " | Config.ini=" + folder.read("Config.ini"));
        return fileResult;
    }
    void syncFolder(const std::string& path) override {
        calls.push_back("folder " + path + ": Config.ini=" + folder.read("Config.ini"));
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(std::filesystem::path(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Held by reference: the folder must be declared before this object in a test.
    const ScratchFolder& folder;
    bool fileResult = true;
    std::vector<std::string> calls;
};

TEST(IniFileStore, SyncsTheTemporaryBeforeTheRenameAndTheFolderAfter) {
    ScratchFolder folder;
    folder.write("Config.ini", "[A]\r\nKey=1\r\n");
    RecordingSync sync(folder);
    IniFileStore ini(folder.file("Config.ini"), sync);
    ASSERT_TRUE(ini.writeString("A", "Key", "2"));
    // Exactly two calls are allowed. At the first the temporary holds Key=2 while Config.ini still
    // has Key=1; at the second Config.ini has Key=2, which proves the rename came between them.
    const std::vector<std::string> expected = {
        "file " + folder.file("Config.ini.tmp") +
            ": Config.ini.tmp=[A]\r\nKey=2\r\n | Config.ini=[A]\r\nKey=1\r\n",
        "folder " + ScratchFolder::utf8(folder.dir()) + ": Config.ini=[A]\r\nKey=2\r\n"};
    EXPECT_EQ(sync.calls, expected);
}

TEST(IniFileStore, AFailedSyncFailsTheWriteAndKeepsTheOldFile) {
    ScratchFolder folder;
    folder.write("Config.ini", "[A]\r\nKey=1\r\n");
    RecordingSync sync(folder);
    sync.fileResult = false;
    IniFileStore ini(folder.file("Config.ini"), sync);
    EXPECT_FALSE(ini.writeString("A", "Key", "2"));
    EXPECT_EQ(folder.read("Config.ini"), "[A]\r\nKey=1\r\n");
    // The temporary must be gone too, not only the old file intact.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.dir()), {}), 1);
}

TEST(IniFileStore, ReadsAsTheSystemDoes) {
    ScratchFolder folder;
    NoSync sync;
    // Packs the odd cases into one file: a byte order mark, bare LF line ends, spaces around names
    // and values, quotes, a repeated key, a repeated section and an unclosed header.
    folder.write("Config.ini",
                 "\xEF\xBB\xBF[ A ]\nKey = spaced \nQuoted=\"1\"\nKey=second\n[A]\nOther=x\n"
                 "[B\nLost=1\n");
    IniFileStore ini(folder.file("Config.ini"), sync);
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
    // Compares the first writing with the second, not with the input, which may be tidied once but
    // must then stay stable.
    const std::string once = IniDocument::parse(text).serialise();
    EXPECT_EQ(IniDocument::parse(once).serialise(), once);
    EXPECT_EQ(IniDocument::parse("[S]\n \xEF\xBB\xBFKey = v\n").get("S", "Key"), "v");
}

TEST(IniFileStore, AReadOnlyFileRefusesWrites) {
    ScratchFolder folder;
    NoSync sync;
    folder.write("Config.ini", "[A]\nKey=1\n");
    namespace fs = std::filesystem;
    // On POSIX systems a rename needs write permission on the folder only, so replacing the file
    // would succeed unless the store looks at the file's own permission.
    fs::permissions(folder.dir() / "Config.ini",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    IniFileStore ini(folder.file("Config.ini"), sync);
    EXPECT_FALSE(ini.writeString("A", "Key", "2"));
    EXPECT_EQ(ini.readString("A", "Key"), "1");
    // Gives the permission back so that the scratch folder can be removed where the system will
    // not delete a read-only file.
    fs::permissions(folder.dir() / "Config.ini", fs::perms::owner_write, fs::perm_options::add);
}

TEST(IniFileStore, DuplicateKeysAreOverwrittenAtTheFirstAndDeletedTogether) {
    ScratchFolder folder;
    NoSync sync;
    folder.write("Config.ini", "[MsgShowStyle]\nValue=1\nValue=0\n");
    IniFileStore ini(folder.file("Config.ini"), sync);
    ASSERT_TRUE(ini.writeString("MsgShowStyle", "Value", "2"));
    EXPECT_EQ(ini.readString("MsgShowStyle", "Value"), "2");
    // Removing only the first entry would bring the second, Value=0, back to light.
    ASSERT_TRUE(ini.deleteKey("MsgShowStyle", "Value"));
    EXPECT_FALSE(ini.sectionHasKey("MsgShowStyle", "Value"));
}

}  // namespace
}  // namespace mk
