/*
 * Drives the form's power broadcast handler with a fake clock and checks the sleep total, the work
 * start, the timer and the hourly notice marks. A test sets the clock, sends a suspend, moves the
 * clock and sends a resume, because the handler reads the time at the moment of the broadcast. The
 * order matters: the suspend stores the start from which a later resume measures.
 */
#include <gtest/gtest.h>

#include "core/testing/FakePlatform.h"

namespace mk {
namespace {

using testing::FakePlatform;

class SleepAccountingTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = fp.createForm();
        // Marking index 2 makes the set three entries long, so a test can tell a cleared set from
        // an untouched one.
        form->IsShowHourMsg.set(2);
    }
    void setNow(int h, int m, int s, int ms) {
        fp.clock.current = encodeDateTime({2021, 4, 22, h, m, s, ms});
    }
    long broadcast(unsigned code) { return form->WMPowerBroadcast(code); }

    // Declared before the form so that it is destroyed after it; the form reads its clock through
    // this platform.
    FakePlatform fp;
    std::unique_ptr<MainForm> form;
};

// Fractions of a second are dropped: 10:00:00.900 to 10:30:00.100 is 1799.2 s and adds 1799, while
// 0.4 s adds nothing.
TEST_F(SleepAccountingTest, AddsTheWholeSecondsSlept) {
    struct Case {
        const char* name;
        int startS, startMs, endM, endS, endMs;
        std::int64_t added;
    } const cases[] = {
        {"1799.2 s", 0, 900, 30, 0, 100, 1799},
        {"0.4 s", 0, 100, 0, 0, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->TotalSleepingSeconds = 10;
        setNow(10, 0, c.startS, c.startMs);
        EXPECT_EQ(broadcast(pbt::ApmSuspend), 0);
        EXPECT_FALSE(form->Timer1.enabled());
        EXPECT_EQ(form->SleepStartTime, fp.clock.current);
        setNow(10, c.endM, c.endS, c.endMs);
        // Set again in each round, since the resume of the round before has cleared the marks.
        form->IsShowHourMsg.set(2);
        EXPECT_EQ(broadcast(pbt::ApmResumeAutomatic), 0);
        EXPECT_EQ(form->TotalSleepingSeconds, 10 + c.added);
        EXPECT_EQ(form->SleepEndTime, fp.clock.current);
        EXPECT_EQ(form->IsShowHourMsg.size(), 0u);
        EXPECT_TRUE(form->Timer1.enabled());
    }
}

// A resume leaves SleepStartTime in place, so the second one measures from 10:00 again and adds
// 1200 s to the first 600 s.
TEST_F(SleepAccountingTest, TwoResumesAfterOneSuspendBothCountFromIt) {
    setNow(10, 0, 0, 0);
    broadcast(pbt::ApmSuspend);
    setNow(10, 10, 0, 0);
    broadcast(pbt::ApmResumeAutomatic);
    setNow(10, 20, 0, 0);
    broadcast(pbt::ApmResumeAutomatic);
    EXPECT_EQ(form->TotalSleepingSeconds, 600 + 1200);
}

TEST_F(SleepAccountingTest, OtherCodesChangeNothing) {
    form->SleepStartTime = encodeDateTime({2021, 4, 22, 9, 0, 0, 0});
    form->SleepEndTime = encodeDateTime({2021, 4, 22, 8, 0, 0, 0});
    // A negative total shows that the raise to zero belongs to the automatic resume alone and does
    // not run for these codes.
    form->TotalSleepingSeconds = -5;
    for (unsigned code : {pbt::ApmResumeSuspend, 2u, 10u}) {
        for (bool timerOn : {false, true}) {
            form->Timer1.setEnabled(timerOn);
            EXPECT_EQ(broadcast(code), 0);
            EXPECT_EQ(form->Timer1.enabled(), timerOn);
        }
    }
    EXPECT_EQ(form->SleepStartTime, encodeDateTime({2021, 4, 22, 9, 0, 0, 0}));
    EXPECT_EQ(form->SleepEndTime, encodeDateTime({2021, 4, 22, 8, 0, 0, 0}));
    EXPECT_EQ(form->TotalSleepingSeconds, -5);
    EXPECT_EQ(form->IsShowHourMsg.size(), 3u);
}

// The slept seconds are added before the check for a negative total: -5 + 1799 gives 1794, whereas
// -5 + 3 is still -2 and becomes 0.
TEST_F(SleepAccountingTest, ANegativeKeptTotalIsRaisedToZeroOnlyWhenStillNegative) {
    struct Case {
        std::int64_t kept;
        int sleptS;
        std::int64_t total;
    } const cases[] = {{-5, 1799, 1794}, {-5, 3, 0}};
    for (const Case& c : cases) {
        form->TotalSleepingSeconds = c.kept;
        setNow(10, 0, 0, 0);
        broadcast(pbt::ApmSuspend);
        fp.clock.advanceMs(c.sleptS * 1000LL);
        broadcast(pbt::ApmResumeAutomatic);
        EXPECT_EQ(form->TotalSleepingSeconds, c.total) << c.sleptS;
    }
}

TEST_F(SleepAccountingTest, AResumeWithoutASeenSuspendOrAfterTheClockWentBackAddsNothing) {
    form->TotalSleepingSeconds = 7;
    setNow(10, 0, 0, 0);
    broadcast(pbt::ApmResumeAutomatic);  // no suspend seen in this run
    EXPECT_EQ(form->TotalSleepingSeconds, 7);
    EXPECT_EQ(form->SleepEndTime, fp.clock.current);

    broadcast(pbt::ApmSuspend);
    // The clock now reads an hour before the suspend, so no span is added, yet the work start
    // still moves to 09:00.
    setNow(9, 0, 0, 0);
    broadcast(pbt::ApmResumeAutomatic);
    EXPECT_EQ(form->TotalSleepingSeconds, 7);
    EXPECT_EQ(form->SleepEndTime, fp.clock.current);
    EXPECT_TRUE(form->Timer1.enabled());
}

}  // namespace
}  // namespace mk
