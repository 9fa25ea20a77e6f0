/*
 * Builds a made-up system root in a scratch folder and checks which installation trace is chosen
 * and what time it gives. File times are set by hand, while birth times and rpm output come from
 * the fixture's fields through the functions passed to the source. Because the fixture's reader
 * makes a new source for every call, traces can be removed between calls without an earlier answer
 * being remembered. The remaining tests cover the log stamps, the running system, and a source
 * that is kept across a zone change.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "core/settings/ScratchFolder.h"
#include "platform/linux/clock/Clock.h"
#include "platform/linux/clock/InstallDate.h"

namespace mk::lnx {
namespace {

using mk::testing::ScratchFolder;

// Stands in for the present, so the check against future times does not depend on the day the
// tests run.
constexpr std::int64_t kNow = 1797388448;  // 2026-12-16T02:34:08Z

// A system root in a scratch folder, with file times set by hand and birth times made up
// (a real one cannot be chosen).
class FakeRoot : public ::testing::Test {
protected:
    void SetUp() override {
        // With UTC in force the expected texts all end in +00:00, whatever zone the machine uses.
        setenv("TZ", "UTC0", 1);
        tzset();
    }

    void file(const std::string& path, std::int64_t mtime, const std::string& text = "") {
        // The leading slash has to go: joining an absolute path would replace the scratch folder
        // instead of extending it.
        const std::filesystem::path full = root.dir() / path.substr(1);
        std::filesystem::create_directories(full.parent_path());
        root.write(path.substr(1), text);
        const timespec times[2] = {{mtime, 0}, {mtime, 0}};
        // Comes after the write, which would otherwise set the modification time to the present.
        utimensat(AT_FDCWD, full.c_str(), times, 0);
    }

    InstallDate read() {
        InstallDateSource source(
            root.dir().string(), [] { return kNow; },
            [this](const std::string& path) -> std::optional<std::int64_t> {
                // The source asks with the root prepended, so that part is cut off to look up
                // births. The root folder itself leaves an empty text, which stands for "/".
                const std::string inside = path.substr(root.dir().string().size());
                const auto found = births.find(inside.empty() ? "/" : inside);
                return found == births.end() ? std::nullopt : std::optional(found->second);
            },
            [this](const std::vector<std::string>& argv) -> std::optional<std::string> {
                // Kept so that a test can check the command line afterwards.
                rpmArgv = argv;
                return rpmOutput;
            });
        return source.installDate();
    }

    static std::string utc(const InstallDate& d) { return isoWithOffset(d.time); }

    ScratchFolder root;
    std::map<std::string, std::int64_t> births;
    std::optional<std::string> rpmOutput;
    std::vector<std::string> rpmArgv;
};

TEST_F(FakeRoot, TheFirstPlausibleTraceWinsInOrder) {
    // Every trace present, each a year apart; taking them away one by one from the top
    // shows the order.
    file("/etc/machine-id", 1600000000);
    births["/lost+found"] = 1550000000;
    births["/"] = 1500000000;
    file("/var/log/anaconda/anaconda.log", 1400000000);
    rpmOutput = "1300000000";
    file("/var/log/pacman.log", 1, "[2010-01-01T00:00:00+0000] [PACMAN] Running 'pacstrap'\n");
    // The installer folder holds two files, and the older one, a level deeper, must win:
    // 1000000000 is 2001-09-09T01:46:40Z. The log above has a modification time of 1, so its date
    // can come from its first line alone.
    file("/var/log/installer/syslog", 1100000000);
    file("/var/log/installer/cdebconf/questions.dat", 1000000000);

    // The two log folders are removed whole, because an emptied folder would still answer with its
    // own modification time.
    const struct {
        const char* source;
        const char* time;
        std::function<void()> thenRemove;
    } steps[] = {
        {"installer", "2001-09-09T01:46:40+00:00",
         [&] { std::filesystem::remove_all(root.dir() / "var/log/installer"); }},
        {"pacman", "2010-01-01T00:00:00+00:00",
         [&] { std::filesystem::remove(root.dir() / "var/log/pacman.log"); }},
        {"rpm", "2011-03-13T07:06:40+00:00", [&] { rpmOutput.reset(); }},
        {"anaconda", "2014-05-13T16:53:20+00:00",
         [&] { std::filesystem::remove_all(root.dir() / "var/log/anaconda"); }},
        {"root-birth", "2017-07-14T02:40:00+00:00", [&] { births.erase("/"); }},
        {"lost+found", "2019-02-12T19:33:20+00:00", [&] { births.erase("/lost+found"); }},
        {"machine-id", "2020-09-13T12:26:40+00:00",
         [&] { std::filesystem::remove(root.dir() / "etc/machine-id"); }},
    };
    for (const auto& step : steps) {
        // Read before the removal, so that each step sees its own trace as the first one left.
        const InstallDate found = read();
        EXPECT_EQ(found.source, step.source);
        EXPECT_EQ(utc(found), step.time) << step.source;
        step.thenRemove();
    }
    const InstallDate none = read();
    EXPECT_EQ(none.time, 0);
    EXPECT_EQ(none.source, "");
}

TEST_F(FakeRoot, ImplausibleTimesAreSkipped) {
    // A zeroed birth time (as in built images), one before Linux existed, one in the future.
    births["/"] = 0;
    // Exactly the lower limit, which is refused because the comparison is strict.
    births["/lost+found"] = 685065600;
    // Two days ahead is past the one day of slack, so the installer's record is passed over.
    file("/var/log/installer/syslog", kNow + 2 * 86400);
    rpmOutput = "not a number";
    // kNow + 86400 is the last second accepted; one more would leave no trace at all.
    file("/etc/machine-id", kNow + 86400);  // tomorrow still counts: clocks differ
    const InstallDate found = read();
    EXPECT_EQ(found.source, "machine-id");
    EXPECT_EQ(utc(found), "2026-12-17T02:34:08+00:00");
}

TEST_F(FakeRoot, RpmIsAskedAboutTheBaseSystemUnderTheRoot) {
    // The newline must be trimmed before the number is parsed, or the trace would be lost.
    rpmOutput = "1600000000\n";
    EXPECT_EQ(read().source, "rpm");
    const std::vector<std::string> expected{"rpm",  "--root",         root.dir().string(), "-q",
                                            "--qf", "%{INSTALLTIME}", "basesystem"};
    EXPECT_EQ(rpmArgv, expected);
}

TEST(PacmanLog, BothStampFormatsAreRead) {
    setenv("TZ", "JST-9", 1);
    tzset();
    EXPECT_EQ(pacmanLogTime("[2022-05-06T07:08:09+0200] [PACMAN] Running 'pacman -Syu'"),
              1651813689);  // 05:08:09Z
    // Behind UTC the offset is added: 07:08:09 plus an hour and a half is 08:38:09Z.
    EXPECT_EQ(pacmanLogTime("[2022-05-06T07:08:09-0130] [ALPM] x"), 1651826289);
    // The older stamp is local time without seconds.
    EXPECT_EQ(pacmanLogTime("[2019-01-02 03:04] [PACMAN] synchronizing"), 1546365840);
    EXPECT_EQ(pacmanLogTime("2019-01-02 03:04 no brackets"), std::nullopt);
    // An empty line is refused like a malformed one, so an empty log file cannot yield a date.
    EXPECT_EQ(pacmanLogTime(""), std::nullopt);
}

TEST(InstallDate, TheRunningSystemGivesAPlausibleAnswerOrNone) {
    const InstallDate found = InstallDateSource().installDate();
    // A machine without a usable trace gives time 0, which passes too; the checks apply when
    // something was found.
    if (found.time != 0) {
        EXPECT_FALSE(found.source.empty());
        EXPECT_GT(found.time, encodeDateTime({1991, 9, 17, 0, 0, 0, 0}));
    }
}

// The traces are looked for once; a zone changed later gives the same instant in the new zone.
TEST_F(FakeRoot, TheDateFoundOnceIsGivenInTheZoneOfTheMoment) {
    file("/etc/machine-id", 1600000000);
    // One source is kept for the whole test, unlike in the fixture's reader, so that its
    // remembered answer is what gets tested.
    InstallDateSource source(
        root.dir().string(), [] { return kNow; }, [](const std::string&) { return std::nullopt; },
        [](const std::vector<std::string>&) { return std::nullopt; });
    EXPECT_EQ(utc(source.installDate()), "2020-09-13T12:26:40+00:00");
    // With the file gone, the second answer can come from nothing but the remembered instant.
    std::filesystem::remove(root.dir() / "etc/machine-id");
    setenv("TZ", "JST-9", 1);
    tzset();
    const InstallDate later = source.installDate();
    // The same instant nine hours further on: 12:26:40 becomes 21:26:40.
    EXPECT_EQ(isoWithOffset(later.time), "2020-09-13T21:26:40+09:00");
    EXPECT_EQ(later.source, "machine-id");
    setenv("TZ", "UTC0", 1);
    tzset();
}

}  // namespace
}  // namespace mk::lnx
