#pragma once
// The process's one eSpeak NG session (the library keeps its state per process), rendering into
// memory. Calls are serialised.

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

    // Speaks the kana reading into memory and waits for the end; 0 or an error code.
    int render(const std::string& reading, int speed, std::vector<std::int16_t>& samples,
               int& sampleRate);

private:
    // Under the lock: makes sure eSpeak is set up with the Japanese voice at this speed.
    bool prepare(int speed);

    std::mutex mutex_;
    bool initialised_ = false;
    int sampleRate_ = 0;
};

}  // namespace mk::speech
