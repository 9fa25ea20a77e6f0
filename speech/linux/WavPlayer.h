#pragma once
// Plays a WAV file on the sound device through sox's "play" in a child process, so the caller
// does not wait. One player per engine instance, used by one thread at a time; a new sound cuts
// off the one before.

#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>

namespace mk::speech {

class WavPlayer {
public:
    // onEnded runs on the player's own thread each time a player process has ended and been
    // reaped, whether its sound ran out or was cut off; it must not call back into the player.
    explicit WavPlayer(std::function<void()> onEnded = {});
    ~WavPlayer();
    WavPlayer(const WavPlayer&) = delete;
    WavPlayer& operator=(const WavPlayer&) = delete;

    // Starts playing the file's bytes; 0, or an error code when no player can be started.
    int play(const std::string& wavBytes);
    // Ends the sound in progress, if any, and waits until its process is gone.
    void stop();

private:
    void reap(pid_t child);

    std::function<void()> onEnded_;
    std::mutex mutex_;
    pid_t child_ = 0;  // the player process until it is reaped; guarded by mutex_
    // Waits for the player process and reaps it as it ends, so that none is left a zombie
    // until the next sound while the program runs on.
    std::thread reaper_;
};

}  // namespace mk::speech
