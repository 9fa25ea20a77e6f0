#pragma once
// The speech library on Linux: f1/libAquesTalkDa.so beside the program, opened by its full
// path with dlopen. The text goes over as UTF-8.

#include <memory>
#include <string>

#include "platform/common/SpeechLibraryVoice.h"

namespace mk::lnx {

// <folder of the running program>/f1/libAquesTalkDa.so
std::string defaultSpeechLibraryPath();

// Null when the library cannot be opened.
std::unique_ptr<ISpeechModule> openSharedObjectSpeech(const std::string& path);

// The voice over the library at a path.
std::unique_ptr<IVoice> makeVoice(const std::string& libraryPath = defaultSpeechLibraryPath());

}  // namespace mk::lnx
