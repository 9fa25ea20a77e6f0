/*
 * Puts the refusal rule for a second copy to each wait outcome and pins the name, title, text and
 * box style that go with it.
 */
#include "core/app/ProgramEntry.h"

#include <gtest/gtest.h>

#include <string_view>

namespace mk {
namespace {

TEST(ProgramEntry, OnlyAMutexHeldByAnotherLivingCopyRefusesTheStart) {
    const struct {
        const char* name;
        GuardWait wait;
        bool refused;
    } cases[] = {
        {"acquired", GuardWait::Acquired, false},
        {"abandoned by a copy that died", GuardWait::Abandoned, false},
        {"the wait failed", GuardWait::Failed, false},
        {"held by a running copy", GuardWait::TimedOut, true},
    };
    for (const auto& c : cases) {
        // The trace names the row, as the compared booleans alone would not tell which outcome
        // failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refuseSecondCopy(c.wait), c.refused);
    }
}

// Other copies, including former versions, find each other by these names alone.
TEST(ProgramEntry, TheNamesAndTheRefusalText) {
    EXPECT_EQ(kMutexName, "KadriloMutex");
    EXPECT_EQ(kAppTitle, "Mirokane?");
    EXPECT_EQ(kAlreadyRunningText,
              "「Mirokane?」は既に起動しています。\rタスクトレイを確認してください。");
    // `npos` means no line feed was found, so the two lines stay split by the carriage return
    // alone.
    EXPECT_EQ(kAlreadyRunningText.find('\n'), std::string_view::npos);
    EXPECT_EQ(kAlreadyRunningStyle.buttons, BoxButtons::Ok);
    EXPECT_EQ(kAlreadyRunningStyle.icon, BoxIcon::Information);
    EXPECT_EQ(kAlreadyRunningStyle.layer, BoxLayer::Topmost);
}

}  // namespace
}  // namespace mk
