/*
 * Checks LogindPower against a fake logind, and its mapping of error names on its own. A request
 * either gets its verdict at once or stays Pending; the fixture then polls the descriptors and
 * calls process() until onAnswer has filled the list. The fake records the calls it receives, so
 * tests can compare the exact calls as well as the verdict. A further fake created inside a test
 * starts a fresh record while the same LogindPower goes on.
 */
#include <gtest/gtest.h>

#include <poll.h>

#include <filesystem>
#include <optional>

#include "core/settings/ScratchFolder.h"
#include "platform/linux/power/LogindPower.h"
#include "platform/linux/testing/FakeLogind.h"

namespace mk::lnx {
namespace {

using Calls = std::vector<std::string>;

// Members are built in the order declared: the fake exists before LogindPower connects in its
// constructor, and path_ saves the real PATH before SetUp replaces it.
class Power : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(logind.reachable());
        // No desktop log-off tool unless a test puts one there.
        setenv("PATH", folder.file("bin").c_str(), 1);
        power.onAnswer = [this](PowerRequestResult r) { answers.push_back(r); };
    }
    void TearDown() override { setenv("PATH", path_.c_str(), 1); }

    // Lets the service handle what arrives until the condition holds; bounded.
    template <typename Condition>
    bool processUntil(Condition done) {
        // At most 100 rounds of 50 ms, so silence ends the wait after about five seconds.
        for (int i = 0; i < 100 && !done(); ++i) {
            std::vector<pollfd> fds;
            for (const int fd : power.fds()) {
                fds.push_back({.fd = fd, .events = POLLIN, .revents = 0});
            }
            poll(fds.data(), fds.size(), 50);
            power.process();
        }
        // Asked once more, so that a condition met in the last round still counts.
        return done();
    }
    std::optional<PowerRequestResult> nextAnswer() {
        // Drops the answers of earlier requests. The awaited one is not lost, because process()
        // reports it and has not run since the request.
        answers.clear();
        if (!processUntil([&] { return !answers.empty(); })) {
            return std::nullopt;
        }
        return answers.front();
    }
    // The request and, when the system answers later, its answer.
    PowerRequestResult outcome(PowerAction action) {
        const PowerRequestResult now = power.request(action);
        if (now != PowerRequestResult::Pending) {
            return now;
        }
        // Pending here means that no answer came in time. No test expects that of outcome(), so a
        // lost answer fails.
        return nextAnswer().value_or(PowerRequestResult::Pending);
    }

    mk::testing::ScratchFolder folder;
    testing::FakeLogind logind;
    LogindPower power;
    std::vector<PowerRequestResult> answers;

private:
    std::string path_ = std::getenv("PATH");
};

TEST(PowerVerdict, OnlyTheServicesOwnNoRefuses) {
    const struct {
        const char* error;
        PowerRequestResult result;
    } cases[] = {
        {nullptr, PowerRequestResult::Requested},
        {"org.freedesktop.DBus.Error.AccessDenied", PowerRequestResult::Refused},  // polkit
        {"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired",
         PowerRequestResult::Refused},
        {"org.freedesktop.login1.OperationInProgress", PowerRequestResult::Refused},
        {"org.freedesktop.login1.SleepVerbNotSupported", PowerRequestResult::Refused},
        {"org.freedesktop.DBus.Error.UnknownMethod", PowerRequestResult::Refused},
        {"org.freedesktop.DBus.Error.NoReply", PowerRequestResult::Unanswered},
        {"org.freedesktop.DBus.Error.Timeout", PowerRequestResult::Unanswered},
        {"org.freedesktop.DBus.Error.TimedOut", PowerRequestResult::Unanswered},
        {"org.freedesktop.DBus.Error.Disconnected", PowerRequestResult::Unanswered},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(verdictOfReply(c.error), c.result) << (c.error ? c.error : "success");
    }
}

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
        EXPECT_EQ(outcome(c.action), PowerRequestResult::Requested);
        // The order counts: the Can… check comes first, and True is the interactive argument of
        // the call that follows.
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
        EXPECT_EQ(outcome(PowerAction::Hibernate), c.result) << c.answer;
        const Calls calls = fresh.calls();
        // An allowed action makes two calls, CanHibernate and Hibernate; a refused one stops after
        // the check, so the action itself is not sent.
        EXPECT_EQ(calls.size(), c.result == PowerRequestResult::Requested ? 2u : 1u) << c.answer;
    }
}

