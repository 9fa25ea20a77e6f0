// The library's entry points on Linux: eSpeak NG renders, each instance plays through its own
// player.

#include "speech/AquesTalkDa.h"
#include "speech/ErrorCodes.h"
#include "speech/InstanceRegistry.h"
#include "speech/Reading.h"
#include "speech/Wav.h"
#include "speech/linux/EspeakSynth.h"
#include "speech/linux/WavPlayer.h"

#include <fstream>

namespace mk::speech {
namespace {

// Everything the library keeps between calls.
struct LibraryState {
    InstanceRegistry<WavPlayer> instances;
    EspeakSynth synth;
};

LibraryState& library() {
    static LibraryState state;
    return state;
}

}  // namespace
}  // namespace mk::speech

using namespace mk::speech;

// No exception may cross into the caller: each entry point turns one into its failure result.

unsigned AquesTalkDa_Create() {
    try {
        return library().instances.add(std::make_shared<WavPlayer>());
    } catch (...) {
        return 0;
    }
}

int AquesTalkDa_Play(unsigned hMe, const char* koe, int iSpeed, void*, unsigned, unsigned) {
    try {
        const auto player = library().instances.find(hMe);
        if (!player) {
            return kUnknownInstance;
        }
        const std::string reading = koe ? speechReading(koe) : std::string{};
        if (reading.empty()) {
            return kNoText;
        }
        std::vector<std::int16_t> samples;
        int sampleRate = 0;
        if (const int result = library().synth.render(reading, iSpeed, samples, sampleRate);
            result != kOk) {
            return result;
        }
        return player->play(wavFileBytes(samples, sampleRate));
    } catch (...) {
        return kSpeakFailed;
    }
}

void AquesTalkDa_Release(unsigned hMe) {
    try {
        // The player stops its sound as it goes.
        library().instances.remove(hMe);
    } catch (...) {
    }
}

int AquesTalkDa_RenderWav(const char* koeUtf8, int iSpeed, const char* wavPath) {
    try {
        const std::string reading = koeUtf8 ? speechReading(koeUtf8) : std::string{};
        if (reading.empty() || wavPath == nullptr || *wavPath == '\0') {
            return kNoText;
        }
        std::vector<std::int16_t> samples;
        int sampleRate = 0;
        if (const int result = library().synth.render(reading, iSpeed, samples, sampleRate);
            result != kOk) {
            return result;
        }
        std::ofstream file(wavPath, std::ios::binary | std::ios::trunc);
        file << wavFileBytes(samples, sampleRate);
        file.close();
        return file ? kOk : kOutputFailed;
    } catch (...) {
        return kOutputFailed;
    }
}
