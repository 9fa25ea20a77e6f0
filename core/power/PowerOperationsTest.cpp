/*
 * Checks the power buttons' texts and the order of effects around a request, with fakes for the
 * system and the dialogs. The host, the service hook and the dialog hook all write to one log, so
 * comparing it with an expected list proves order as well as occurrence. Each test runs the whole
 * button table through one PowerControl, whose state carries over from button to button; the
 * fixture's press empties the records first, so what is checked afterwards belongs to the latest
 * click.
 */
#include "core/power/PowerOperations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/FakeForms.h"
#include "core/testing/FakeServices.h"

namespace mk {
namespace {

using testing::FakeDialogs;
using testing::FakePowerService;

// Writes what the main window was asked to do into the shared log, where the request's own
// entry shows what happened before and after it.
class RecordingHost : public IPowerHost {
public:
    explicit RecordingHost(std::vector<std::string>& log) : log_(log) {}
    void prepareForSleep(bool minimise) override {
        log_.push_back(minimise ? "prepare:minimise" : "prepare");
    }
    void sleepRefused() override { log_.push_back("refused"); }
    void closeForSessionEnd() override { log_.push_back("close"); }

private:
    // A reference to the fixture's log, not a copy, so host calls land between the entries the
    // hooks add.
    std::vector<std::string>& log_;
};

// One button with its expected texts spelled out in full. They are not built with the functions
// under test, so a wrong particle or ending shows up as a difference. The name serves to label
// failures.
struct PowerButton {
    PowerAction action;
    const char* name;
    const char* caption;
    const char* question;
    const char* failure;
};

constexpr PowerButton kButtons[] = {
    {PowerAction::ShutDown, "BtnShutDown", "シャットダウン", "PCをシャットダウンしますか?",
     "シャットダウンできません。"},
    {PowerAction::Reboot, "BtnReboot", "再起動", "PCを再起動しますか?", "再起動できません。"},
    {PowerAction::LogOff, "BtnLogOff", "ログオフ", "PCをログオフしますか?", "ログオフできません。"},
    {PowerAction::Sleep, "BtnSleep", "スリープ", "PCをスリープにしますか?",
     "スリープにできません。"},
    {PowerAction::Hibernate, "BtnKyushi", "休止状態", "PCを休止状態にしますか?",
     "休止状態にできません。"},
};

// `log` holds, in order, the host's calls, "request" where the request was made and "told" where
// the user was told of a failure.
struct PowerFixture : ::testing::Test {
    FakePowerService service;
    FakeDialogs dialogs;
    // Holds references to the two fakes above, which must therefore be declared before it; host
    // depends on log in the same way.
    PowerControl control{service, dialogs};
    std::vector<std::string> log;
    RecordingHost host{log};

