#pragma once
// The speech library, loaded by its full path on first use and released with the object.

#include <string>

namespace mk::lnx {

enum class SpeechResult { Spoken, NoVoiceData, NoEngine, Failed };

// <folder of the running program>/f1/libAquesTalkDa.so
std::string defaultSpeechLibraryPath();

class Voice {
public:
    explicit Voice(std::string libraryPath = defaultSpeechLibraryPath());
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // Starts speaking the kana text (UTF-8) at the normal pace. NoVoiceData: the library or
    // one of its entry points is missing; NoEngine: it made no engine; Failed: it refused the
    // text. A library without its entry points stays loaded and is asked again next time.
    SpeechResult speak(const std::string& kanaUtf8);
    // Stops the engine and unloads the library; the next speak() loads it again.
    void release();

private:
    using CreateEntry = unsigned (*)();
    using PlayEntry = int (*)(unsigned, const char*, int, void*, unsigned, unsigned);
    using ReleaseEntry = void (*)(unsigned);

    bool load();

    std::string path_;
    void* library_ = nullptr;
    CreateEntry create_ = nullptr;
    PlayEntry play_ = nullptr;
    ReleaseEntry release_ = nullptr;
    unsigned engine_ = 0;
};

}  // namespace mk::lnx
