#pragma once
// Speaking a notice. The platform finds and loads its speech library; the core only asks.

#include <string>

namespace mk {

enum class SpeechResult {
    Spoken,
    NoVoiceData,  // the library or one of its entry points is missing
    NoEngine,     // the library is there but made no engine instance
    Failed,       // the engine refused the text
};

class IVoice {
public:
    virtual ~IVoice() = default;
    // Speaks a kana text (UTF-8, with the library's number tags). Loads the library on first
    // use; a failed load is tried again on the next call.
    virtual SpeechResult speak(const std::string& kana) = 0;
    // Releases the engine instance and keeps the library loaded: whatever the library queued
    // while releasing (a posted message, a queued call) still runs into its code, so the caller
    // lets one message pass run before it unloads.
    virtual void releaseEngine() = 0;
    // Unloads the library; the next speak loads it again.
    virtual void unloadLibrary() = 0;
};

}  // namespace mk
