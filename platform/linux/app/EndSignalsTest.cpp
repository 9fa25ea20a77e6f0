/*
 * Raises the caught signals inside the test process itself and reads them back from the
 * descriptor. raise() returns once the handler has run, so the pipe already holds the number when
 * the next line looks.
 */
#include "platform/linux/app/EndSignals.h"

#include <gtest/gtest.h>

#include <poll.h>

namespace mk::lnx {
namespace {

bool readable(int fd) {
    pollfd p{.fd = fd, .events = POLLIN};
    // A timeout of zero asks for the state at this instant, so an empty pipe gives 0 instead of a
    // wait.
    return poll(&p, 1, 0) == 1;
}

// Without the catch each raise() would end this test program.
TEST(EndSignals, EachEndBecomesInputAndNothingEnds) {
    EndSignals signals;
    EXPECT_FALSE(readable(signals.fd()));
    EXPECT_TRUE(signals.take().empty());
    for (int s : EndSignals::kCaught) {
        ASSERT_EQ(raise(s), 0);
    }
    EXPECT_TRUE(readable(signals.fd()));
    EXPECT_EQ(signals.take(), (std::vector<int>{SIGTERM, SIGHUP, SIGINT}));
    EXPECT_FALSE(readable(signals.fd()));
}

int gOldHandlerCalls = 0;
extern "C" void countCall(int) {
    ++gOldHandlerCalls;
}

TEST(EndSignals, TheHandlersBeforeComeBackAtTheEnd) {
    struct sigaction counting = {};
    counting.sa_handler = &countCall;
    struct sigaction saved = {};
    sigaction(SIGHUP, &counting, &saved);
    {
        EndSignals signals;
        raise(SIGHUP);
        EXPECT_EQ(gOldHandlerCalls, 0);
        EXPECT_EQ(signals.take(), std::vector<int>{SIGHUP});
    }
    // With the object gone the counting handler runs again; the raise inside the block went to the
    // pipe alone.
    raise(SIGHUP);
    EXPECT_EQ(gOldHandlerCalls, 1);
    sigaction(SIGHUP, &saved, nullptr);
}

}  // namespace
}  // namespace mk::lnx
