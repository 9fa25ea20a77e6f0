/*
 * Speaks text by loading the library, finding its functions and making an engine, each only when
 * not already done. A failed step leaves the earlier ones in place, so the next call resumes
 * there.
 */
#include "platform/common/SpeechLibraryVoice.h"

namespace mk {

namespace {
// The library's normal speaking speed.
constexpr int kSpeed = 100;
}  // namespace

SpeechResult SpeechLibraryVoice::speak(const std::string& kana) {
    if (!module_) {
        module_ = open_(path_);
        if (!module_) {
            return SpeechResult::NoVoiceData;
        }
    }
    if (!resolved_) {
        resolved_ = module_->resolve();
        if (!resolved_) {
            return SpeechResult::NoVoiceData;
        }
    }
    if (engine_ == 0) {
        engine_ = module_->create();
        if (engine_ == 0) {
            return SpeechResult::NoEngine;
        }
    }
    return module_->play(engine_, kana, kSpeed) == 0 ? SpeechResult::Spoken : SpeechResult::Failed;
}

void SpeechLibraryVoice::releaseEngine() {
    if (module_ && engine_ != 0) {
        module_->release(engine_);
    }
    // Zero means no engine, so a second release does nothing.
    engine_ = 0;
}

void SpeechLibraryVoice::unloadLibrary() {
    releaseEngine();  // an engine never outlives its library
    resolved_ = false;
    module_.reset();
}

}  // namespace mk
