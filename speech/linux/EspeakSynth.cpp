#include "speech/linux/EspeakSynth.h"

#include "speech/ErrorCodes.h"
#include "speech/Pace.h"

#include <espeak-ng/speak_lib.h>

namespace mk::speech {

namespace {

// eSpeak hands rendered samples to this callback; the vector travels in the call's user data.
int collectSamples(short* wave, int count, espeak_EVENT* events) {
    if (wave != nullptr && count > 0 && events != nullptr && events->user_data != nullptr) {
        auto* samples = static_cast<std::vector<std::int16_t>*>(events->user_data);
        samples->insert(samples->end(), wave, wave + count);
    }
    return 0;
}

}  // namespace

EspeakSynth::~EspeakSynth() {
    std::lock_guard lock(mutex_);
    if (initialised_) {
        espeak_Terminate();
    }
}

// eSpeak's own sound output is not used: switching a session between output modes makes it
// speak the remains of a cancelled text before the next one, and restarting it crashes.
bool EspeakSynth::prepare(int speed) {
    if (!initialised_) {
        sampleRate_ = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
        if (sampleRate_ <= 0) {
            return false;
        }
        initialised_ = true;
        // Selecting by name ("ja") succeeds but leaves eSpeak silent; by language it speaks.
        espeak_VOICE japanese{};
        japanese.languages = "ja";
        if (espeak_SetVoiceByProperties(&japanese) != EE_OK) {
            return false;
        }
        espeak_SetSynthCallback(collectSamples);
    }
    return espeak_SetParameter(espeakRATE, espeakWordsPerMinute(speed), 0) == EE_OK;
}

int EspeakSynth::render(const std::string& reading, int speed, std::vector<std::int16_t>& samples,
                        int& sampleRate) {
    std::lock_guard lock(mutex_);
    if (!prepare(speed)) {
        return kNoEngine;
    }
    samples.clear();
    sampleRate = sampleRate_;
    const auto result = espeak_Synth(reading.c_str(), reading.size() + 1, 0, POS_CHARACTER, 0,
                                     espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, &samples);
    return result == EE_OK ? kOk : kSpeakFailed;
}

}  // namespace mk::speech
