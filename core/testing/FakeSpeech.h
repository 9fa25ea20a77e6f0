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
    void release() override { ++releases; }

    SpeechResult result = SpeechResult::Spoken;
    std::vector<std::string> spoken;
    int releases = 0;
};

}  // namespace mk::testing
