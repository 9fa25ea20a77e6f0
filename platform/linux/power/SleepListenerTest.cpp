#include <gtest/gtest.h>

#include <poll.h>

#include "platform/linux/power/SleepListener.h"
#include "platform/linux/testing/FakeLogind.h"

namespace mk::lnx {
namespace {

using Calls = std::vector<std::string>;

// Lets the listener handle what arrives until the condition holds; bounded.
template <typename Condition>
bool processUntil(SleepListener& listener, Condition done) {
    for (int i = 0; i < 100 && !done(); ++i) {
        pollfd p{.fd = listener.fd(), .events = POLLIN};
        poll(&p, 1, 50);
        listener.process();
    }
    return done();
}

TEST(SleepListener, LetsGoOfItsLockForSleepAndTakesItAgainAfter) {
    testing::FakeLogind logind;
    ASSERT_TRUE(logind.reachable());
    SleepListener listener;
    ASSERT_TRUE(listener.connected());
    EXPECT_TRUE(listener.holdsLock());
    std::vector<std::string> heard;
    listener.onSuspend = [&] {
        // The lock is still held while the program notes the moment.
        heard.push_back(listener.holdsLock() ? "suspend (locked)" : "suspend");
    };
    listener.onResume = [&] { heard.push_back("resume"); };

    logind.emitPrepareForSleep(true);
    ASSERT_TRUE(processUntil(listener, [&] { return heard.size() == 1; }));
    EXPECT_FALSE(listener.holdsLock());
    EXPECT_TRUE(logind.waitForCall("InhibitorReleased:sleep:delay"));

    logind.emitPrepareForSleep(false);
    ASSERT_TRUE(processUntil(listener, [&] { return heard.size() == 2; }));
    EXPECT_TRUE(listener.holdsLock());
    EXPECT_EQ(heard, (Calls{"suspend (locked)", "resume"}));
    EXPECT_EQ(logind.calls(), (Calls{"Inhibit:sleep:Mirokane:delay", "PrepareForSleep:True",
                                     "InhibitorReleased:sleep:delay", "PrepareForSleep:False",
                                     "Inhibit:sleep:Mirokane:delay"}));
}

// A shut-down that is called off (false) is no end; the sleep callbacks stay out of it.
TEST(SleepListener, HearsTheShutDownOnlyWhenItIsUnderWay) {
    testing::FakeLogind logind;
    SleepListener listener;
    ASSERT_TRUE(listener.connected());
    std::vector<std::string> heard;
    listener.onSuspend = [&] { heard.push_back("suspend"); };
    listener.onResume = [&] { heard.push_back("resume"); };
    listener.onShutdown = [&] { heard.push_back("shutdown"); };

    logind.emitPrepareForShutdown(false);
    logind.emitPrepareForShutdown(true);
    ASSERT_TRUE(processUntil(listener, [&] { return !heard.empty(); }));
    // The cancelled one came first: had it been heard, it would be in front.
    EXPECT_EQ(heard, Calls{"shutdown"});
    EXPECT_TRUE(listener.holdsLock());
}

TEST(SleepListener, TheLockEndsWithTheListener) {
    testing::FakeLogind logind;
    {
        SleepListener listener;
        EXPECT_TRUE(listener.holdsLock());
    }
    EXPECT_TRUE(logind.waitForCall("InhibitorReleased:sleep:delay"));
}

}  // namespace
}  // namespace mk::lnx
