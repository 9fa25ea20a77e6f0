/*
 * Speaks kana through a speech library that is opened on the first speak() and kept, with one
 * engine, until release() or destruction. speak() calls load() when the play entry is unset, then
 * creates an engine if there is none.
 */
#include "platform/linux/notify/Voice.h"

#include <dlfcn.h>

#include <filesystem>

namespace mk::lnx {

namespace {

constexpr int kNormalPace = 100;

template <typename Entry>
Entry entry(void* library, const char* name) {
    return reinterpret_cast<Entry>(dlsym(library, name));
}

}  // namespace

std::string defaultSpeechLibraryPath() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path() / "f1" / "libAquesTalkDa.so").string();
}

Voice::Voice(std::string libraryPath) : path_(std::move(libraryPath)) {}

Voice::~Voice() {
    release();
}

// Opens the library only if no handle is held, then looks up all three entry points; true needs
// every one of them.
bool Voice::load() {
    if (library_ == nullptr) {
        // A full path: dlopen then never searches the library path.
        library_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library_ == nullptr) {
            return false;
        }
    }
    create_ = entry<CreateEntry>(library_, "AquesTalkDa_Create");
    play_ = entry<PlayEntry>(library_, "AquesTalkDa_Play");
    release_ = entry<ReleaseEntry>(library_, "AquesTalkDa_Release");
    return create_ != nullptr && play_ != nullptr && release_ != nullptr;
}

SpeechResult Voice::speak(const std::string& kanaUtf8) {
    if (play_ == nullptr && !load()) {
        return SpeechResult::NoVoiceData;
    }
    // Engine 0 means none. After a failed creation it stays 0, so the next speak() tries again.
    if (engine_ == 0) {
        engine_ = create_();
        if (engine_ == 0) {
            return SpeechResult::NoEngine;
        }
    }
    return play_(engine_, kanaUtf8.c_str(), kNormalPace, nullptr, 0, 0) == 0 ? SpeechResult::Spoken
                                                                             : SpeechResult::Failed;
}

// The engine goes first, because its release function lies in the library closed below. With
// everything reset, a second call does nothing, and the null play_ sends the next speak() back
// through load().
void Voice::release() {
    if (engine_ != 0 && release_ != nullptr) {
        release_(engine_);
    }
    engine_ = 0;
    create_ = nullptr;
    play_ = nullptr;
    release_ = nullptr;
    if (library_ != nullptr) {
        dlclose(library_);
        library_ = nullptr;
    }
}

}  // namespace mk::lnx