// The call returns at once; the answer comes whenever logind sends it (after a password
// prompt), and only an error reply from logind refuses.
TEST_F(Power, TheAnswerComesWhenLogindSendsIt) {
    const struct {
        const char* error;
        PowerRequestResult result;
    } cases[] = {
        {"", PowerRequestResult::Requested},
        {"org.freedesktop.DBus.Error.AccessDenied", PowerRequestResult::Refused},
        {"org.freedesktop.login1.OperationInProgress", PowerRequestResult::Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        testing::FakeLogind fresh;
        fresh.holdReply("PowerOff", c.error);
        // nextAnswer() leaves the previous row's answer in the list, which would fail the check
        // for emptiness below.
        answers.clear();
        EXPECT_EQ(power.request(PowerAction::ShutDown), PowerRequestResult::Pending);
        // Its Can… check passed, the call is with logind, and no answer has come.
        ASSERT_TRUE(processUntil([&] { return fresh.calls().size() == 2; }));
        EXPECT_EQ(fresh.calls(), (Calls{"CanPowerOff", "PowerOff:True"}));
        // One more pass gives a premature answer the chance to show before the list is checked.
        power.process();
        EXPECT_TRUE(answers.empty());

        fresh.releaseReplies();
        // An answer that does not come is nullopt, which equals no result, so that fails too.
        EXPECT_EQ(nextAnswer(), c.result);
    }
}

// Climbs the order of preference: logind when nothing else is there, then an installed tool, then
// GNOME's session manager. The steps build on each other, since the tool stays on the PATH for the
// GNOME part.
TEST_F(Power, LogOffPrefersTheDesktopsSessionManager) {
    // Nothing on the session bus and no tool: logind ends the session.
    EXPECT_EQ(outcome(PowerAction::LogOff), PowerRequestResult::Requested);
    EXPECT_EQ(logind.calls(), Calls{"Session.Terminate"});

    // Xfce's tool, run directly.
    namespace fs = std::filesystem;
    fs::create_directories(folder.dir() / "bin");
    folder.write("bin/xfce4-session-logout", "#!/bin/sh\necho \"$@\" > \"${0%/*}/asked\"\n");
    fs::permissions(folder.dir() / "bin/xfce4-session-logout", fs::perms::owner_all);
    testing::FakeLogind xfce;
    EXPECT_EQ(outcome(PowerAction::LogOff), PowerRequestResult::Requested);
    EXPECT_EQ(folder.read("bin/asked"), "--logout\n");
    // The tool took the request, so logind must not be asked as well.
    EXPECT_EQ(xfce.calls(), Calls{});

    // GNOME's session manager comes before the others, and is told not to ask again: the
    // user has answered our question already.
    testing::FakeLogind gnome;
    gnome.startGnome();
    EXPECT_EQ(outcome(PowerAction::LogOff), PowerRequestResult::Requested);
    EXPECT_EQ(gnome.calls(), Calls{"Gnome.Logout:1"});
    // Were the tool, still on the PATH, tried next, the result would be Requested; an error from
    // the session manager ends the request instead.
    gnome.setReply("Gnome.Logout", "org.gnome.SessionManager.NotInInitialization");
    EXPECT_EQ(outcome(PowerAction::LogOff), PowerRequestResult::Refused);
}

}  // namespace
}  // namespace mk::lnx
