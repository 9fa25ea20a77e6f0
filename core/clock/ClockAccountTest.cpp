/*
 * Runs a ClockAccount against fake sources and checks the boot time, work start, log-on time and
 * sleep total it arrives at. Table rows each build a fresh Account, so nothing carries over
 * between them. Values kept from an earlier run go in first through restore, then come the events
 * before the determination (provisional boot, program start, suspends and resumes), then
 * determine, and last settle where it is tested. The fakes answer what a test puts into them and
 * record how they were asked, so a test can also check that a source was left alone.
 */
#include "core/clock/ClockAccount.h"

#include <gtest/gtest.h>

#include "core/testing/FakeClockSources.h"

namespace mk {
namespace {

using testing::FakeClock;
using testing::FakeInstallDateSource;
using testing::FakeLogonSessionSource;
using testing::FakeResumeEventSource;

// Puts every time on the same day, so the rows of a table differ only in their time of day.
DateTime at(int h, int m, int s, int ms = 0) {
    return encodeDateTime({2021, 4, 22, h, m, s, ms});
}

// The fake clock reads 09:05:03 with one hour of uptime: the boot was at 08:05:03.
const DateTime kBoot = at(8, 5, 3);

// An account with its sources.
struct Account {
    FakeClock clock;
    FakeInstallDateSource installDate;
    FakeResumeEventSource resumes;
    FakeLogonSessionSource logons;
    ClockAccount account;

