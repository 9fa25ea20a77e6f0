/*
 * Checks the session's start time against a fake logind in a fixed time zone, both through the
 * automatic session and through XDG_SESSION_ID.
 */
#include <gtest/gtest.h>

#include "platform/linux/clock/Clock.h"
#include "platform/linux/session/LogonSession.h"
#include "platform/linux/testing/FakeLogind.h"

namespace mk::lnx {
namespace {

class LogonSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(logind.reachable());
        // POSIX counts zones westward, so JST-9 is nine hours ahead of UTC: 22:13:20 on the 14th
        // becomes 07:13:20 on the 15th.
        setenv("TZ", "JST-9", 1);
        tzset();
        // An id inherited from the real session, or left by another test, would change what the
        // fallback asks.
        unsetenv("XDG_SESSION_ID");
    }
    testing::FakeLogind logind;
};

// The fake's sessions began at 1700000000123456 µs: 2023-11-15 07:13:20.123 in Japan.
const DateTimeParts kLogOn{2023, 11, 15, 7, 13, 20, 123};

TEST_F(LogonSession, TheAutoSessionsTimestampInLocalTime) {
    const SourceAnswer a = LogonSessionSource().logOnTime();
    EXPECT_FALSE(a.error);
    EXPECT_EQ(decodeDateTime(a.time), kLogOn);
}

TEST_F(LogonSession, WithoutAnAutoSessionTheSessionIdIsAskedFor) {
    logind.dropAutoSession();
    EXPECT_EQ(LogonSessionSource().logOnTime().time, 0);  // no id to ask with
    setenv("XDG_SESSION_ID", "3", 1);
    const SourceAnswer a = LogonSessionSource().logOnTime();
    EXPECT_FALSE(a.error);
    EXPECT_EQ(decodeDateTime(a.time), kLogOn);
    // An id unknown to logind gives 0 and no error: it counts as no session, not as a failure.
    setenv("XDG_SESSION_ID", "9", 1);
    const SourceAnswer unknown = LogonSessionSource().logOnTime();
    EXPECT_EQ(unknown.time, 0);
    EXPECT_FALSE(unknown.error);
    // The first lookup, made without an id, left no GetSession in the record.
    EXPECT_EQ(logind.calls(), (std::vector<std::string>{"GetSession:3", "GetSession:9"}));
}

}  // namespace
}  // namespace mk::lnx
