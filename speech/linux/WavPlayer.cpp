#include "speech/linux/WavPlayer.h"

#include "speech/ErrorCodes.h"

#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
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

WavPlayer::~WavPlayer() {
    stop();
}

void WavPlayer::stop() {
    if (child_ > 0) {
        kill(child_, SIGTERM);
        waitpid(child_, nullptr, 0);
        child_ = 0;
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
    child_ = pid;
    return kOk;
}

}  // namespace mk::speech
