#pragma once
// The process's one eSpeak NG session (the library keeps its state per process). Calls are
// serialised; speaking to the sound device runs on eSpeak's own thread.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace mk::speech {

class EspeakSynth {
public:
    EspeakSynth() = default;
    ~EspeakSynth();
    EspeakSynth(const EspeakSynth&) = delete;
    EspeakSynth& operator=(const EspeakSynth&) = delete;

    // Starts speaking the kana reading on the sound device; 0 or an error code. `owner` is the
    // instance that speaks, so that releasing it stops only its own speech.
    int speak(std::uint32_t owner, const std::string& reading, int speed);
    // Stops the speech if `owner` started it.
    void stop(std::uint32_t owner);
    // Speaks the reading into memory and waits for the end; 0 or an error code.
    int render(const std::string& reading, int speed, std::vector<std::int16_t>& samples,
               int& sampleRate);

private:
    enum class Mode { None, Device, Memory };
    // Under the lock: makes sure eSpeak runs in `mode` with the Japanese voice.
    bool prepare(Mode mode, int speed);

    std::mutex mutex_;
    Mode mode_ = Mode::None;
    bool initialised_ = false;
    int sampleRate_ = 0;
    std::uint32_t speaker_ = 0;
};

}  // namespace mk::speech
