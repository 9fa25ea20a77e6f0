/*
 * Checks which resume ResumeSource reports when a journal, its own record, or both could answer.
 * The fixture turns a list of entries into a real journal file, and source() joins that file with
 * a fixed boot id and a record path in the scratch folder, so the results don't depend on the
 * sleep history of the machine running them. The tests then ask lastResumeAfter() and compare the
 * answer as ISO text. gtest builds a new fixture for each test, so each has its own ScratchFolder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "core/settings/ScratchFolder.h"
#include "platform/linux/clock/Clock.h"
#include "platform/linux/clock/ResumeSource.h"
#include "platform/linux/common/Process.h"

namespace mk::lnx {
namespace {

using mk::testing::ScratchFolder;

constexpr const char* kThisBoot = "0123456789abcdef0123456789abcdef";
constexpr const char* kOtherBoot = "fedcba9876543210fedcba9876543210";
constexpr const char* kSleepStart = "6bbd95ee977941e497c48be27c254128";

// One entry to put into a journal. When messageId is null, sleep is ignored: the kernel form of
// the entry has no SLEEP field.
struct Entry {
    const char* boot;
    std::int64_t unixSeconds;
    const char* messageId;  // nullptr: a kernel line without one
    const char* sleep = "suspend";
};

// Real journal files, written by systemd-journal-remote from export-format text; times are
// read back in UTC.
class Journal : public ::testing::Test {
protected:
    // Runs before each test, so a test may change TZ without affecting the next one. tzset() makes
    // the C library take up the new value.
    void SetUp() override {
        setenv("TZ", "UTC0", 1);
        tzset();
    }

    std::string journal(const std::string& name, const std::vector<Entry>& entries) {
        std::string text;
        // Raised before it is used, so the entries get 2000000, 3000000 and so on: the value keeps
        // growing through the file, even where the boot id changes.
        std::int64_t monotonic = 1'000'000;
        for (const Entry& e : entries) {
            // The export format counts in microseconds: 1700000000 becomes 1700000000000000.
            text += "__REALTIME_TIMESTAMP=" + std::to_string(e.unixSeconds * 1'000'000) + "\n";
            text += "__MONOTONIC_TIMESTAMP=" + std::to_string(monotonic += 1'000'000) + "\n";
            text += std::string("_BOOT_ID=") + e.boot + "\n";
            text += "_MACHINE_ID=11112222333344445555666677778888\n_HOSTNAME=test\n";
            if (e.messageId) {
                text += "_TRANSPORT=journal\nSYSLOG_IDENTIFIER=systemd-sleep\n";
                text += std::string("MESSAGE_ID=") + e.messageId + "\n";
                text += std::string("SLEEP=") + e.sleep + "\n";
                // The empty line ends the entry; without it the next entry's fields would run into
                // this one.
                text += "MESSAGE=System returned from sleep state.\n\n";
            } else {
                text += "_TRANSPORT=kernel\nMESSAGE=PM: suspend exit\n\n";
            }
        }
        folder.write(name + ".export", text);
        const std::string path = folder.file(name + ".journal");
        // The converter gets 30 seconds in place of runProgram's default 5. An empty result means
        // that it could not be started.
        const std::optional<ProgramResult> run =
            runProgram({MK_JOURNAL_REMOTE, "--output=" + path, "--split-mode=none",
                        folder.file(name + ".export")},
                       30000);
        // EXPECT rather than ASSERT: gtest's ASSERT macros need a function returning void, and
        // this one returns the path.
        EXPECT_TRUE(run && run->exitCode == 0) << "systemd-journal-remote failed";
        return path;
    }

    ResumeSource source(JournalLocation where) {
        return ResumeSource(std::move(where), kThisBoot, folder.file("state/resumes"));
    }
    static JournalLocation file(const std::string& path) {
        return {JournalLocation::Kind::File, path};
    }
    static DateTime at(std::int64_t unixSeconds) {
        return localFromUnixMilliseconds(unixSeconds * 1000);
    }
    // A time of 0 means no answer; giving it a word of its own lets the tests compare plain
    // strings.
    static std::string text(const SourceAnswer& a) {
        return a.time == 0 ? "nothing" : isoWithOffset(a.time);
    }

    ScratchFolder folder;
};

// The first two entries qualify, and the second is the newer: 1700003600 is 23:13:20 UTC, an hour
// after 1700000000. The three after it are later still and would win by time alone; they are
// passed over for a different message id, a missing one and a different boot id.
TEST_F(Journal, TheNewestResumeOfThisBootAfterTheTimeAsked) {
    ResumeSource resumes = source(file(
        journal("mixed", {
                             {kThisBoot, 1700000000, kResumeMessageId, "suspend"},
                             {kThisBoot, 1700003600, kResumeMessageId, "hibernate"},
                             {kThisBoot, 1700007200, kSleepStart},  // going to sleep, not a resume
                             {kThisBoot, 1700007300, nullptr},      // the kernel's line is not used
                             {kOtherBoot, 1700090000, kResumeMessageId},
                         })));
    // No resume is recorded in this test, so when the journal has nothing later the fallback is
    // empty too.
    const struct {
        DateTime after;
        const char* expected;
    } cases[] = {
        {0, "2023-11-14T23:13:20+00:00"},
        {at(1700000000), "2023-11-14T23:13:20+00:00"},
        {at(1700003600), "nothing"},  // strictly later only
        {at(1700003599), "2023-11-14T23:13:20+00:00"},
    };
    for (const auto& c : cases) {
        const SourceAnswer a = resumes.lastResumeAfter(c.after);
        EXPECT_EQ(text(a), c.expected) << isoWithOffset(c.after);
        EXPECT_FALSE(a.error);
    }
}

// Each record is in the local time of its own instant, with that instant's offset: a resume in
// winter read in summer (or the other way round) is not an hour off.
TEST_F(Journal, EachResumeIsReadWithTheOffsetOfItsOwnInstant) {
    // Five hours behind UTC in winter, and four from the second Sunday of March to the first
    // Sunday of November.
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    tzset();
    const std::int64_t winter = 1705334400;  // 2024-01-15T16:00:00Z
    const std::int64_t summer = 1721059200;  // 2024-07-15T16:00:00Z
    ResumeSource resumes =
        source(file(journal("seasons", {{kThisBoot, winter, kResumeMessageId},
                                        {kThisBoot, summer, kResumeMessageId}})));
    EXPECT_EQ(text(resumes.lastResumeAfter(0)), "2024-07-15T12:00:00-04:00");
    EXPECT_EQ(decodeDateTime(resumes.lastResumeAfter(0).time),
              (DateTimeParts{2024, 7, 15, 12, 0, 0, 0}));
    // The winter entry needs a journal of its own, since the summer one is newer and would hide
    // it. 16:00 UTC less five hours is 11:00; with the summer offset it would read 12:00.
    ResumeSource older = source(file(journal("winter", {{kThisBoot, winter, kResumeMessageId}})));
    EXPECT_EQ(decodeDateTime(older.lastResumeAfter(0).time),
              (DateTimeParts{2024, 1, 15, 11, 0, 0, 0}));
}

TEST_F(Journal, ADirectoryOfJournalsIsReadToo) {
    std::filesystem::create_directories(folder.dir() / "var");
    // The folder also receives system.export, the text this journal is made from, so the search
    // has to cope with a file that is no journal.
    journal("var/system", {{kThisBoot, 1700000000, kResumeMessageId}});
    ResumeSource resumes =
        source({JournalLocation::Kind::Directory, (folder.dir() / "var").string()});
    EXPECT_EQ(text(resumes.lastResumeAfter(0)), "2023-11-14T22:13:20+00:00");
}

// Each place leaves the journal without an answer in a different way: another boot's resume, no
// entries, no file, no folder. The first query must find nothing and the second the recorded time:
// 1700001000 is 1000 seconds after 22:13:20, which is 22:30:00.
TEST_F(Journal, WithoutAnAnswerOurOwnRecordIsUsed) {
    const std::string otherBootOnly =
        journal("other", {{kOtherBoot, 1700000000, kResumeMessageId}});
    const std::string empty = journal("empty", {});
    const JournalLocation places[] = {
        file(otherBootOnly),
        file(empty),
        file(folder.file("missing.journal")),
        {JournalLocation::Kind::Directory, folder.file("no-such-dir")},
    };
    for (const JournalLocation& where : places) {
        SCOPED_TRACE(where.path);
        ResumeSource resumes = source(where);
        EXPECT_EQ(text(resumes.lastResumeAfter(0)), "nothing");
        ASSERT_TRUE(resumes.recordResume(at(1700001000)));
        EXPECT_EQ(text(resumes.lastResumeAfter(0)), "2023-11-14T22:30:00+00:00");
        // Every round uses the same record path, so a record left behind would answer the next
        // place's first query.
        std::filesystem::remove(folder.dir() / "state/resumes");
    }
}

// The recorded time is 9000 seconds later than the journal's, yet the journal wins as long as it
// has an answer: the two are not merged by time.
TEST_F(Journal, TheJournalsAnswerComesBeforeTheRecord) {
    ResumeSource resumes =
        source(file(journal("one", {{kThisBoot, 1700000000, kResumeMessageId}})));
    ASSERT_TRUE(resumes.recordResume(at(1700009000)));
    EXPECT_EQ(text(resumes.lastResumeAfter(0)), "2023-11-14T22:13:20+00:00");
    // Once the journal has nothing later, the record answers.
    EXPECT_EQ(text(resumes.lastResumeAfter(at(1700000000))), "2023-11-15T00:43:20+00:00");
}

TEST_F(Journal, AJournalWeMayNotReadIsNothingFoundNotAnError) {
    // Root passes the permission check, so taking the bits away would not stop the read.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    const std::string path = journal("locked", {{kThisBoot, 1700000000, kResumeMessageId}});
    // Done after journal() returns, because the converter has to write the file first.
    std::filesystem::permissions(path, std::filesystem::perms::none);
    const SourceAnswer a = source(file(path)).lastResumeAfter(0);
    EXPECT_EQ(a.time, 0);
    EXPECT_FALSE(a.error);
}

TEST_F(Journal, TheRecordKeepsThisBootsResumesOnly) {
    // A record line of another boot: it must not answer the first query, and it must be gone once
    // recordResume() has written the file.
    folder.write("resumes", std::string(kOtherBoot) + " 3800000000000\n");
    ResumeSource resumes(file(folder.file("none.journal")), kThisBoot, folder.file("resumes"));
    EXPECT_EQ(text(resumes.lastResumeAfter(0)), "nothing");
    ASSERT_TRUE(resumes.recordResume(at(1700002000)));
    ASSERT_TRUE(resumes.recordResume(at(1700001000)));  // out of order: the newest still wins
    EXPECT_EQ(text(resumes.lastResumeAfter(0)), "2023-11-14T22:46:40+00:00");
    EXPECT_EQ(text(resumes.lastResumeAfter(at(1700002000))), "nothing");
    EXPECT_EQ(folder.read("resumes").find(kOtherBoot), std::string::npos);

    // Folders and files can't be created under /proc, not even by root, so this write fails for
    // every user.
    ResumeSource nowhere(file(folder.file("none.journal")), kThisBoot, "/proc/no/resumes");
    EXPECT_FALSE(nowhere.recordResume(at(1700002000)));
}

}  // namespace
}  // namespace mk::lnx
