// Without a bus every service that needs one answers "nothing" or "refused", and nothing
// crashes or waits.

#include <gtest/gtest.h>

#include "core/settings/ScratchFolder.h"
#include "platform/linux/power/LogindPower.h"
#include "platform/linux/power/SleepListener.h"
#include "platform/linux/session/LogonSession.h"

namespace mk::lnx {
namespace {

class NoBus : public ::testing::Test {
protected:
    void SetUp() override {
        // A socket path where nothing listens, for both buses; no desktop log-off tool.
        const std::string dead = "unix:path=" + folder.file("no-bus");
        setenv("DBUS_SYSTEM_BUS_ADDRESS", dead.c_str(), 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", dead.c_str(), 1);
        setenv("PATH", folder.file("bin").c_str(), 1);
    }
    mk::testing::ScratchFolder folder;
};

TEST_F(NoBus, TheLogOnTimeIsUnknownWithoutAnError) {
    const SourceAnswer a = LogonSessionSource().logOnTime();
    EXPECT_EQ(a.time, 0);
    EXPECT_FALSE(a.error);
}

TEST_F(NoBus, EveryPowerRequestIsRefused) {
    LogindPower power;
    for (PowerAction action : {PowerAction::ShutDown, PowerAction::Reboot, PowerAction::LogOff,
                               PowerAction::Sleep, PowerAction::Hibernate}) {
        EXPECT_EQ(power.request(action), PowerRequestResult::Refused);
    }
}

TEST_F(NoBus, TheSleepListenerStaysSilent) {
    SleepListener listener;
    EXPECT_FALSE(listener.connected());
    EXPECT_FALSE(listener.holdsLock());
    EXPECT_EQ(listener.fd(), -1);
    listener.process();
}

}  // namespace
}  // namespace mk::lnx
