/*
 * Tries module loading, the silent voice and the code page conversion without needing the speech
 * library itself.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/common/SpeechLibraryVoice.h"
#include "platform/win32/notify/SpeechServices.h"

namespace mk {
namespace {

TEST(WindowsSpeechModule, OpensByPathAndFindsOnlyTheLibrarysNames) {
    EXPECT_EQ(win::openSpeechModule("C:\\no such folder\\f1\\AquesTalkDa.dll"), nullptr);
    // kernel32.dll loads but has none of the speech entry points, so opening succeeds and
    // resolve() fails.
    auto module = win::openSpeechModule("kernel32.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_FALSE(module->resolve());
}

TEST(WindowsSpeechModule, AMissingLibraryMeansNoVoiceData) {
    auto voice = win::makeVoice("C:\\no such folder\\");
    EXPECT_EQ(voice->speak("あ"), SpeechResult::NoVoiceData);
    voice->releaseEngine();
    voice->unloadLibrary();
}

TEST(WindowsCodePage, ConvertsToTheAnsiCodePage) {
    EXPECT_EQ(win::toAnsiCodePage(""), "");
    EXPECT_EQ(win::toAnsiCodePage("<NUMK VAL=3>"), "<NUMK VAL=3>");
    // The expected bytes are Shift-JIS, so they hold only where code page 932 is active.
    if (GetACP() == 932) {
        EXPECT_EQ(win::toAnsiCodePage("ぴー、"), "\x82\xD2\x81\x5B\x81\x41");
    }
}

}  // namespace
}  // namespace mk
