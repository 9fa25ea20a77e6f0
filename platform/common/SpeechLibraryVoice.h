#pragma once
// The voice over our speech library (f1/AquesTalkDa.dll on Windows, f1/libAquesTalkDa.so on
// Linux), shared by the backends. Each backend only opens the library and calls its entry
// points; the rules of loading, retrying and releasing live here.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/notify/Voice.h"

namespace mk {

// One loaded speech library. Destroying it unloads the library, so an entry point can only be
// called while the object that found it lives.
class ISpeechModule {
public:
    virtual ~ISpeechModule() = default;
    // Looks up Create, Play and Release, in that order; false at the first one missing.
    virtual bool resolve() = 0;
    // A new engine instance; 0 when the library could not make one.
    virtual std::uint32_t create() = 0;
    // Speaks a kana text (UTF-8; the backend converts it to what the library reads). 0 when
    // the engine took the text.
    virtual std::int32_t play(std::uint32_t engine, const std::string& kana, int speed) = 0;
    virtual void release(std::uint32_t engine) = 0;
};

// Opens the library at a full path; null when it cannot be loaded.
using SpeechModuleOpener = std::function<std::unique_ptr<ISpeechModule>(const std::string&)>;

class SpeechLibraryVoice : public IVoice {
public:
    SpeechLibraryVoice(std::string libraryPath, SpeechModuleOpener open)
        : path_(std::move(libraryPath)), open_(std::move(open)) {}
    // Without a message pass in between: by now no message loop runs any more.
    ~SpeechLibraryVoice() override {
        releaseEngine();
        unloadLibrary();
    }
    SpeechLibraryVoice(const SpeechLibraryVoice&) = delete;
    SpeechLibraryVoice& operator=(const SpeechLibraryVoice&) = delete;

    // Loads the library on first use. A library that is missing is looked for again next time;
    // one that lacks an entry point stays loaded and is searched again; an engine is made
    // once and kept.
    SpeechResult speak(const std::string& kana) override;
    void releaseEngine() override;
    void unloadLibrary() override;

private:
    std::string path_;
    SpeechModuleOpener open_;
    std::unique_ptr<ISpeechModule> module_;
    bool resolved_ = false;
    std::uint32_t engine_ = 0;
};

}  // namespace mk
