#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/settings/ScratchFolder.h"
#include "platform/linux/app/SingleInstance.h"

namespace mk::lnx {
namespace {

using mk::testing::ScratchFolder;
using Result = SingleInstance::Result;

TEST(SingleInstance, ASecondCopyIsRefusedUntilTheFirstEnds) {
    ScratchFolder folder;
    const std::string path = folder.file("mirokane-3.lock");
    {
        SingleInstance first(path);
        EXPECT_EQ(first.acquire(), Result::Held);
        EXPECT_EQ(first.acquire(), Result::Held);
        SingleInstance second(path);
        EXPECT_EQ(second.acquire(), Result::Refused);
    }
    SingleInstance third(path);
    EXPECT_EQ(third.acquire(), Result::Held);
}

TEST(SingleInstance, AKilledHolderLeavesNoLockBehind) {
    ScratchFolder folder;
    const std::string path = folder.file("mirokane-3.lock");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance holder(path);
        const char held = holder.acquire() == Result::Held ? 'y' : 'n';
        (void)!write(ready[1], &held, 1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    EXPECT_EQ(held, 'y');
    SingleInstance mine(path);
    EXPECT_EQ(mine.acquire(), Result::Refused);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(mine.acquire(), Result::Held);
}

TEST(SingleInstance, TheLockIsPerSessionInTheRuntimeFolder) {
    setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
    setenv("XDG_SESSION_ID", "c2", 1);
    EXPECT_EQ(defaultInstanceLockPath(), "/run/user/1000/mirokane-c2.lock");
    unsetenv("XDG_SESSION_ID");
    setenv("DISPLAY", ":1", 1);
    EXPECT_EQ(defaultInstanceLockPath(), "/run/user/1000/mirokane-display_1.lock");
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(defaultInstanceLockPath(),
              "/tmp/mirokane-" + std::to_string(getuid()) + "-display_1.lock");
    EXPECT_EQ(SingleInstance("/proc/no/lock").acquire(), Result::Refused);
}

}  // namespace
}  // namespace mk::lnx
