#pragma once
// Fakes of the speech library loader and the code-page conversion.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/notify/SpeechLibrary.h"

namespace mk::testing {

class FakeSpeechLibraryLoader : public ISpeechLibraryLoader {
public:
    std::uintptr_t load(const std::string& path) override {
        calls.push_back("load:" + path);
        return loadable ? 0x1000 : 0;
    }
    void* lookup(std::uintptr_t, const char* name) override {
        calls.push_back(std::string("lookup:") + name);
        return exported.count(name) ? static_cast<void*>(&token_) : nullptr;
    }
    void unload(std::uintptr_t) override { calls.push_back("unload"); }
    std::uint32_t callCreate(void*) override {
        calls.push_back("create");
        return createResult;
    }
    std::int32_t callPlay(void*, std::uint32_t hMe, const std::string& koe, std::int32_t iSpeed,
                          std::uintptr_t hWnd, std::uint32_t msg, std::uint32_t dwUser) override {
        calls.push_back("play");
        played.push_back(koe);
        lastArgs = {hMe, static_cast<std::uint32_t>(iSpeed), static_cast<std::uint32_t>(hWnd), msg,
                    dwUser};
        return playResult;
    }
    void callRelease(void*, std::uint32_t hMe) override {
        calls.push_back("release:" + std::to_string(hMe));
    }

    bool loadable = true;
    std::set<std::string> exported{"AquesTalkDa_Create", "AquesTalkDa_Play", "AquesTalkDa_Release"};
    std::uint32_t createResult = 7;
    std::int32_t playResult = 0;
    std::vector<std::string> calls;
    std::vector<std::string> played;
    std::vector<std::uint32_t> lastArgs;

private:
    int token_ = 0;
};

// Marks converted text so tests can see that the conversion happened.
class FakeCodePage : public ICodePage {
public:
    std::string toAnsi(const std::string& utf8) override { return "ansi:" + utf8; }
};

}  // namespace mk::testing
