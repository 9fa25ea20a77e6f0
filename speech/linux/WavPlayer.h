#pragma once
// Plays a WAV file on the sound device through sox's "play" in a child process, so the caller
// does not wait. One player per engine instance, used by one thread at a time; a new sound cuts
// off the one before.

#include <string>
#include <sys/types.h>

namespace mk::speech {

class WavPlayer {
public:
    WavPlayer() = default;
    ~WavPlayer();
    WavPlayer(const WavPlayer&) = delete;
    WavPlayer& operator=(const WavPlayer&) = delete;

    // Starts playing the file's bytes; 0, or an error code when no player can be started.
    int play(const std::string& wavBytes);
    // Ends the sound in progress, if any.
    void stop();

private:
    pid_t child_ = 0;
};

}  // namespace mk::speech
