/*
 * Checks how registry, event-log and log-on readings become local times, using in-memory fakes in
 * place of the system. Each fake returns what the test put in and records what it was asked, so
 * both the answer and the request can be checked. The sources hold references to their fake and
 * zone, which are therefore declared first. A fixed offset from UTC keeps the expected times
 * independent of the machine's own zone.
 */
#include "platform/win32/clock/WorkStartSources.h"

#include <gtest/gtest.h>

#include <vector>

namespace mk::win {
namespace {

// Times on 22 April 2021, the day the event-log and session tests play on, so that a case names
// only the time of day.
DateTime at(int h, int m, int s, int ms = 0) {
    return encodeDateTime({2021, 4, 22, h, m, s, ms});
}

// A zone with a fixed offset from UTC.
class FixedZone : public ILocalZone {
public:
    // Moves the instant from the 1970 epoch to the zero day of DateTime, then adds the offset:
    // with 540 minutes, 0 becomes 1970-01-01 09:00.
    DateTime localFromUnixMilliseconds(std::int64_t unixMs) override {
        return fromMilliseconds(kUnixEpochDays * kMsPerDay + unixMs + offsetMinutes * 60'000LL);
    }
    int currentUtcOffsetMinutes() override { return offsetMinutes; }
    int offsetMinutes = 540;
};

class FakeEventLog : public IEventLogQuery {
public:
    // Counts a record before handing it over, so visited includes the one that ends the
    // enumeration. The error is returned even after records were delivered.
    std::optional<SourceError> query(
        const std::string& wql, const std::function<bool(const ResumeRecord&)>& visit) override {
        queries.push_back(wql);
        for (const ResumeRecord& r : records) {
            ++visited;
            if (!visit(r)) {
                break;
            }
        }
        return error;
    }
    std::vector<ResumeRecord> records;
    std::optional<SourceError> error;
    std::vector<std::string> queries;
    int visited = 0;
};

class FakeSessions : public ILogonSessionQuery {
public:
    std::optional<SourceError> query(
        const std::string& wql, const std::function<bool(const std::string&)>& visit) override {
        queries.push_back(wql);
        for (const std::string& s : startTimes) {
            if (!visit(s)) {
                break;
            }
        }
        return error;
    }
    std::vector<std::string> startTimes;
    std::optional<SourceError> error;
    std::vector<std::string> queries;
};

class FakeRegistry : public IInstallDateRegistry {
public:
    InstallDateRead read(std::uint32_t accessMask) override {
        masks.push_back(accessMask);
        return result;
    }
    InstallDateRead result;
    std::vector<std::uint32_t> masks;
};

// With the defaults the record matches; passing another code or source spoils just that one field.
ResumeRecord resume(const char* time, std::int64_t code = 1,
                    const char* source = "Microsoft-Windows-Power-Troubleshooter") {
    return ResumeRecord{code, std::string(source), std::string(time)};
}

// 1,618,000,000 is 2021-04-09 20:26:40 UTC: already the 10th in Japan, still the 9th in New York.
// INT32_MIN must land in 1901, since the seconds are signed. The unreadable case carries a
// plausible number to show that the status decides, not the value.
TEST(RegistryInstallDate, SecondsSince1970UtcShownInLocalTime) {
    using Status = InstallDateRead::Status;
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
        FakeRegistry registry;
        registry.result = c.read;
        FixedZone zone;
        zone.offsetMinutes = c.utcOffset;
        const InstallDate date = RegistryInstallDate(registry, zone, false).installDate();
        if (c.local.year == 1899) {
            EXPECT_EQ(date.time, 0.0);
        } else {
            EXPECT_EQ(decodeDateTime(date.time), c.local);
        }
    }
}

// 0x20019 is KEY_READ, and 0x20119 adds KEY_WOW64_64KEY (0x100). A definite answer decides alone,
// so false gives the plain mask even from version 5.2 on; the version counts only when the answer
// is missing.
TEST(RegistryInstallDate, A32BitProcessOn64BitWindowsReadsThe64BitView) {
    struct Case {
        std::optional<bool> wow64;
        bool atLeast52;
        std::uint32_t mask;
    } const cases[] = {
        {true, true, 0x20119},
        {false, true, 0x20019},
        {std::nullopt, true, 0x20119},  // the system cannot tell: decided by the version
        {std::nullopt, false, 0x20019},
    };
    for (const Case& c : cases) {
        FakeRegistry registry;
        FixedZone zone;
        RegistryInstallDate(registry, zone, IsWow64(c.wow64, c.atLeast52)).installDate();
        EXPECT_EQ(registry.masks, std::vector<std::uint32_t>{c.mask});
    }
    EXPECT_EQ(workHistoryFor(true), WorkHistory::Kept);
    EXPECT_EQ(workHistoryFor(false), WorkHistory::Missing);
}

// The time is written as date and time digits, a fixed ".0" and the signed offset in minutes. The
// 999 milliseconds are dropped, not rounded up to 08:30:16. The second query shows -300 because
// the offset is asked anew on each call.
TEST(EventLogResumes, AsksForRecordsAfterTheTimeWithTheMachinesOffset) {
    FakeEventLog log;
    FixedZone zone;
    EventLogResumes resumes(log, zone);
    resumes.lastResumeAfter(at(8, 5, 3));
    zone.offsetMinutes = -300;
    resumes.lastResumeAfter(at(8, 30, 15, 999));
    EXPECT_EQ(log.queries,
              (std::vector<std::string>{
                  "select * from Win32_NTLogEvent Where Logfile='System' And TimeGenerated > "
                  "'20210422080503.0+540'",
                  "select * from Win32_NTLogEvent Where Logfile='System' And TimeGenerated > "
                  "'20210422083015.0-300'"}));
}

// Four near misses come first: a wrong code, a source in other letter case, no time, no code. The
// fifth record matches, so the answer is 08:50 and the sixth is not visited.
TEST(EventLogResumes, TheFirstMatchingRecordWins) {
    FakeEventLog log;
    log.records = {
        resume("20210422083000.000000+540", 2),
        resume("20210422083100.000000+540", 1, "microsoft-windows-power-troubleshooter"),
        ResumeRecord{1, std::string("Microsoft-Windows-Power-Troubleshooter"), std::nullopt},
        ResumeRecord{std::nullopt, std::string("Microsoft-Windows-Power-Troubleshooter"),
                     std::string("20210422083200.000000+540")},
        resume("20210422085000.000000+540"),
        resume("20210422084000.000000+540"),
    };
    FixedZone zone;
    const SourceAnswer answer = EventLogResumes(log, zone).lastResumeAfter(at(8, 5, 3));
    EXPECT_EQ(answer.time, at(8, 50, 0));
    EXPECT_EQ(answer.error, std::nullopt);
    EXPECT_EQ(log.visited, 5);  // the enumeration stops at the match

    FakeEventLog none;
    // The right source with code 7 is no match, and an enumeration that ends without a match
    // answers 0.
    none.records = {resume("20210422083000.000000+540", 7)};
    EXPECT_EQ(EventLogResumes(none, zone).lastResumeAfter(at(8, 5, 3)).time, 0.0);
}

// The session without a start time is skipped, and 08:45 wins though 08:55 is later: the order of
// delivery decides, not the time.
TEST(LogonSessionStarts, TheFirstSessionWithAStartTimeIsTheLastLogOn) {
    FakeSessions sessions;
    sessions.startTimes = {"", "20210422084500.000000+540", "20210422085500.000000+540"};
    FixedZone zone;
    const SourceAnswer answer = LogonSessionStarts(sessions, zone).logOnTime();
    EXPECT_EQ(answer.time, at(8, 45, 0));
    EXPECT_EQ(sessions.queries, std::vector<std::string>{"select * from Win32_LogonSession"});
}

// A failing query is reported with the system's text and counts as having found nothing.
TEST(WorkStartSources, AFailureIsReportedAndFindsNothing) {
    struct Case {
        const char* name;
        std::optional<SourceError> error;
        const char* time;
        std::string message;
    } const cases[] = {
        {"query fails", SourceError{"無効なクラスです"}, "20210422083000.000000+540",
         "無効なクラスです"},
        {"time does not convert", std::nullopt, "2021-04-22 08:30",
         "WMIの日時を変換できません: \"2021-04-22 08:30\""},
    };
    // In the first case a convertible record arrives before the error, so the error must discard a
    // time already found. In the second the query succeeds, but its text does not convert and is
    // quoted unchanged in the message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixedZone zone;
        FakeEventLog log;
        log.records = {resume(c.time)};
        log.error = c.error;
        const SourceAnswer resumed = EventLogResumes(log, zone).lastResumeAfter(at(8, 5, 3));
        EXPECT_EQ(resumed.time, 0.0);
        EXPECT_EQ(resumed.error, c.message);

        FakeSessions sessions;
        sessions.startTimes = {c.time};
        sessions.error = c.error;
        const SourceAnswer loggedOn = LogonSessionStarts(sessions, zone).logOnTime();
        EXPECT_EQ(loggedOn.time, 0.0);
        EXPECT_EQ(loggedOn.error, c.message);
    }
}

}  // namespace
}  // namespace mk::win
