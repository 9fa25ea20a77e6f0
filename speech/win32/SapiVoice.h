#pragma once
// One engine instance over SAPI's Japanese voice. Used on the thread that created it (the
// caller's COM apartment).

#include <optional>
#include <string>

#include "support/win32/Com.h"

struct ISpVoice;

namespace mk::speech {

using com::ComApartment;
using com::ComPtr;

class SapiVoice {
public:
    SapiVoice();
    ~SapiVoice();
    SapiVoice(const SapiVoice&) = delete;
    SapiVoice& operator=(const SapiVoice&) = delete;

    // Starts speaking the kana reading and returns at once; 0 or an error code. Any speech still
    // running is cut off first.
    int speak(const std::wstring& reading, int speed);

private:
    int ensureVoice();

    // Declared first so that the voice is released before the apartment ends.
    std::optional<ComApartment> apartment_;
    ComPtr<ISpVoice> voice_;
};

// Speaks the reading into a 16-bit mono WAV file and waits for the end; 0 or an error code.
int renderWavWithSapi(const std::wstring& reading, int speed, const std::wstring& wavPath);

}  // namespace mk::speech
