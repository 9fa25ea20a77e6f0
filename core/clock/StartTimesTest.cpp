/*
 * Runs DetermineStartTimes against fake sources and checks the boot time, install time, last
 * log-on and work start it leaves in the form. A test first fills the fake registry, event log and
 * session list and sets the form's kept values, then makes the call and reads the form's fields
 * back. The recorded queries, access masks and messages show which sources were asked and what the
 * user was told. SleepEndTime serves both as input, the kept work start, and as output, so tests
 * that call more than once set it again in between.
 */
#include <gtest/gtest.h>

#include "core/testing/FakePlatform.h"

namespace mk {
namespace {

using testing::FakePlatform;
using Status = InstallDateRead::Status;

// All times lie on the fake clock's day, so the tests can be read by their time of day alone.
DateTime at(int h, int m, int s, int ms = 0) {
    return encodeDateTime({2021, 4, 22, h, m, s, ms});
}

// The fake clock reads 2021-04-22 09:05:03 with one hour of uptime: the boot was at 08:05:03.
class DetermineStartTimesTest : public ::testing::Test {
protected:
    void SetUp() override { form = fp.createForm(); }

    // The defaults make a record that counts as a resume; a test overrides the code or the source
    // to get one that is passed over.
    ResumeRecord resume(const char* time, std::int64_t code = 1,
                        const char* source = "Microsoft-Windows-Power-Troubleshooter") {
        return ResumeRecord{code, std::string(source), std::string(time)};
    }

