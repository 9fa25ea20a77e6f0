#include "speech/linux/WavPlayer.h"

#include "speech/ErrorCodes.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace mk::speech {

namespace {

// An unnamed temporary file holding the bytes, read from its start; -1 on failure.
int anonymousFileWith(const std::string& bytes) {
    std::string path = (std::filesystem::temp_directory_path() / "mk-speech-XXXXXX").string();
    const int fd = mkstemp(path.data());
    if (fd < 0) {
        return -1;
    }
    unlink(path.c_str());
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            close(fd);
            return -1;
        }
        written += static_cast<std::size_t>(n);
    }
    if (lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

WavPlayer::WavPlayer(std::function<void()> onEnded) : onEnded_(std::move(onEnded)) {}

WavPlayer::~WavPlayer() {
    stop();
}

void WavPlayer::stop() {
    {
        // Until it is reaped the process keeps its id, so the signal cannot reach another.
        std::lock_guard lock(mutex_);
        if (child_ > 0) {
            kill(child_, SIGTERM);
        }
    }
    if (reaper_.joinable()) {
        reaper_.join();
    }
}

void WavPlayer::reap(pid_t child) {
    // Waits without reaping, so that stop() may still signal the process meanwhile.
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) != 0 &&
           errno == EINTR) {
    }
    {
        std::lock_guard lock(mutex_);
        waitpid(child, nullptr, 0);
        child_ = 0;
    }
    if (onEnded_) {
        onEnded_();
    }
}

int WavPlayer::play(const std::string& wavBytes) {
    stop();
    const int fd = anonymousFileWith(wavBytes);
    if (fd < 0) {
        return kOutputFailed;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, STDIN_FILENO);
    // A machine without a sound device makes the player complain; the library stays quiet.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char play[] = "play";
    char quiet[] = "-q";
    char type[] = "-t";
    char wav[] = "wav";
    char fromStdin[] = "-";
    char* argv[] = {play, quiet, type, wav, fromStdin, nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "play", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fd);
    if (spawned != 0) {
        return kNoEngine;
    }
    {
        std::lock_guard lock(mutex_);
        child_ = pid;
    }
    // The reaper takes no signal meant for the program's own threads.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    try {
        reaper_ = std::thread([this, pid] { reap(pid); });
    } catch (...) {
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        // No thread: the sound is cut short rather than its process left a zombie.
        kill(pid, SIGTERM);
        reap(pid);
        return kNoEngine;
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return kOk;
}

}  // namespace mk::speech
