// The speech library on Windows: f1\AquesTalkDa.dll loaded by its full path, its three entry
// points called with the standard calling convention, and the text handed over in the ANSI
// code page.

#include <windows.h>

#include <memory>
#include <string>

#include "platform/common/SpeechLibraryVoice.h"
#include "platform/win32/notify/SpeechServices.h"
#include "platform/win32/common/Handles.h"
#include "platform/win32/common/Unicode.h"

namespace mk::win {

namespace {

using CreateEntry = unsigned(__stdcall*)();
using PlayEntry = int(__stdcall*)(unsigned, const char*, int, HWND, unsigned, unsigned);
using ReleaseEntry = void(__stdcall*)(unsigned);

// Owns the loaded library and the entry points found in it. The three calls go straight through
// the stored pointers, so resolve() must have returned true before any of them is used.
class DllSpeechModule : public ISpeechModule {
public:
    explicit DllSpeechModule(UniqueModule module) : module_(std::move(module)) {}

    // Each lookup runs only if the one before it succeeded, so a non-null release_ proves that all
    // three were found.
    bool resolve() override {
        create_ = procAddress<CreateEntry>(module_.get(), "AquesTalkDa_Create");
        play_ = create_ ? procAddress<PlayEntry>(module_.get(), "AquesTalkDa_Play") : nullptr;
        release_ =
            play_ ? procAddress<ReleaseEntry>(module_.get(), "AquesTalkDa_Release") : nullptr;
        return release_ != nullptr;
    }
    std::uint32_t create() override { return create_(); }
    std::int32_t play(std::uint32_t engine, const std::string& kana, int speed) override {
        // The converted string is a temporary that lives until the end of this statement, so its
        // pointer is valid only during the call.
        return play_(engine, toAnsiCodePage(kana).c_str(), speed, nullptr, 0, 0);
    }
    void release(std::uint32_t engine) override { release_(engine); }

private:
    // The entry points below lead into this module and are valid only while it stays loaded.
    UniqueModule module_;
    CreateEntry create_ = nullptr;
    PlayEntry play_ = nullptr;
    ReleaseEntry release_ = nullptr;
};

}  // namespace

std::string toAnsiCodePage(const std::string& utf8) {
    const std::wstring text = widen(utf8);
    // WideCharToMultiByte reports failure for a length of zero, so empty text is answered here.
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    // The first call only measures. As the length is passed explicitly, no terminator is counted:
    // three kana that take two bytes each give n = 6.
    const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

std::unique_ptr<ISpeechModule> openSpeechModule(const std::string& path) {
    UniqueModule module(LoadLibraryW(widen(path).c_str()));
    if (!module) {
        return nullptr;
    }
    return std::make_unique<DllSpeechModule>(std::move(module));
}

std::unique_ptr<IVoice> makeVoice(const std::string& programFolder) {
    // The folder is joined without a separator, so it must end with a backslash.
    return std::make_unique<SpeechLibraryVoice>(programFolder + "f1\\AquesTalkDa.dll",
                                                openSpeechModule);
}

}  // namespace mk::win
