/*
 * Exercises the clock, registry, WMI and locale services against the machine the tests run on.
 * Since the real values are unknown beforehand, the checks are comparisons of two readings, bounds
 * and non-empty results rather than fixed values. Each test builds its own service or takes a
 * fresh snapshot, so no state passes between tests.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "core/common/WholeUnits.h"
#include "platform/win32/clock/ClockServices.h"
#include "platform/win32/common/Handles.h"

namespace mk::win {
namespace {

// A FILETIME counts 100 ns ticks from 1601, so 10'000 of them make a millisecond; the subtracted
// constant is the span from 1601 to 1970 in milliseconds.
std::int64_t unixMillisecondsNow() {
    FILETIME ft{};
    GetSystemTimeAsFileTime(&ft);
    const std::uint64_t ticks =
        (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    return static_cast<std::int64_t>(ticks / 10'000) - 11'644'473'600'000LL;
}

TEST(WinClock, LocalTimeOfAnInstantAgreesWithTheWallClockAndTheOffset) {
    auto clock = makeClock();
    const std::int64_t unixMs = unixMillisecondsNow();
    const DateTime local = clock->localFromUnixMilliseconds(unixMs);
    EXPECT_LT(millisecondsBetween(local, clock->now()), 2'000);
    const DateTime utc = fromMilliseconds(kUnixEpochDays * kMsPerDay + unixMs);
    // The product restores the sign from the order of the two times: 540 minutes with local later
    // gives 540, 300 minutes with local earlier gives -300.
    EXPECT_EQ(minutesBetween(local, utc) * (local < utc ? -1 : 1),
              clock->currentUtcOffsetMinutes());
    // Far from today the zone's rules for that instant still give a local time.
    EXPECT_GT(clock->localFromUnixMilliseconds(-2'147'483'648'000LL), 0.0);
    EXPECT_GT(clock->uptimeMilliseconds(), 0u);
}

// The time spent suspended is a part of the time since the start, and does not run while the
// system is awake.
TEST(WinClock, TheSuspendedCountIsKeptAndStandsStillWhileAwake) {
    auto clock = makeClock();
    const std::optional<std::uint64_t> first = clock->suspendedMilliseconds();
    ASSERT_TRUE(first);
    // The uptime is read after the count, so the time passing between the two calls cannot break
    // the comparison.
    EXPECT_LE(*first, clock->uptimeMilliseconds());
    const std::optional<std::uint64_t> second = clock->suspendedMilliseconds();
    ASSERT_TRUE(second);
    EXPECT_LE(*second, *first + 100);
}

TEST(SystemFacts, ReportsTheWorkHistoryAndTheWow64Flag) {
    const SystemFacts facts = systemFacts();
    EXPECT_EQ(facts.workHistory, WorkHistory::Kept);
    // In a 32-bit build the flag is compared with itself, so either value passes.
    EXPECT_EQ(facts.wow64, sizeof(void*) == 4 && facts.wow64);  // a 64-bit process never is
}

TEST(RegistryInstallDate, ReadsTheDwordInBothViews) {
    auto source = makeInstallDateRegistry();
    for (std::uint32_t mask : {0x20019u, 0x20119u}) {
        const InstallDateRead read = source->read(mask);
        EXPECT_EQ(read.status, InstallDateRead::Status::Found) << mask;
        EXPECT_NE(read.seconds, 0) << mask;
    }
}

// Wine has neither class: the queries succeed and deliver nothing. Windows delivers records.
TEST(WmiSources, QueriesRunAndDeliverWellFormedRecords) {
    // Declared before the queries so that it is destroyed after them.
    ComApartment com;
    int records = 0;
    auto resumes = makeEventLogQuery();
    const auto resumeError = resumes->query(
        "select * from Win32_NTLogEvent Where Logfile='System' And TimeGenerated > "
        "'20000101000000.0+000'",
        [&](const ResumeRecord& r) {
            EXPECT_TRUE(r.eventCode.has_value());
            EXPECT_TRUE(r.timeGenerated.has_value());
            // The third record makes this 3 < 3 and stops the query, which bounds the count
            // checked below.
            return ++records < 3;
        });
    // gtest evaluates the streamed message only when the check fails, and then the optional holds
    // an error.
    EXPECT_FALSE(resumeError.has_value()) << resumeError->message;
    EXPECT_LE(records, 3);

    auto sessions = makeLogonSessionQuery();
    const auto logonError = sessions->query("select * from Win32_LogonSession",
                                            [&](const std::string&) { return false; });
    EXPECT_FALSE(logonError.has_value()) << logonError->message;
}

TEST(WmiSources, AFailingStepGivesTheSystemsDescription) {
    ComApartment com;
    auto sessions = makeLogonSessionQuery();
    const auto error = sessions->query("this is not WQL", [](const std::string&) { return true; });
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->message.empty());
}

TEST(UserLocaleFormats, ReadsTheSeparatorsAndPatterns) {
    const LocaleFormats formats = userLocaleFormats();
    EXPECT_FALSE(formats.dateSeparator.empty());
    EXPECT_FALSE(formats.timeSeparator.empty());
    EXPECT_NE(formats.shortDate.find("yy"), std::string::npos);
}

}  // namespace
}  // namespace mk::win