    // Bundles the fakes for this one call and returns the failure text, or nothing when no source
    // failed. Answers must be set on the fakes before it is called. The defaults stand for a
    // normal launch on a system that keeps its records.
    std::optional<std::string> determine(StartMode mode = StartMode::Normal,
                                         WorkHistory history = WorkHistory::Kept) {
        StartTimeSources sources{clock, installDate, resumes, logons, history};
        return account.determine(sources, mode);
    }
    const ClockValues& v() const { return account.values(); }
};

// The boot is now less the uptime cut to whole seconds: 12,345 ms goes back 12,000 ms, and 999 ms
// goes back nothing, so the boot equals now. The last row lies 5,382 ms past 2^32; an uptime
// squeezed into 32 bits would go back only 5 seconds.
TEST(ClockDetermination, BootTimeDropsTheCountersMillisecondsAndNeverWraps) {
    struct Case {
        const char* name;
        std::uint64_t uptimeMs;
        // How far before now the boot is expected, in milliseconds.
        std::int64_t bootBackMs;
    } const cases[] = {
        {"12,345 ms", 12'345, 12'000},
        {"999 ms", 999, 0},
        {"beyond 2^32 ms", 4'294'972'678, 4'294'972'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Account a;
        a.clock.uptimeMs = c.uptimeMs;
        const DateTime now = a.clock.current;
        // The first tick's estimate keeps the milliseconds.
        a.account.startProvisional(now, c.uptimeMs);
        EXPECT_EQ(a.v().TempSystemStartTime,
                  addMilliseconds(now, -static_cast<std::int64_t>(c.uptimeMs)));
        EXPECT_EQ(a.determine(), std::nullopt);
        EXPECT_EQ(a.v().SystemStartTime, addMilliseconds(now, -c.bootBackMs));
        // Once the real boot time is known the provisional one is cleared; 0 means there is none.
        EXPECT_EQ(a.v().TempSystemStartTime, 0.0);
    }
}

// The time and its origin are taken over together, also when the date is unknown and the time is
// 0.
TEST(ClockDetermination, TakesTheInstallDateWithWhereItCameFrom) {
    const struct {
        const char* name;
        InstallDate install;
    } cases[] = {
        {"found", {encodeDateTime({2021, 4, 10, 5, 26, 40, 0}), "registry"}},
        {"unknown", {0, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Account a;
        a.installDate.result = c.install;
        a.determine();
        EXPECT_EQ(a.v().WindowsInstallTime, c.install.time);
        EXPECT_EQ(a.v().installSource, c.install.source);
        // One determination reads the source once.
        EXPECT_EQ(a.installDate.reads, 1);
    }
}

// A kept work start counts only if it is not before the boot; otherwise the boot takes its place.
// The later of that, the resume and the log-on wins, but never a time after now. With a resume at
// 08:30 and a log-on at 08:45 work starts at 08:45; records of 09:50 and 09:40 are both cut to the
// clock's 09:05:03.
TEST(ClockDetermination, WorkStartsAtTheLaterOfTheLastResumeAndTheLogOn) {
    struct Case {
        const char* name;
        DateTime keptWorkStart;
        DateTime resume;  // 0: none found
        DateTime logOn;   // 0: none found
        // The instant the resume source is asked to search from: the boot, or the kept work start
        // where that is later.
        DateTime searchedAfter;
        DateTime workStart;
        // The log-on is stored even when it does not decide the work start: one at 07:00, before
        // the boot, stays 07:00 while work starts at the boot.
        DateTime lastLogOn;
    } const cases[] = {
        {"nothing found: the boot", 0, 0, 0, kBoot, kBoot, 0},
        {"kept from an earlier boot", at(7, 0, 0), 0, 0, kBoot, kBoot, 0},
        {"kept from this boot", at(8, 30, 15), 0, 0, at(8, 30, 15), at(8, 30, 15), 0},
        {"resume after the kept one", at(8, 30, 15), at(8, 50, 0), 0, at(8, 30, 15), at(8, 50, 0),
         0},
        {"log-on after the resume", 0, at(8, 30, 0), at(8, 45, 0), kBoot, at(8, 45, 0),
         at(8, 45, 0)},
        {"log-on before the resume", 0, at(8, 50, 0), at(8, 10, 0), kBoot, at(8, 50, 0),
         at(8, 10, 0)},
        {"log-on of an earlier boot", 0, 0, at(7, 0, 0), kBoot, kBoot, at(7, 0, 0)},
        // Records in the local time of their instant, read after the clocks went back an hour.
        {"records later than now", 0, at(9, 50, 0), at(9, 40, 0), kBoot, at(9, 5, 3), at(9, 5, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Account a;
        a.account.restore({.sleepEndTime = c.keptWorkStart});
        a.resumes.answer.time = c.resume;
        a.logons.answer.time = c.logOn;
        EXPECT_EQ(a.determine(), std::nullopt);
        // Comparing the whole list checks two things at once: the source was asked a single time,
        // and with this instant.
        EXPECT_EQ(a.resumes.asked, std::vector<DateTime>{c.searchedAfter});
        EXPECT_EQ(a.logons.asked, 1);
        EXPECT_EQ(a.v().SleepEndTime, c.workStart);
        EXPECT_EQ(a.v().LastLogOnTime, c.lastLogOn);
    }
}

// A failing source counts as having found nothing; the first failure is told and the rest of
// the determination is made all the same.
TEST(ClockDetermination, ReportsTheFirstFailureAndStillFinishes) {
    struct Case {
        const char* name;
        SourceAnswer resume;
        SourceAnswer logOn;
        // The source's own text, handed on unchanged. When both sources fail, the resume source's
        // text is expected, as it is the first failure.
        std::optional<std::string> failure;
        // The other source still counts: with the resume source failing, the log-on at 08:20 sets
        // the work start. With both failing only the boot is left.
        DateTime workStart;
        DateTime lastLogOn;
    } const cases[] = {
        {"resume source fails",
         {0, "無効なクラスです"},
         {at(8, 20, 0), {}},
         "無効なクラスです",
         at(8, 20, 0),
         at(8, 20, 0)},
        {"log-on source fails",
         {at(8, 30, 0), {}},
         {0, "アクセスが拒否されました。"},
         "アクセスが拒否されました。",
         at(8, 30, 0),
         0},
        {"both fail",
         {0, "RPC サーバーを利用できません。"},
         {0, "ログオンを読めません"},
         "RPC サーバーを利用できません。",
         kBoot,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Account a;
        a.resumes.answer = c.resume;
        a.logons.answer = c.logOn;
        // Sets a provisional boot, so that the check for 0 below shows it is cleared even when a
        // source fails.
        a.account.startProvisional(a.clock.current, a.clock.uptimeMs);
        EXPECT_EQ(a.determine(), c.failure);
        EXPECT_EQ(a.v().SystemStartTime, kBoot);
        EXPECT_EQ(a.v().TempSystemStartTime, 0.0);
        // No install date is set in this test, so this is the fake's own default, which arrives in
        // spite of the failures.
        EXPECT_GT(a.v().WindowsInstallTime, 0.0);
        EXPECT_EQ(a.v().SleepEndTime, c.workStart);
        EXPECT_EQ(a.v().LastLogOnTime, c.lastLogOn);
    }
}

// The boot time is worked out anew from the clock and the uptime, so two runs within one boot may
// differ a little. Less than two minutes apart, either way, counts as the same boot: 119,999 ms
// keeps the 500 seconds and 120,000 ms drops them. With no kept boot to compare, the total stays.
TEST(ClockDetermination, TheKeptSleepTotalSurvivesOnlyForTheSameBoot) {
    struct Case {
        const char* name;
        DateTime keptBoot;
        std::int64_t total;
    } const cases[] = {
        {"1 min 59.999 s earlier", addMilliseconds(kBoot, -119'999), 500},
        {"1 min 59.999 s later", addMilliseconds(kBoot, 119'999), 500},
        {"2 min earlier", addMilliseconds(kBoot, -120'000), 0},
        {"2 min later", addMilliseconds(kBoot, 120'000), 0},
        {"nothing kept", 0, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Account a;
        a.account.restore({.systemStartTime = c.keptBoot, .totalSleepingSeconds = 500});
        a.determine();
        EXPECT_EQ(a.v().TotalSleepingSeconds, c.total);
        // What is kept for the next run belongs to this boot.
        EXPECT_EQ(a.account.kept().systemStartTime, kBoot);
        EXPECT_EQ(a.account.kept().totalSleepingSeconds, c.total);
    }
}

// With the records missing, the work start rests on the kept value and the boot alone: 08:50 is
// kept, while 07:00 lies before the boot and gives way to it.
TEST(ClockDetermination, WithoutTheSystemsRecordsNoSourceIsAsked) {
    const struct {
        const char* name;
        DateTime keptWorkStart;
        DateTime workStart;
    } cases[] = {
        {"kept from this boot", at(8, 50, 0), at(8, 50, 0)},
        {"kept from an earlier boot", at(7, 0, 0), kBoot},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Account a;
        a.account.restore({.sleepEndTime = c.keptWorkStart});
        // Both answers are later than the expected work starts, so using either of them would show
        // in the result.
        a.resumes.answer.time = at(8, 55, 0);
        a.logons.answer.time = at(8, 56, 0);
        EXPECT_EQ(a.determine(StartMode::Normal, WorkHistory::Missing), std::nullopt);
        EXPECT_TRUE(a.resumes.asked.empty());
        EXPECT_EQ(a.logons.asked, 0);
        EXPECT_EQ(a.v().SleepEndTime, c.workStart);
        // Nobody was asked for a log-on, so its time stays at 0, meaning none found.
        EXPECT_EQ(a.v().LastLogOnTime, 0.0);
        EXPECT_EQ(a.v().SystemStartTime, kBoot);
    }
}

// A start-up launch determines one minute after its start; the PC may have slept meanwhile.
TEST(ClockDetermination, AStartUpLaunchTakesItsOwnStartUnlessItResumedSince) {
    // One minute after the boot and one minute before the determination at 08:07.
    const DateTime appStart = at(8, 6, 0);
    struct Case {
        const char* name;
        // A kept work start has no say in a start-up launch, whether it lies before the program's
        // start or after it.
        DateTime keptWorkStart;
        // A suspend at the very instant of the start still counts as a sleep during the wait, as
        // the last row shows.
        DateTime suspend;  // 0: no sleep while waiting
        DateTime resume;
        DateTime workStart;
    } const cases[] = {
        {"no sleep", at(7, 50, 0), 0, 0, appStart},
        {"a kept work start later than the start", at(8, 50, 0), 0, 0, appStart},
        {"slept and resumed while waiting", 0, at(8, 6, 10), at(8, 6, 40), at(8, 6, 40)},
        {"suspended at the start", 0, appStart, at(8, 6, 40), at(8, 6, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Account a;
        a.clock.current = at(8, 7, 0);
        a.clock.uptimeMs = 120'000;  // booted at 08:05:00
        a.account.restore({.sleepEndTime = c.keptWorkStart});
        a.account.markAppStart(appStart);
        if (c.suspend > 0) {
            a.account.suspend(c.suspend);
            a.account.resume(c.resume);
        }
        // Both answers lie after every expected work start, so a source that was asked by mistake
        // would change the outcome.
        a.resumes.answer.time = at(8, 6, 50);
        a.logons.answer.time = at(8, 6, 55);
        EXPECT_EQ(a.determine(StartMode::StartUp), std::nullopt);
        EXPECT_EQ(a.v().SleepEndTime, c.workStart);
        // The program's start stands in for the log-on, also when a later resume sets the work
        // start.
        EXPECT_EQ(a.v().LastLogOnTime, appStart);
        EXPECT_EQ(a.v().SystemStartTime, at(8, 5, 0));
        EXPECT_TRUE(a.resumes.asked.empty());
        EXPECT_EQ(a.logons.asked, 0);
    }
}

// A start-up launch waits a minute before it determines; a sleep during that minute happened
// in this boot, whichever boot the kept total belongs to.
TEST(ClockDetermination, ASleepDuringTheStartUpWaitStaysWhateverBootWasKept) {
    struct Case {
        const char* name;
        DateTime keptBoot;
        std::int64_t total;
    } const cases[] = {
        {"same boot", at(8, 5, 0), 500 + 4090},
        {"new boot", at(6, 0, 0), 4090},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Account a;
        a.clock.current = at(8, 6, 0);
        a.clock.uptimeMs = 60'000;  // booted at 08:05:00
        a.account.restore({.systemStartTime = c.keptBoot, .totalSleepingSeconds = 500});
        a.account.markAppStart(a.clock.current);
        // The suspend comes ten seconds into the wait and the determination fifty seconds after
        // the resume, so the program is awake for one minute in all.
        a.clock.advanceMs(10'000);
        a.account.suspend(a.clock.current);
        a.clock.sleepMs(4'090'000);
        a.account.resume(a.clock.current);
        a.clock.advanceMs(50'000);
        a.determine(StartMode::StartUp);
        EXPECT_EQ(a.v().TotalSleepingSeconds, c.total);
        EXPECT_EQ(a.account.kept().totalSleepingSeconds, c.total);
    }
}

// The boot is 08:05:03 and settle runs at 09:05:03: one hour of running time.
TEST(ClockSettle, DropsASleepTotalBeyondTheRunAndRaisesAnEarlyWorkStart) {
    struct Case {
        const char* name;
        std::int64_t keptTotal;
        DateTime logOn;
        DateTime resumeAt;  // 0: none; a resume seen with the clock set back
        std::int64_t total;
        DateTime workStart;
    } const cases[] = {
        {"sleep total equal to the run", 3600, 0, 0, 3600, kBoot},
        {"sleep total beyond the run", 3601, 0, 0, 0, kBoot},
        {"work start before the boot", 0, 0, at(7, 0, 0), 0, kBoot},
        {"work start before the log-on", 0, at(8, 45, 0), at(8, 30, 0), 0, at(8, 45, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Account a;
        // The kept boot is the present one, so determine leaves the total alone and it is settle
        // that has to drop it.
        a.account.restore({.systemStartTime = kBoot, .totalSleepingSeconds = c.keptTotal});
        a.logons.answer.time = c.logOn;
        a.determine();
        if (c.resumeAt > 0) {
            // With no suspend before it, this resume adds no sleep and only moves the work start.
            // That is how it gets ahead of the boot or the log-on after determine has already put
            // it right.
            a.account.resume(c.resumeAt);
        }
        a.account.settle(a.clock.current);
        EXPECT_EQ(a.v().TotalSleepingSeconds, c.total);
        EXPECT_EQ(a.v().SleepEndTime, c.workStart);
    }
}

// The length of a sleep is cut to whole seconds, so 1,799.2 s adds 1,799 and 0.4 s adds nothing. A
// clock that went back adds 0 rather than a negative length. A total that ends up below zero
// becomes 0: -5 + 3 gives 0, while -5 + 1,799 gives 1,794.
TEST(SleepAccounting, AddsTheWholeSecondsSleptWhileTheProgramRan) {
    struct Case {
        const char* name;
        std::int64_t keptTotal;
        DateTime suspend;  // 0: no suspend seen
        DateTime resume;
        std::int64_t total;
    } const cases[] = {
        {"1799.2 s", 10, at(10, 0, 0, 900), at(10, 30, 0, 100), 10 + 1799},
        {"0.4 s", 10, at(10, 0, 0, 100), at(10, 0, 0, 500), 10},
        {"no suspend seen", 7, 0, at(10, 0, 0), 7},
        {"clock set back while asleep", 7, at(10, 0, 0), at(9, 0, 0), 7},
        {"negative kept total, long sleep", -5, at(10, 0, 0), at(10, 29, 59), 1794},
        {"negative kept total, short sleep", -5, at(10, 0, 0), at(10, 0, 3), 0},
        {"negative kept total, clock set back", -5, at(10, 0, 0), at(9, 0, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Account a;
        a.account.restore({.totalSleepingSeconds = c.keptTotal});
        if (c.suspend > 0) {
            a.account.suspend(c.suspend);
        }
        a.account.resume(c.resume);
        EXPECT_EQ(a.v().TotalSleepingSeconds, c.total);
        EXPECT_EQ(a.v().SleepStartTime, 0.0);  // counted once, then forgotten
        EXPECT_EQ(a.v().SleepEndTime, c.resume);
    }
}

// Where the system counts its suspended time, a sleep is what that count says, whatever the
// wall clock did meanwhile; where either end has no count, the wall clock measures it.
TEST(SleepAccounting, TheSuspendedCountMeasuresASleepWhereItIsKept) {
    struct Case {
        const char* name;
        // A count of 0 is a real reading; only an empty value means that there is no count.
        std::optional<std::uint64_t> countAtSuspend;
        std::optional<std::uint64_t> countAtResume;
        std::int64_t wallMovedMs;  // by a clock set or a zone change during the sleep
        // An hour's zone change leaves the counted sleep at 6 hours, but without counts it makes
        // 7. A count that went back adds 0 and does not fall back on the wall clock's 6 hours.
        std::int64_t total;
    } const cases[] = {
        {"zone an hour east", 1'000, 1'000 + 6 * 3'600'000, 3'600'000, 6 * 3600},
        {"clock set two days back", 0, 1'800'999, -2 * kMsPerDay, 1800},
        {"count at the suspend only", 5'000, std::nullopt, 0, 6 * 3600},
        {"no count", std::nullopt, std::nullopt, 3'600'000, 7 * 3600},
        {"a count that went back", 9'000, 8'000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Account a;
        const DateTime asleep = at(22, 0, 0);
        // Six hours pass on the wall clock, plus whatever the clock was moved by; with two days
        // back the waking time lies before the falling asleep.
        const DateTime awake = addMilliseconds(asleep, 6 * 3'600'000 + c.wallMovedMs);
        a.account.suspend(asleep, c.countAtSuspend);
        a.account.resume(awake, c.countAtResume);
        EXPECT_EQ(a.v().TotalSleepingSeconds, c.total);
        // The count gives only the length of the sleep. Its end is still the wall clock's time.
        EXPECT_EQ(a.v().SleepEndTime, awake);
        // A second resume adds nothing.
        a.account.resume(addMilliseconds(awake, 60'000), c.countAtResume);
        EXPECT_EQ(a.v().TotalSleepingSeconds, c.total);
    }
}

// Before the boot is determined (a start-up launch's wait) the provisional boot is the measure,
// and the program's start moves with the clock, so the wait neither grows nor shrinks.
TEST(WallClock, BeforeTheDeterminationTheProvisionalBootFollowsTheClock) {
    Account a;
    a.account.startProvisional(a.clock.current, a.clock.uptimeMs);
    a.account.markAppStart(a.clock.current);
    // Both values are copied here, because the account changes its own when it follows the clock.
    const DateTime boot = a.v().TempSystemStartTime;
    const DateTime appStart = a.v().AppStartTime;
    a.clock.advanceMs(1'000);
    // After an ordinary second, clock and uptime have moved on together and still point to the
    // same boot, so there is nothing to follow.
    EXPECT_FALSE(a.account.followWallClock(a.clock.current, a.clock.uptimeMs));
    // Only the wall clock moves here, not the uptime; that difference is what marks a clock set
    // back by an hour.
    a.clock.current = addMilliseconds(a.clock.current, -3'600'000);
    EXPECT_TRUE(a.account.followWallClock(a.clock.current, a.clock.uptimeMs));
    EXPECT_EQ(a.v().TempSystemStartTime, addMilliseconds(boot, -3'600'000));
    EXPECT_EQ(a.v().AppStartTime, addMilliseconds(appStart, -3'600'000));
}

// A second resume, or one after a suspend the program did not see, adds nothing.
TEST(SleepAccounting, ASleepIsCountedOnceWhateverResumesFollow) {
    Account a;
    a.account.suspend(at(10, 0, 0));
    a.account.resume(at(10, 10, 0));
    a.account.resume(at(10, 20, 0));
    EXPECT_EQ(a.v().TotalSleepingSeconds, 600);
    a.account.resume(at(11, 0, 0));
    EXPECT_EQ(a.v().TotalSleepingSeconds, 600);
    // A resume that adds no sleep still moves the work start to its own time.
    EXPECT_EQ(a.v().SleepEndTime, at(11, 0, 0));
}

TEST(SleepAccounting, ARequestedSleepStartsLikeASuspendAndARefusalRestoresThePreviousStart) {
    Account a;
    a.account.suspend(at(10, 0, 0));
    a.account.resume(at(10, 10, 0));

    // Returns the sleep start that was in force before, which has to be handed back if the system
    // refuses the sleep. Here it is 0, since the resume at 10:10 cleared it.
    const DateTime before = a.account.beginRequestedSleep(at(11, 0, 0));
    EXPECT_EQ(before, 0.0);
    EXPECT_EQ(a.v().SleepStartTime, at(11, 0, 0));
    a.account.cancelRequestedSleep(before);
    EXPECT_EQ(a.v().SleepStartTime, 0.0);
    EXPECT_EQ(a.v().TotalSleepingSeconds, 600);

    // This request is carried out, so the earlier start is not needed and the next resume counts
    // the 30 minutes.
    a.account.beginRequestedSleep(at(12, 0, 0));
    a.account.resume(at(12, 30, 0));
    EXPECT_EQ(a.v().TotalSleepingSeconds, 600 + 1800);
    EXPECT_EQ(a.v().SleepEndTime, at(12, 30, 0));

    // A refusal brings back the suspended count of the sleep start it restores.
    a.account.suspend(at(13, 0, 0), 1'000);
    // The request runs first and its result goes straight into the cancellation, which brings back
    // the start at 13:00 with its count of 1,000. The resume then adds 600 seconds; had the
    // refused request's 2,000 stayed, it would be 599, and by the wall clock 1,800.
    a.account.cancelRequestedSleep(a.account.beginRequestedSleep(at(13, 5, 0), 2'000));
    a.account.resume(at(13, 30, 0), 1'000 + 600'000);
    EXPECT_EQ(a.v().TotalSleepingSeconds, 600 + 1800 + 600);
}

}  // namespace
}  // namespace mk
