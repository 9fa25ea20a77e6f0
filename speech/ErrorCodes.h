#pragma once
// The non-zero results of AquesTalkDa_Play and AquesTalkDa_RenderWav.

namespace mk::speech {

enum ErrorCode : int {
    kOk = 0,
    kUnknownInstance = 100,  // the handle was never made or is already released
    kNoText = 101,           // null text, or nothing left to say after reading it
    kNoEngine = 200,         // the system's speech engine cannot be used
    kNoVoice = 201,          // no Japanese voice is installed
    kSpeakFailed = 202,      // the engine refused the text
    kOutputFailed = 203,     // the WAV file cannot be written
};

}  // namespace mk::speech
