// The player's processes, with a stand-in "play" first on PATH: it copies the sound to the file
// named by MK_PLAYED, or, while MK_PLAY_HOLD names a FIFO that nobody writes, waits for good.

#include "speech/linux/WavPlayer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <sys/wait.h>

#include "speech/ErrorCodes.h"

namespace mk::speech {
namespace {

using namespace std::chrono_literals;

// No child at all: none running and none left a zombie.
bool noChildProcess() {
    siginfo_t info{};
    return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
}

class WavPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/mk-player-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        std::ofstream(dir_ / "play") << "#!/bin/sh\n"
                                        "[ -n \"$MK_PLAY_HOLD\" ] && exec cat \"$MK_PLAY_HOLD\"\n"
                                        "exec cat > \"$MK_PLAYED\"\n";
        std::filesystem::permissions(dir_ / "play", std::filesystem::perms::owner_all);
        ASSERT_EQ(mkfifo((dir_ / "hold").c_str(), 0600), 0);
        path_ = std::getenv("PATH");
        setenv("PATH", (dir_.string() + ":" + path_).c_str(), 1);
        setenv("MK_PLAYED", (dir_ / "played").c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", path_.c_str(), 1);
        unsetenv("MK_PLAYED");
        unsetenv("MK_PLAY_HOLD");
        std::filesystem::remove_all(dir_);
    }
    void holdEverySound() { setenv("MK_PLAY_HOLD", (dir_ / "hold").c_str(), 1); }
    std::string played() const {
        std::ifstream in(dir_ / "played", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path dir_;
    std::string path_;
};

// The program may run for hours after a notice: the ended player must not wait for the next.
TEST_F(WavPlayerTest, APlayerThatRunsOutIsReapedAtOnce) {
    std::promise<void> ended;
    WavPlayer player([&] { ended.set_value(); });
    ASSERT_EQ(player.play("RIFF sound"), kOk);
    // A guard against a hang only: the stand-in ends as soon as it has copied the sound.
    ASSERT_EQ(ended.get_future().wait_for(60s), std::future_status::ready);
    EXPECT_TRUE(noChildProcess());
    EXPECT_EQ(played(), "RIFF sound");
}

TEST_F(WavPlayerTest, ANewSoundAndTheEndCutOffTheOnePlaying) {
    holdEverySound();
    std::atomic<int> ended = 0;
    {
        WavPlayer player([&] { ++ended; });
        ASSERT_EQ(player.play("first"), kOk);
        ASSERT_EQ(player.play("second"), kOk);
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(noChildProcess());
    }
    EXPECT_EQ(ended, 2);
    EXPECT_TRUE(noChildProcess());
}

TEST_F(WavPlayerTest, WithoutAPlayerProgramNothingStarts) {
    setenv("PATH", "/nonexistent", 1);
    int ended = 0;
    WavPlayer player([&] { ++ended; });
    EXPECT_EQ(player.play("RIFF sound"), kNoEngine);
    player.stop();
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(noChildProcess());
}

}  // namespace
}  // namespace mk::speech
