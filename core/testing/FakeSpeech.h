#pragma once
// A voice that records what it was asked to say.

#include <string>
#include <vector>

#include "core/notify/Voice.h"

namespace mk::testing {

class FakeVoice : public IVoice {
public:
    SpeechResult speak(const std::string& kana) override {
        spoken.push_back(kana);
        return result;
    }
    void releaseEngine() override { log.push_back("releaseEngine"); }
    void unloadLibrary() override { log.push_back("unloadLibrary"); }

    SpeechResult result = SpeechResult::Spoken;
    std::vector<std::string> spoken;
    std::vector<std::string> log;  // releases and unloads, in order
};

}  // namespace mk::testing
