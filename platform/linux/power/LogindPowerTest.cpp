#include <gtest/gtest.h>

#include <filesystem>

#include "core/settings/ScratchFolder.h"
#include "platform/linux/power/LogindPower.h"
#include "platform/linux/testing/FakeLogind.h"

namespace mk::lnx {
namespace {

using Calls = std::vector<std::string>;

class Power : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(logind.reachable());
        // No desktop log-off tool unless a test puts one there.
        setenv("PATH", folder.file("bin").c_str(), 1);
    }
    void TearDown() override { setenv("PATH", path_.c_str(), 1); }

    mk::testing::ScratchFolder folder;
    testing::FakeLogind logind;
    LogindPower power;

private:
    std::string path_ = std::getenv("PATH");
};

TEST_F(Power, EachActionAsksFirstThenCallsInteractively) {
    const struct {
        PowerAction action;
        Calls calls;
    } cases[] = {
        {PowerAction::ShutDown, {"CanPowerOff", "PowerOff:True"}},
        {PowerAction::Reboot, {"CanReboot", "Reboot:True"}},
        {PowerAction::Sleep, {"CanSuspend", "Suspend:True"}},
        {PowerAction::Hibernate, {"CanHibernate", "Hibernate:True"}},
    };
    for (const auto& c : cases) {
        testing::FakeLogind fresh;  // resets the record
        EXPECT_EQ(power.request(c.action), PowerRequestResult::Requested);
        EXPECT_EQ(fresh.calls(), c.calls);
    }
}

TEST_F(Power, TheSystemsVerdictDecides) {
    const struct {
        const char* answer;
        PowerRequestResult result;
    } cases[] = {
        {"yes", PowerRequestResult::Requested},
        {"challenge", PowerRequestResult::Requested},  // a password prompt may follow
        {"no", PowerRequestResult::Refused},
        {"na", PowerRequestResult::Refused},
        {"", PowerRequestResult::Refused},
    };
    for (const auto& c : cases) {
        testing::FakeLogind fresh;
        fresh.setCan("CanHibernate", c.answer);
        EXPECT_EQ(power.request(PowerAction::Hibernate), c.result) << c.answer;
        const Calls calls = fresh.calls();
        EXPECT_EQ(calls.size(), c.result == PowerRequestResult::Requested ? 2u : 1u) << c.answer;
    }
}

TEST_F(Power, LogOffPrefersTheDesktopsSessionManager) {
    // Nothing on the session bus and no tool: logind ends the session.
    EXPECT_EQ(power.request(PowerAction::LogOff), PowerRequestResult::Requested);
    EXPECT_EQ(logind.calls(), Calls{"Session.Terminate"});

    // Xfce's tool, run directly.
    namespace fs = std::filesystem;
    fs::create_directories(folder.dir() / "bin");
    folder.write("bin/xfce4-session-logout", "#!/bin/sh\necho \"$@\" > \"${0%/*}/asked\"\n");
    fs::permissions(folder.dir() / "bin/xfce4-session-logout", fs::perms::owner_all);
    testing::FakeLogind xfce;
    EXPECT_EQ(power.request(PowerAction::LogOff), PowerRequestResult::Requested);
    EXPECT_EQ(folder.read("bin/asked"), "--logout\n");
    EXPECT_EQ(xfce.calls(), Calls{});

    // GNOME's session manager comes before the others.
    testing::FakeLogind gnome;
    gnome.startGnome();
    EXPECT_EQ(power.request(PowerAction::LogOff), PowerRequestResult::Requested);
    EXPECT_EQ(gnome.calls(), Calls{"Gnome.Logout:0"});
}

}  // namespace
}  // namespace mk::lnx
