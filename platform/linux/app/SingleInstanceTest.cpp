/*
 * Tries the lock on real files in scratch folders: a table of starting situations, a planted link,
 * the release when a holder goes out of scope or is killed, and the choice of the default path.
 * Another copy is played by a second object in this process or by a forked child.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "core/settings/ScratchFolder.h"
#include "platform/linux/app/SingleInstance.h"

namespace mk::lnx {
namespace {

using mk::testing::ScratchFolder;

struct LockCase {
    const char* name;
    // Prepares the lock path; what it returns stays alive while the new copy asks.
    std::function<std::shared_ptr<void>(const ScratchFolder&, const std::string& path)> before;
    uid_t owner;
    GuardWait expected;
};

TEST(SingleInstance, OnlyALockHeldByALivingCopyRefusesTheStart) {
    const uid_t me = getuid();
    const LockCase cases[] = {
        {"nobody holds it", [](auto&, auto&) { return nullptr; }, me, GuardWait::Acquired},
        {"held by a living copy",
         [](auto&, const std::string& path) {
             // flock ties the lock to the open file, not to the process, so a second object in
             // this same process is refused as another program would be.
             auto holder = std::make_shared<SingleInstance>(path);
             EXPECT_EQ(holder->acquire(), GuardWait::Acquired);
             return holder;
         },
         me, GuardWait::TimedOut},
        {"stale: left by a copy that ended",
         [](const ScratchFolder& f, auto&) {
             // The file alone counts for nothing: no open descriptor holds a lock on it.
             f.write("mirokane.lock", "");
             return nullptr;
         },
         me, GuardWait::Acquired},
        {"the folder is missing",
         [](auto&, const std::string& path) {
             std::filesystem::remove_all(std::filesystem::path(path).parent_path());
             return nullptr;
         },
         me, GuardWait::Failed},
        {"a folder in its place",
         [](auto&, const std::string& path) {
             std::filesystem::create_directory(path);
             return nullptr;
         },
         me, GuardWait::Failed},
        {"a file of another user",
         [](const ScratchFolder& f, auto&) {
             // The file is ours; asking as me + 1 makes the owner check fail without a second
             // account.
             f.write("mirokane.lock", "");
             return nullptr;
         },
         me + 1, GuardWait::Failed},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string path = folder.file("mirokane.lock");
        // Has to outlive the acquire() below: dropping the holder would release its lock and turn
        // TimedOut into Acquired.
        const auto kept = c.before(folder, path);
        SingleInstance copy(path, c.owner);
        const GuardWait got = copy.acquire();
        EXPECT_EQ(got, c.expected);
        // Of the outcomes in the table, TimedOut alone refuses the start; after Failed the program
        // runs without the guard.
        EXPECT_EQ(refuseSecondCopy(got), c.expected == GuardWait::TimedOut);
    }
}

TEST(SingleInstance, APlantedLinkIsNotFollowed) {
    ScratchFolder folder;
    const std::string target = folder.file("victim");
    ASSERT_EQ(symlink(target.c_str(), folder.file("mirokane.lock").c_str()), 0);
    SingleInstance copy(folder.file("mirokane.lock"));
    EXPECT_EQ(copy.acquire(), GuardWait::Failed);
    // The target did not exist before, so following the link with O_CREAT would have created it.
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST(SingleInstance, TheLockIsGoneWithItsHolderHoweverItEnds) {
    ScratchFolder folder;
    const std::string path = folder.file("mirokane.lock");
    {
        SingleInstance first(path);
        EXPECT_EQ(first.acquire(), GuardWait::Acquired);
        EXPECT_EQ(first.acquire(), GuardWait::Acquired);
        EXPECT_EQ(SingleInstance(path).acquire(), GuardWait::TimedOut);
    }
    EXPECT_EQ(SingleInstance(path).acquire(), GuardWait::Acquired);

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // No lock is held here at the fork, so the one the child takes is its own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance holder(path);
        const char held = holder.acquire() == GuardWait::Acquired ? 'y' : 'n';
        (void)!write(ready[1], &held, 1);
        pause();
        _exit(0);
    }
    // With the parent's write end closed, a child that dies early gives read() an end of file
    // instead of an endless wait.
    close(ready[1]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    EXPECT_EQ(held, 'y');
    SingleInstance mine(path);
    EXPECT_EQ(mine.acquire(), GuardWait::TimedOut);
    kill(child, SIGKILL);
    // SIGKILL runs no destructor: the system closes the child's descriptors. Waiting for its end
    // first makes sure the lock is gone.
    waitpid(child, nullptr, 0);
    EXPECT_EQ(mine.acquire(), GuardWait::Acquired);
}

TEST(SingleInstance, TheLockIsPerUserWhateverTheSessionOrDisplay) {
    setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
    for (const char* session : {"c2", "7"}) {
        setenv("XDG_SESSION_ID", session, 1);
        setenv("DISPLAY", session, 1);
        EXPECT_EQ(defaultInstanceLockPath(), "/run/user/1000/mirokane.lock");
    }
    // A relative folder would depend on the working directory, and two copies could then lock
    // different files; such a value counts as no runtime folder.
    for (const char* runtime : {"", "relative/run"}) {
        setenv("XDG_RUNTIME_DIR", runtime, 1);
        EXPECT_EQ(defaultInstanceLockPath(), "/tmp/mirokane-" + std::to_string(getuid()) + ".lock");
    }
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(defaultInstanceLockPath(), "/tmp/mirokane-" + std::to_string(getuid()) + ".lock");
}

}  // namespace
}  // namespace mk::lnx
