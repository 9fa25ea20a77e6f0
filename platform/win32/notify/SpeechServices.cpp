#include "platform/win32/Services.h"

namespace mk::win {

// Placeholder until the notifications' Windows side lands.
namespace {
class StubLoader : public ISpeechLibraryLoader {
public:
    std::uintptr_t load(const std::string&) override { return 0; }
    void* lookup(std::uintptr_t, const char*) override { return nullptr; }
    void unload(std::uintptr_t) override {}
    std::uint32_t callCreate(void*) override { return 0; }
    std::int32_t callPlay(void*, std::uint32_t, const std::string&, std::int32_t, std::uintptr_t,
                          std::uint32_t, std::uint32_t) override {
        return 1;
    }
    void callRelease(void*, std::uint32_t) override {}
};
class StubCodePage : public ICodePage {
public:
    std::string toAnsi(const std::string& s) override { return s; }
};
}  // namespace

std::unique_ptr<ISpeechLibraryLoader> makeSpeechLibraryLoader() {
    return std::make_unique<StubLoader>();
}
std::unique_ptr<ICodePage> makeCodePage() { return std::make_unique<StubCodePage>(); }

}  // namespace mk::win
