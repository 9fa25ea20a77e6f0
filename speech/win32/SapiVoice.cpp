/*
 * Speaks Japanese through SAPI in two ways: an instance keeps one voice and talks asynchronously,
 * while rendering makes a voice of its own, writes a WAV file and blocks until it is done. Both
 * find their voice through the same search and turn the caller's speed into a SAPI rate. SAPI
 * failures become error codes that tell engine, voice, output and speech apart.
 */
#include "speech/win32/SapiVoice.h"

#include "speech/ErrorCodes.h"
#include "speech/Pace.h"
#include "speech/win32/SapiGuids.h"

namespace mk::speech {

namespace {

// Desktop voices first; Windows 10 may keep its Japanese voices only in the OneCore category.
constexpr const wchar_t* kVoiceCategories[] = {
    SPCAT_VOICES,
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech_OneCore\\Voices",
};

ComPtr<ISpObjectToken> japaneseVoiceToken() {
    for (const wchar_t* id : kVoiceCategories) {
        ComPtr<ISpObjectTokenCategory> category;
        if (FAILED(CoCreateInstance(CLSID_SpObjectTokenCategory, nullptr, CLSCTX_ALL,
                                    IID_ISpObjectTokenCategory, category.putVoid())) ||
            FAILED(category->SetId(id, FALSE))) {
            continue;
        }
        ComPtr<IEnumSpObjectTokens> tokens;
        // 411 is the hexadecimal language id of Japanese, 0x0411.
        if (FAILED(category->EnumTokens(L"Language=411", nullptr, tokens.put())) || !tokens) {
            continue;
        }
        ComPtr<ISpObjectToken> token;
        // Next answers S_FALSE, which SUCCEEDED would accept, when it has no token to give.
        if (tokens->Next(1, token.put(), nullptr) == S_OK && token) {
            return token;
        }
    }
    return {};
}

// A voice speaking Japanese, or the reason there is none.
int makeJapaneseVoice(ComPtr<ISpVoice>& voice) {
    if (FAILED(
            CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice, voice.putVoid()))) {
        return kNoEngine;
    }
    const ComPtr<ISpObjectToken> token = japaneseVoiceToken();
    if (!token || FAILED(voice->SetVoice(token.get()))) {
        // The caller's pointer must not keep a voice that is not Japanese: ensureVoice() takes a
        // non-null voice_ as ready and would return kOk on the next call.
        voice.reset();
        return kNoVoice;
    }
    return kOk;
}

}  // namespace

SapiVoice::SapiVoice() = default;

SapiVoice::~SapiVoice() {
    if (voice_) {
        voice_->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
    }
}

// Creates the voice on first use. A failure is not remembered, so each later speak() tries again,
// while the apartment is kept and entered only once.
int SapiVoice::ensureVoice() {
    if (voice_) {
        return kOk;
    }
    // The program's thread already has an apartment; this only adds a balanced reference.
    if (!apartment_) {
        apartment_.emplace();
    }
    return makeJapaneseVoice(voice_);
}

int SapiVoice::speak(const std::wstring& reading, int speed) {
    if (const int result = ensureVoice(); result != kOk) {
        return result;
    }
    voice_->SetRate(sapiRate(speed));
    // SPF_ASYNC returns before the speech ends, so kOk means accepted, not spoken. SPF_IS_NOT_XML
    // has any "<" in the reading taken as text, not markup.
    const HRESULT hr =
        voice_->Speak(reading.c_str(), SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML, nullptr);
    return SUCCEEDED(hr) ? kOk : kSpeakFailed;
}

int renderWavWithSapi(const std::wstring& reading, int speed, const std::wstring& wavPath) {
    const ComApartment apartment;
    ComPtr<ISpVoice> voice;
    if (const int result = makeJapaneseVoice(voice); result != kOk) {
        return result;
    }
    ComPtr<ISpStream> stream;
    // The derived fields must agree: 1 channel of 16 bits makes blocks of 2 bytes, and 22050 of
    // them a second make 44100 bytes.
    WAVEFORMATEX format{
        .wFormatTag = WAVE_FORMAT_PCM,
        .nChannels = 1,
        .nSamplesPerSec = 22050,
        .nAvgBytesPerSec = 22050 * 2,
        .nBlockAlign = 2,
        .wBitsPerSample = 16,
        .cbSize = 0,
    };
    if (FAILED(CoCreateInstance(CLSID_SpStream, nullptr, CLSCTX_ALL, IID_ISpStream,
                                stream.putVoid())) ||
        FAILED(stream->BindToFile(wavPath.c_str(), SPFM_CREATE_ALWAYS, &SPDFID_WaveFormatEx,
                                  &format, 0)) ||
        FAILED(voice->SetOutput(stream.get(), TRUE))) {
        return kOutputFailed;
    }
    voice->SetRate(sapiRate(speed));
    const HRESULT hr = voice->Speak(reading.c_str(), SPF_IS_NOT_XML, nullptr);
    // Closed before either result is checked, so the file is finished even when speaking failed;
    // the speech error is then the one reported.
    const HRESULT closed = stream->Close();
    if (FAILED(hr)) {
        return kSpeakFailed;
    }
    return SUCCEEDED(closed) ? kOk : kOutputFailed;
}

}  // namespace mk::speech