    // Declared before the form so that it outlives it: the form keeps reading these fakes, which
    // is also why changing them after createForm takes effect.
    FakePlatform fp;
    std::unique_ptr<MainForm> form;
};

// The second uptime exceeds 2^32 ms by 5,382 ms, so a 32-bit counter would put the boot about 5 s
// ago instead of almost 50 days.
TEST_F(DetermineStartTimesTest, BootTimeDropsTheCountersMillisecondsAndNeverWraps) {
    struct Case {
        const char* name;
        std::uint64_t uptimeMs;
        std::int64_t expectedBackMs;
    } const cases[] = {
        {"12,345 ms", 12'345, 12'000},
        {"beyond 2^32 ms", 4'294'972'678, 4'294'972'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fp.clock.uptimeMs = c.uptimeMs;
        // A non-zero provisional boot time makes its reset to 0 visible.
        form->TempSystemStartTime = 1.0;
        form->DetermineStartTimes();
        EXPECT_EQ(form->SystemStartTime, addMilliseconds(fp.clock.current, -c.expectedBackMs));
        EXPECT_EQ(form->TempSystemStartTime, 0.0);
    }
}

// The expected times are UTC plus the offset: second 0 is 09:00 on 1 January at +540 minutes and
// 19:00 on the day before at -300. INT32_MIN counts back from 1970 and lands in 1901. The
// unreadable case carries a usable number on purpose, to show that the status decides and the
// number is ignored.
TEST_F(DetermineStartTimesTest, InstallDateIsSecondsSince1970UtcShownInLocalTime) {
    struct Case {
        const char* name;
        InstallDateRead read;
        int utcOffset;
        DateTimeParts local;  // year 1899 stands for "not known" (0)
    } const cases[] = {
        {"0 in Japan", {Status::Found, 0}, 540, {1970, 1, 1, 9, 0, 0, 0}},
        {"0 in New York", {Status::Found, 0}, -300, {1969, 12, 31, 19, 0, 0, 0}},
        {"1,618,000,000 in Japan",
         {Status::Found, 1'618'000'000},
         540,
         {2021, 4, 10, 5, 26, 40, 0}},
        {"1,618,000,000 in New York",
         {Status::Found, 1'618'000'000},
         -300,
         {2021, 4, 9, 15, 26, 40, 0}},
        {"2,147,483,647", {Status::Found, 2'147'483'647}, 540, {2038, 1, 19, 12, 14, 7, 0}},
        {"2^31 read as negative", {Status::Found, INT32_MIN}, 540, {1901, 12, 14, 5, 45, 52, 0}},
        {"unreadable", {Status::Unreadable, 1'618'000'000}, 540, {}},
        {"value missing", {Status::ValueMissing, 0}, 540, {}},
        {"key missing", {Status::KeyMissing, 0}, 540, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fp.installDate.result = c.read;
        fp.clock.utcOffsetMinutes = c.utcOffset;
        form->DetermineStartTimes();
        // An unknown install time is checked as the raw value 0, since decoding it would yield a
        // date like any other.
        if (c.local.year == 1899) {
            EXPECT_EQ(form->WindowsInstallTime, 0.0);
        } else {
            EXPECT_EQ(decodeDateTime(form->WindowsInstallTime), c.local);
        }
    }
    EXPECT_TRUE(fp.dialogs.messages.empty());
}

TEST_F(DetermineStartTimesTest, A32BitProcessOn64BitWindowsReadsThe64BitRegistryView) {
    struct Case {
        std::optional<bool> wow64;
        int major, minor;
        std::uint32_t mask;
    } const cases[] = {
        {true, 6, 1, 0x20119},
        {false, 6, 1, 0x20019},
        {std::nullopt, 5, 2, 0x20119},  // the system cannot tell: decided by the version
        {std::nullopt, 5, 1, 0x20019},
    };
    for (const Case& c : cases) {
        fp.os.wow64 = c.wow64;
        fp.os.major = c.major;
        fp.os.minor = c.minor;
        // The fake collects a mask per read, so the list is emptied to compare this round alone.
        fp.installDate.masks.clear();
        EXPECT_EQ(form->IsWow64(), c.mask == 0x20119);
        form->DetermineStartTimes();
        EXPECT_EQ(fp.installDate.masks, std::vector<std::uint32_t>{c.mask});
    }
}

TEST_F(DetermineStartTimesTest, SearchesFromTheBootOrTheKeptWorkStartWithTheMachinesOffset) {
    form->SleepEndTime = at(7, 0, 0);  // before the boot: the search starts at the boot
    form->DetermineStartTimes();
    // The query text has no room for the 999 ms: it asks from 08:30:15.0, and the offset is
    // written as plain minutes, -300.
    form->SleepEndTime = at(8, 30, 15, 999);
    fp.clock.utcOffsetMinutes = -300;
    form->DetermineStartTimes();
    EXPECT_EQ(fp.resumeEvents.queries,
              (std::vector<std::string>{
                  "select * from Win32_NTLogEvent Where Logfile='System' And TimeGenerated > "
                  "'20210422080503.0+540'",
                  "select * from Win32_NTLogEvent Where Logfile='System' And TimeGenerated > "
                  "'20210422083015.0-300'"}));
    EXPECT_EQ(fp.logonSessions.queries,
              (std::vector<std::string>{"select * from Win32_LogonSession",
                                        "select * from Win32_LogonSession"}));
}

// The first four records each fail one condition: a wrong code, a source in lower case, a missing
// time and a missing code. The fifth matches and gives 08:50. The sixth would match too but is not
// reached, so the order of the enumeration decides, not a comparison of times.
TEST_F(DetermineStartTimesTest, TheFirstMatchingResumeRecordWins) {
    fp.resumeEvents.records = {
        resume("20210422083000.000000+540", 2),
        resume("20210422083100.000000+540", 1, "microsoft-windows-power-troubleshooter"),
        ResumeRecord{1, std::string("Microsoft-Windows-Power-Troubleshooter"), std::nullopt},
        ResumeRecord{std::nullopt, std::string("Microsoft-Windows-Power-Troubleshooter"),
                     std::string("20210422083200.000000+540")},
        resume("20210422085000.000000+540"),
        resume("20210422084000.000000+540"),
    };
    form->DetermineStartTimes();
    EXPECT_EQ(form->SleepEndTime, at(8, 50, 0));
    EXPECT_EQ(fp.resumeEvents.visited, 5);  // the enumeration stops at the match
    EXPECT_EQ(form->LastLogOnTime, 0.0);
}

// Code 7 is passed over, and the kept 01:00 lies before the boot, so the work start is raised to
// 08:05:03.
TEST_F(DetermineStartTimesTest, WithoutAMatchTheWorkStartIsTheBoot) {
    fp.resumeEvents.records = {resume("20210422083000.000000+540", 7)};
    form->SleepEndTime = at(1, 0, 0);
    form->DetermineStartTimes();
    EXPECT_EQ(form->SleepEndTime, at(8, 5, 3));
}

// The empty start time is skipped and 08:45 ends the search before 08:55 is seen. The resume first
// sets the work start to 08:30; the later log-on then raises it.
TEST_F(DetermineStartTimesTest, TheFirstSessionWithAStartTimeIsTheLastLogOn) {
    fp.resumeEvents.records = {resume("20210422083000.000000+540")};
    fp.logonSessions.startTimes = {"", "20210422084500.000000+540", "20210422085500.000000+540"};
    form->DetermineStartTimes();
    EXPECT_EQ(form->LastLogOnTime, at(8, 45, 0));
    EXPECT_EQ(form->SleepEndTime, at(8, 45, 0));  // the log-on came after the resume
}

TEST_F(DetermineStartTimesTest, StartUpModeTakesTheProgramsStartWithoutAnyQuery) {
    form->IsStartUpStart = true;
    form->GettingSystemStartTimeOnStartup = true;
    form->AppStartTime = at(8, 6, 0);
    // Even a kept work start later than the program's start is overwritten in this mode.
    form->SleepEndTime = at(8, 50, 0);
    form->DetermineStartTimes();
    EXPECT_EQ(form->SleepEndTime, at(8, 6, 0));
    EXPECT_EQ(form->LastLogOnTime, at(8, 6, 0));
    EXPECT_TRUE(fp.resumeEvents.queries.empty());
    EXPECT_TRUE(fp.logonSessions.queries.empty());
}

TEST_F(DetermineStartTimesTest, BeforeVistaKeepsTheWorkStartAndAsksNothing) {
    form->IsVista = false;
    // This old log-on must be cleared before the work start is settled; otherwise it would raise
    // 08:50 to 08:55.
    form->LastLogOnTime = at(8, 55, 0);
    form->SleepEndTime = at(8, 50, 0);
    form->DetermineStartTimes();
    EXPECT_EQ(form->SleepEndTime, at(8, 50, 0));
    EXPECT_EQ(form->LastLogOnTime, 0.0);
    // The raise to the boot time also applies when no query is made.
    form->SleepEndTime = at(1, 0, 0);
    form->DetermineStartTimes();
    EXPECT_EQ(form->SleepEndTime, at(8, 5, 3));
    EXPECT_TRUE(fp.resumeEvents.queries.empty());
    EXPECT_TRUE(fp.logonSessions.queries.empty());
}

// The gap is counted in whole minutes in either direction: 119,999 ms is 1 minute and keeps the
// total, 120,000 ms is 2 and clears it. A kept boot time of 0 skips the comparison, so the total
// stays.
TEST_F(DetermineStartTimesTest, TheKeptSleepTotalSurvivesOnlyForTheSameBoot) {
    const DateTime boot = at(8, 5, 3);
    struct Case {
        const char* name;
        DateTime keptBoot;
        std::int64_t total;
    } const cases[] = {
        {"1 min 59.999 s earlier", addMilliseconds(boot, -119'999), 500},
        {"1 min 59.999 s later", addMilliseconds(boot, 119'999), 500},
        {"2 min earlier", addMilliseconds(boot, -120'000), 0},
        {"2 min later", addMilliseconds(boot, 120'000), 0},
        {"nothing kept", 0, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->IniSystemStartTime = c.keptBoot;
        form->TotalSleepingSeconds = 500;
        form->DetermineStartTimes();
        EXPECT_EQ(form->TotalSleepingSeconds, c.total);
    }
}

TEST_F(DetermineStartTimesTest, MakesTheWindowOperable) {
    form->DetermineStartTimes();
    for (Control* c : {static_cast<Control*>(form->GroupBoxPower.get()),
                       static_cast<Control*>(form->BtnStartUp.get()),
                       static_cast<Control*>(form->BtnMinimize.get()),
                       static_cast<Control*>(form->BtnClose.get()),
                       static_cast<Control*>(form->BtnExpand.get())}) {
        EXPECT_TRUE(c->enabled()) << c->name();
    }
    EXPECT_EQ(form->TrayIcon1.popupMenu(), &form->PopupMenu1);
    EXPECT_EQ(form->TrayIcon1.hint(), "Mirokane?");
    // Hiding the taskbar button is part of the same step and must happen once.
    EXPECT_EQ(fp.taskbar.deleteTabCalls, 1);
    EXPECT_TRUE(fp.dialogs.messages.empty());
}

// A failing WMI source is shown once with the system's text and counts as having found
// nothing; the window still becomes operable.
TEST_F(DetermineStartTimesTest, AFailingWmiSourceIsReportedOnceAndTheWindowStillWorks) {
    // A source that reports an error contributes no time, even though its fake holds a good one.
    // If the event log fails, the work start falls back to the boot at 08:05:03 and is then raised
    // to the log-on at 08:20. If the sessions fail, the resume at 08:30 stands and the log-on
    // stays 0. A time that does not convert has the same effect, and its message quotes the text.
    struct Case {
        const char* name;
        std::optional<SourceError> resumeError;
        std::optional<SourceError> logonError;
        const char* resumeTime;
        const char* logonTime;
        std::string message;
        DateTime sleepEnd;
        DateTime lastLogOn;
    } const cases[] = {
        {"event log query fails", SourceError{"無効なクラスです"}, std::nullopt,
         "20210422083000.000000+540", "20210422082000.000000+540", "無効なクラスです", at(8, 20, 0),
         at(8, 20, 0)},
        {"session query fails", std::nullopt, SourceError{"アクセスが拒否されました。"},
         "20210422083000.000000+540", "20210422084000.000000+540", "アクセスが拒否されました。",
         at(8, 30, 0), 0},
        {"both fail", SourceError{"RPC サーバーを利用できません。"},
         SourceError{"RPC サーバーを利用できません。"}, "20210422083000.000000+540",
         "20210422084000.000000+540", "RPC サーバーを利用できません。", at(8, 5, 3), 0},
        {"resume time does not convert", std::nullopt, std::nullopt, "2021-04-22 08:30",
         "20210422082000.000000+540", "WMIの日時を変換できません: \"2021-04-22 08:30\"",
         at(8, 20, 0), at(8, 20, 0)},
        {"log-on time does not convert", std::nullopt, std::nullopt, "20210422083000.000000+540",
         "bad", "WMIの日時を変換できません: \"bad\"", at(8, 30, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages and taskbar calls add up in the fakes, so a fresh platform per case lets the
        // checks demand exactly one of each.
        FakePlatform p;
        auto f = p.createForm();
        p.resumeEvents.records = {resume(c.resumeTime)};
        p.resumeEvents.error = c.resumeError;
        p.logonSessions.startTimes = {c.logonTime};
        p.logonSessions.error = c.logonError;
        f->TempSystemStartTime = 1.0;
        f->DetermineStartTimes();
        // One message is expected even when both sources fail, because the log-on failure is shown
        // only if the event log had none.
        EXPECT_EQ(p.dialogs.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(f->SleepEndTime, c.sleepEnd);
        EXPECT_EQ(f->LastLogOnTime, c.lastLogOn);
        EXPECT_EQ(f->TempSystemStartTime, 0.0);
        EXPECT_TRUE(f->BtnClose->enabled());
        EXPECT_TRUE(f->GroupBoxPower->enabled());
        EXPECT_EQ(f->TrayIcon1.popupMenu(), &f->PopupMenu1);
        EXPECT_EQ(f->TrayIcon1.hint(), "Mirokane?");
        EXPECT_EQ(p.taskbar.deleteTabCalls, 1);
    }
}

}  // namespace
}  // namespace mk
