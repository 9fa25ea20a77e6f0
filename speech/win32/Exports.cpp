// The library's entry points on Windows, over SAPI.

#include "speech/AquesTalkDa.h"
#include "speech/ErrorCodes.h"
#include "speech/InstanceRegistry.h"
#include "speech/Reading.h"
#include "speech/win32/SapiVoice.h"
#include "speech/win32/WideText.h"

#include <windows.h>

#include <string>

namespace mk::speech {
namespace {

// Never destroyed: an instance left at unload would otherwise release COM objects from DllMain,
// under the loader lock.
InstanceRegistry<SapiVoice>& instances() {
    static auto* registry = new InstanceRegistry<SapiVoice>;
    return *registry;
}

}  // namespace
}  // namespace mk::speech

using namespace mk::speech;

// No exception may cross into the caller: each entry point turns one into its failure result.

unsigned __stdcall AquesTalkDa_Create() {
    try {
        return instances().add(std::make_shared<SapiVoice>());
    } catch (...) {
        return 0;
    }
}

int __stdcall AquesTalkDa_Play(unsigned hMe, const char* koe, int iSpeed, void*, unsigned,
                               unsigned) {
    try {
        const auto voice = instances().find(hMe);
        if (!voice) {
            return kUnknownInstance;
        }
        const std::string reading = koe ? speechReading(narrow(fromAnsi(koe))) : "";
        if (reading.empty()) {
            return kNoText;
        }
        return voice->speak(widen(reading), iSpeed);
    } catch (...) {
        return kSpeakFailed;
    }
}

void __stdcall AquesTalkDa_Release(unsigned hMe) {
    try {
        instances().remove(hMe);
    } catch (...) {
    }
}

int __stdcall AquesTalkDa_RenderWav(const char* koeUtf8, int iSpeed, const char* wavPath) {
    try {
        const std::string reading = koeUtf8 ? speechReading(koeUtf8) : "";
        if (reading.empty() || wavPath == nullptr || *wavPath == '\0') {
            return kNoText;
        }
        return renderWavWithSapi(widen(reading), iSpeed, widen(wavPath));
    } catch (...) {
        return kSpeakFailed;
    }
}
