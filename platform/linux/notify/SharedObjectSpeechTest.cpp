/*
 * Runs the voice from makeVoice() against fake speech libraries and compares both its answers and
 * the exact calls that reached the library. The fixture names the log file in an environment
 * variable, and calls() reads it back.
 */
#include <gtest/gtest.h>

#include "core/settings/ScratchFolder.h"
#include "platform/linux/notify/SharedObjectSpeech.h"

namespace mk::lnx {
namespace {

using mk::testing::ScratchFolder;

// Each fake library logs its calls to a file, so a test sees what reached it and in which
// order.
class VoiceLoading : public ::testing::Test {
protected:
    // Set before a test loads a library, so that the first call is already logged.
    void SetUp() override { setenv("MK_FAKE_SPEECH_LOG", log.file("calls").c_str(), 1); }
    static std::string library(const char* variant) {
        return std::string(MK_FAKE_VOICES) + "/" + variant + "/libAquesTalkDa.so";
    }
    std::string calls() { return log.read("calls"); }

    ScratchFolder log;
};

// The inner block destroys the voice before the log is read; otherwise the closing Release would
// be missing. A single Create shows that both words shared engine 7.
TEST_F(VoiceLoading, SpeaksWithOneEngineAndReleasesItOnce) {
    {
        auto voice = makeVoice(library("speaks"));
        EXPECT_EQ(voice->speak("こんにちは"), SpeechResult::Spoken);
        EXPECT_EQ(voice->speak("さようなら"), SpeechResult::Spoken);
    }
    EXPECT_EQ(calls(), "Create 7\nこんにちは 7\nSpeed 100\nさようなら 7\nSpeed 100\nRelease 7\n");
}

// A library that is absent or lacks an entry point must see no call at all. Engine 0 means none
// was made, so nothing is played or released, while a refused text still leaves engine 7 to
// release.
TEST_F(VoiceLoading, EachFailureHasItsAnswer) {
    const struct {
        const char* variant;
        SpeechResult result;
        const char* calls;
    } cases[] = {
        {"missing", SpeechResult::NoVoiceData, ""},
        {"no-play", SpeechResult::NoVoiceData, ""},
        {"no-engine", SpeechResult::NoEngine, "Create 0\n"},
        {"refuses", SpeechResult::Failed, "Create 7\nあ 7\nSpeed 100\nRelease 7\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        // Clears the previous case's calls, which would otherwise be read as this one's.
        std::remove(log.file("calls").c_str());
        {
            auto voice = makeVoice(library(c.variant));
            EXPECT_EQ(voice->speak("あ"), c.result);
        }
        EXPECT_EQ(calls(), c.calls);
    }
}

TEST_F(VoiceLoading, AfterReleaseTheNextWordLoadsAgain) {
    auto voice = makeVoice(library("speaks"));
    EXPECT_EQ(voice->speak("あ"), SpeechResult::Spoken);
    voice->releaseEngine();
    voice->unloadLibrary();
    voice->releaseEngine();  // again is harmless, and calls nothing in the unloaded library
    voice->unloadLibrary();
    EXPECT_EQ(voice->speak("い"), SpeechResult::Spoken);
    // The voice is still alive here, so the second engine has no Release yet.
    EXPECT_EQ(calls(), "Create 7\nあ 7\nSpeed 100\nRelease 7\nCreate 7\nい 7\nSpeed 100\n");
}

TEST(VoiceLibrary, IsLookedForBesideTheProgram) {
    const std::string path = defaultSpeechLibraryPath();
    const std::string exe = std::filesystem::canonical("/proc/self/exe").string();
    EXPECT_EQ(path, exe.substr(0, exe.rfind('/')) + "/f1/libAquesTalkDa.so");
}

}  // namespace
}  // namespace mk::lnx
