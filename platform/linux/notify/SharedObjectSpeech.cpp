/*
 * Opens the speech library with dlopen and offers its three entry points as an ISpeechModule.
 * makeVoice() gives SpeechLibraryVoice the opening function rather than an open library, so the
 * voice can open it again after unloading. A module must pass resolve() before its other methods
 * are called, since they use the resolved pointers unchecked.
 */
#include "platform/linux/notify/SharedObjectSpeech.h"

#include <dlfcn.h>

#include <filesystem>

namespace mk::lnx {

namespace {

// unique_ptr skips this for a null handle, so a failed dlopen is never closed.
struct LibraryCloser {
    void operator()(void* library) const { dlclose(library); }
};
using UniqueLibrary = std::unique_ptr<void, LibraryCloser>;

template <typename Entry>
Entry entry(void* library, const char* name) {
    return reinterpret_cast<Entry>(dlsym(library, name));
}

class SharedObjectSpeech : public ISpeechModule {
public:
    explicit SharedObjectSpeech(UniqueLibrary library) : library_(std::move(library)) {}

    // Each lookup runs only if the one before it succeeded, so a non-null release_ proves that all
    // three were found.
    bool resolve() override {
        create_ = entry<CreateEntry>(library_.get(), "AquesTalkDa_Create");
        play_ = create_ ? entry<PlayEntry>(library_.get(), "AquesTalkDa_Play") : nullptr;
        release_ = play_ ? entry<ReleaseEntry>(library_.get(), "AquesTalkDa_Release") : nullptr;
        return release_ != nullptr;
    }
    std::uint32_t create() override { return create_(); }
    std::int32_t play(std::uint32_t engine, const std::string& kana, int speed) override {
        return play_(engine, kana.c_str(), speed, nullptr, 0, 0);
    }
    void release(std::uint32_t engine) override { release_(engine); }

private:
    using CreateEntry = unsigned (*)();
    using PlayEntry = int (*)(unsigned, const char*, int, void*, unsigned, unsigned);
    using ReleaseEntry = void (*)(unsigned);

    // The pointers below lead into this library and are valid only while it is open. Destroying
    // the module closes it without releasing an engine; that has to happen earlier, through
    // release().
    UniqueLibrary library_;
    CreateEntry create_ = nullptr;
    PlayEntry play_ = nullptr;
    ReleaseEntry release_ = nullptr;
};

}  // namespace

std::string defaultSpeechLibraryPath() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path() / "f1" / "libAquesTalkDa.so").string();
}

std::unique_ptr<ISpeechModule> openSharedObjectSpeech(const std::string& path) {
    // A full path: dlopen then never searches the library path.
    UniqueLibrary library(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!library) {
        return nullptr;
    }
    return std::make_unique<SharedObjectSpeech>(std::move(library));
}

std::unique_ptr<IVoice> makeVoice(const std::string& libraryPath) {
    return std::make_unique<SpeechLibraryVoice>(libraryPath, openSharedObjectSpeech);
}

}  // namespace mk::lnx
