// The speech library's binding: loaded by path at run time, its three entry points called with
// the standard calling convention, and the code-page conversion of the text it reads.

#include <memory>
#include <string>

#include "platform/win32/Services.h"
#include "platform/win32/common/Unicode.h"

namespace mk::win {

namespace {

using CreateEntry = unsigned(__stdcall*)();
using PlayEntry = int(__stdcall*)(unsigned, const char*, int, HWND, unsigned, unsigned);
using ReleaseEntry = void(__stdcall*)(unsigned);

// The core keeps the entry points as opaque pointers; only this file knows their types.
template <typename Entry>
Entry entryAs(void* entry) {
    return reinterpret_cast<Entry>(entry);
}

class WinSpeechLibraryLoader : public ISpeechLibraryLoader {
public:
    std::uintptr_t load(const std::string& path) override {
        return reinterpret_cast<std::uintptr_t>(LoadLibraryW(widen(path).c_str()));
    }
    void* lookup(std::uintptr_t module, const char* name) override {
        return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(module), name));
    }
    void unload(std::uintptr_t module) override { FreeLibrary(reinterpret_cast<HMODULE>(module)); }
    std::uint32_t callCreate(void* entry) override { return entryAs<CreateEntry>(entry)(); }
    std::int32_t callPlay(void* entry, std::uint32_t hMe, const std::string& koe,
                          std::int32_t iSpeed, std::uintptr_t hWnd, std::uint32_t msg,
                          std::uint32_t dwUser) override {
        return entryAs<PlayEntry>(entry)(hMe, koe.c_str(), iSpeed, reinterpret_cast<HWND>(hWnd),
                                         msg, dwUser);
    }
    void callRelease(void* entry, std::uint32_t hMe) override { entryAs<ReleaseEntry>(entry)(hMe); }
};

class WinCodePage : public ICodePage {
public:
    std::string toAnsi(const std::string& utf8) override {
        const std::wstring text = widen(utf8);
        if (text.empty()) {
            return {};
        }
        const int size = static_cast<int>(text.size());
        const int n =
            WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
        std::string out(static_cast<std::size_t>(n), '\0');
        WideCharToMultiByte(CP_ACP, 0, text.data(), size, out.data(), n, nullptr, nullptr);
        return out;
    }
};

}  // namespace

std::unique_ptr<ISpeechLibraryLoader> makeSpeechLibraryLoader() {
    return std::make_unique<WinSpeechLibraryLoader>();
}

std::unique_ptr<ICodePage> makeCodePage() {
    return std::make_unique<WinCodePage>();
}

}  // namespace mk::win
