#pragma once
// The voice: our speech library f1\AquesTalkDa.dll, loaded at run time.

#include <memory>
#include <string>

#include "core/notify/Voice.h"
#include "platform/common/SpeechLibraryVoice.h"

namespace mk::win {

// The speech library f1\AquesTalkDa.dll in the program's folder.
std::unique_ptr<IVoice> makeVoice(const std::string& programFolder);
std::unique_ptr<ISpeechModule> openSpeechModule(const std::string& path);
// UTF-8 to the system's ANSI code page (Shift-JIS on a Japanese system).
std::string toAnsiCodePage(const std::string& utf8);

}  // namespace mk::win