    void SetUp() override {
        // Logged from inside the request, which is what lets a test tell a host call made before
        // it from one made after.
        service.whileRequest = [this] { log.push_back("request"); };
        dialogs.whileModal = [this] {
            // A question box leaves messages empty, because press has just cleared them, so this
            // test keeps questions out of the log and marks failure messages alone.
            if (!dialogs.messages.empty()) {
                log.push_back("told");
            }
        };
    }
    // Clears the records but not the control: a request still waiting survives into the next
    // press, which the later-answer test relies on.
    void press(const PowerButton& b) {
        log.clear();
        dialogs.boxes.clear();
        dialogs.messages.clear();
        service.requests.clear();
        control.press(b.action, b.caption, host);
    }
};

TEST(PowerTable, OnlySleepAndHibernationTakeNi) {
    for (const PowerButton& b : kButtons) {
        SCOPED_TRACE(b.name);
        // Worked out from the enum values rather than by calling isSleepAction, since the other
        // tests build their expectations on that function.
        const bool sleep = b.action == PowerAction::Sleep || b.action == PowerAction::Hibernate;
        EXPECT_EQ(isSleepAction(b.action), sleep);
        EXPECT_EQ(powerVerb(b.action, b.caption), std::string(b.caption) + (sleep ? "に" : ""));
        EXPECT_EQ(powerQuestion(powerVerb(b.action, b.caption)), b.question);
        EXPECT_EQ(powerFailure(powerVerb(b.action, b.caption)), b.failure);
    }
}

TEST_F(PowerFixture, AsksFirstAndNoChangesNothing) {
    // The options keep their defaults here, so the question is shown for each button.
    dialogs.answer = BoxAnswer::No;
    for (const PowerButton& b : kButtons) {
        SCOPED_TRACE(b.name);
        press(b);
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].owner, DialogOwner::MainWindow);
        EXPECT_EQ(dialogs.boxes[0].text, b.question);
        EXPECT_EQ(dialogs.boxes[0].caption, "Mirokane?");
        EXPECT_EQ(dialogs.boxes[0].style.buttons, BoxButtons::YesNo);
        EXPECT_EQ(dialogs.boxes[0].style.icon, BoxIcon::Question);
        EXPECT_EQ(dialogs.boxes[0].style.layer, BoxLayer::Normal);
        // A sleep must not even be prepared after No; the empty log covers that along with the
        // missing request.
        EXPECT_TRUE(service.requests.empty());
        EXPECT_TRUE(log.empty());
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

TEST_F(PowerFixture, AnsweredYesOrUnaskedRequestsTheAction) {
    // Session-ending actions close after the request; sleeps are prepared before it.
    const struct {
        const char* name;
        bool ask;
        bool minimise;
    } modes[] = {
        {"asked, answered yes", true, false},
        {"without the question", false, false},
        {"without the question, window hidden on resume", false, true},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        dialogs.answer = BoxAnswer::Yes;
        // Assigns both options at once, so nothing set for the previous mode lingers.
        control.options() = {.noShowDialogOnPower = !m.ask, .noShowInfoWindowOnResume = m.minimise};
        for (const PowerButton& b : kButtons) {
            SCOPED_TRACE(b.name);
            press(b);
            EXPECT_EQ(dialogs.boxes.size(), m.ask ? 1u : 0u);
            // Comparing the whole list catches a doubled request as well as a wrong action.
            EXPECT_EQ(service.requests, std::vector<PowerAction>{b.action});
            const std::vector<std::string> expected =
                isSleepAction(b.action)
                    ? std::vector<std::string>{m.minimise ? "prepare:minimise" : "prepare",
                                               "request"}
                    : std::vector<std::string>{"request", "close"};
            // For Sleep with minimise on, this is prepare:minimise then request; for Reboot it is
            // request then close.
            EXPECT_EQ(log, expected);
            EXPECT_TRUE(dialogs.messages.empty());
        }
    }
}

// The service answers at once here, so the refusal is handled within the press itself. The exact
// log comparison also rules out a close, with or without the question.
TEST_F(PowerFixture, ARefusedRequestNamesTheActionAndNeverCloses) {
    service.result = PowerRequestResult::Refused;
    for (const bool ask : {true, false}) {
        SCOPED_TRACE(ask ? "asked" : "without the question");
        dialogs.answer = BoxAnswer::Yes;
        control.options() = {.noShowDialogOnPower = !ask, .noShowInfoWindowOnResume = true};
        for (const PowerButton& b : kButtons) {
            SCOPED_TRACE(b.name);
            press(b);
            EXPECT_EQ(dialogs.messages, std::vector<std::string>{b.failure});
            // The sleep is undone before the user is told.
            const std::vector<std::string> expected =
                isSleepAction(b.action)
                    ? std::vector<std::string>{"prepare:minimise", "request", "refused", "told"}
                    : std::vector<std::string>{"request", "told"};
            EXPECT_EQ(log, expected);
        }
    }
}

// A system that answers later (after a password prompt, say): nothing follows the request until
// the answer comes, and only a refusal is reported to the user.
TEST_F(PowerFixture, ALaterAnswerDecidesWhatFollowsTheRequest) {
    // Each answer is tried with each button. A refused sleep gives refused then told, a refused
    // shut down just told; an unanswered sleep gives refused alone, an unanswered shut down
    // nothing.
    const struct {
        const char* name;
        PowerRequestResult answer;
        bool told;
    } answers[] = {
        {"accepted", PowerRequestResult::Requested, false},
        {"refused (access denied, or the method failed)", PowerRequestResult::Refused, true},
        {"never answered", PowerRequestResult::Unanswered, false},
    };
    control.options() = {.noShowDialogOnPower = true, .noShowInfoWindowOnResume = false};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.name);
        for (const PowerButton& b : kButtons) {
            SCOPED_TRACE(b.name);
            const bool sleep = isSleepAction(b.action);
            // Set again for each button so that the press ends in a wait, whatever answer the
            // round goes on to deliver.
            service.result = PowerRequestResult::Pending;
            press(b);
            // No answer yet: nothing but the hand-over of a sleep.
            const std::vector<std::string> asked =
                sleep ? std::vector<std::string>{"prepare", "request"}
                      : std::vector<std::string>{"request"};
            EXPECT_EQ(log, asked);
            EXPECT_TRUE(dialogs.messages.empty());
            EXPECT_TRUE(control.waitingForAnswer());

            // A second click while the system is still answering asks nothing and requests
            // nothing.
            control.options().noShowDialogOnPower = false;
            press(b);
            EXPECT_TRUE(dialogs.boxes.empty());
            // The second press emptied this list, so an entry here could only come from that
            // press.
            EXPECT_TRUE(service.requests.empty());
            control.options().noShowDialogOnPower = true;

            // Ends the wait, without which the next button's press would be ignored.
            control.answered(a.answer, host);
            EXPECT_FALSE(control.waitingForAnswer());
            std::vector<std::string> expected;
            if (a.answer == PowerRequestResult::Requested) {
                // The second press also cleared the log, so the earlier prepare and request are
                // gone and an accepted sleep leaves it empty.
                expected = sleep ? std::vector<std::string>{} : std::vector<std::string>{"close"};
            } else if (sleep) {
                expected = {"refused"};
            }
            if (a.told) {
                expected.push_back("told");
            }
            EXPECT_EQ(log, expected);
            const std::vector<std::string> told =
                a.told ? std::vector<std::string>{b.failure} : std::vector<std::string>{};
            EXPECT_EQ(dialogs.messages, told);

            // An answer with no request waiting changes nothing.
            log.clear();
            dialogs.messages.clear();
            // Refused is the telling choice: with a request waiting it would show a message for
            // each of the buttons, so silence means the answer was dropped.
            control.answered(PowerRequestResult::Refused, host);
            EXPECT_TRUE(log.empty());
            EXPECT_TRUE(dialogs.messages.empty());
        }
    }
}

}  // namespace
}  // namespace mk
