#include "speech/linux/EspeakSynth.h"

#include "speech/ErrorCodes.h"
#include "speech/Pace.h"

#include <espeak-ng/espeak_ng.h>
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

int synthesize(const std::string& text, void* userData) {
    const auto result = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                     espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, userData);
    return result == EE_OK ? kOk : kSpeakFailed;
}

}  // namespace

EspeakSynth::~EspeakSynth() {
    std::lock_guard lock(mutex_);
    if (initialised_) {
        espeak_Cancel();
        espeak_Terminate();
    }
}

bool EspeakSynth::prepare(Mode mode, int speed) {
    if (!initialised_) {
        sampleRate_ = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
        if (sampleRate_ <= 0) {
            return false;
        }
        initialised_ = true;
        mode_ = Mode::Memory;
        // Selecting by name ("ja") succeeds but leaves eSpeak silent; by language it speaks.
        espeak_VOICE japanese{};
        japanese.languages = "ja";
        if (espeak_SetVoiceByProperties(&japanese) != EE_OK) {
            return false;
        }
        espeak_SetSynthCallback(collectSamples);
    }
    if (mode != mode_) {
        espeak_Cancel();
        const auto output = mode == Mode::Device ? ENOUTPUT_MODE_SPEAK_AUDIO
                                                 : ENOUTPUT_MODE_SYNCHRONOUS;
        if (espeak_ng_InitializeOutput(output, 0, nullptr) != ENS_OK) {
            mode_ = Mode::None;
            return false;
        }
        mode_ = mode;
    }
    return espeak_SetParameter(espeakRATE, espeakWordsPerMinute(speed), 0) == EE_OK;
}

int EspeakSynth::speak(std::uint32_t owner, const std::string& reading, int speed) {
    std::lock_guard lock(mutex_);
    if (!prepare(Mode::Device, speed)) {
        return kNoEngine;
    }
    espeak_Cancel();
    speaker_ = owner;
    return synthesize(reading, nullptr);
}

void EspeakSynth::stop(std::uint32_t owner) {
    std::lock_guard lock(mutex_);
    if (initialised_ && speaker_ == owner) {
        espeak_Cancel();
        speaker_ = 0;
    }
}

int EspeakSynth::render(const std::string& reading, int speed, std::vector<std::int16_t>& samples,
                        int& sampleRate) {
    std::lock_guard lock(mutex_);
    if (!prepare(Mode::Memory, speed)) {
        return kNoEngine;
    }
    speaker_ = 0;
    samples.clear();
    sampleRate = sampleRate_;
    return synthesize(reading, &samples);
}

}  // namespace mk::speech
