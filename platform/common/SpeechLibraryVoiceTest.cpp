/*
 * Checks in which order SpeechLibraryVoice loads, looks up, creates, plays, releases and unloads,
 * and which steps it repeats after a failure. A Library sets how the pretended library behaves and
 * holds the log, and each load makes a module that writes to it. The Library must outlive the
 * voice, because the voice's destructor still logs through a reference to it.
 */
#include "platform/common/SpeechLibraryVoice.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace mk {
namespace {

// A library whose calls are written to a shared log, so the order across loads shows.
struct Library {
    bool present = true;
    // The lookup stops at the first name that is not in this set.
    std::set<std::string> exported{"Create", "Play", "Release"};
    std::uint32_t engine = 7;
    std::int32_t playResult = 0;
    std::vector<std::string> log;
};

class FakeModule : public ISpeechModule {
public:
    explicit FakeModule(Library& lib) : lib_(lib) {}
    // Destroying the module counts as the unload, so this entry shows when the voice let go of it.
    ~FakeModule() override { lib_.log.push_back("unload"); }
    bool resolve() override {
        for (const char* name : {"Create", "Play", "Release"}) {
            // Logged before the check, so a missing entry point is the last lookup in the log.
            lib_.log.push_back(std::string("lookup:") + name);
            if (lib_.exported.count(name) == 0) {
                return false;
            }
        }
        return true;
    }
    std::uint32_t create() override {
        lib_.log.push_back("create");
        return lib_.engine;
    }
    std::int32_t play(std::uint32_t engine, const std::string& kana, int speed) override {
        lib_.log.push_back("play:" + std::to_string(engine) + ":" + kana + ":" +
                           std::to_string(speed));
        return lib_.playResult;
    }
    void release(std::uint32_t engine) override {
        lib_.log.push_back("release:" + std::to_string(engine));
    }

private:
    Library& lib_;
};

SpeechLibraryVoice voiceOver(Library& lib) {
    // The opener keeps a reference to lib and runs at every load, not when the voice is made. The
    // voice itself is built directly in the caller's variable, as it cannot be copied.
    return SpeechLibraryVoice("/opt/m/f1/lib", [&lib](const std::string& path) {
        lib.log.push_back("load:" + path);
        return lib.present ? std::make_unique<FakeModule>(lib) : nullptr;
    });
}

TEST(SpeechLibraryVoice, LoadsOnceMakesOneEngineAndReleasesBeforeUnloading) {
    Library lib;
    {
        // The inner scope ends the voice before the log is compared, so the release and unload
        // done by its destructor are included.
        SpeechLibraryVoice voice = voiceOver(lib);
        EXPECT_EQ(voice.speak("あ"), SpeechResult::Spoken);
        EXPECT_EQ(voice.speak("い"), SpeechResult::Spoken);
    }
    EXPECT_EQ(lib.log, (std::vector<std::string>{
                           "load:/opt/m/f1/lib", "lookup:Create", "lookup:Play", "lookup:Release",
                           "create", "play:7:あ:100", "play:7:い:100", "release:7", "unload"}));
}

TEST(SpeechLibraryVoice, FailuresAndTheirRetries) {
    struct Case {
        const char* name;
        Library lib;
        SpeechResult first;
        std::vector<std::string> secondCallLog;  // what the next speak does
    } cases[] = {
        {"missing library is looked for again",
         Library{.present = false},
         SpeechResult::NoVoiceData,
         {"load:/opt/m/f1/lib"}},
        {"a missing entry point keeps the library and searches again",
         Library{.exported = {"Create", "Release"}},
         SpeechResult::NoVoiceData,
         {"lookup:Create", "lookup:Play"}},
        {"no engine is tried again", Library{.engine = 0}, SpeechResult::NoEngine, {"create"}},
        {"a refused text keeps the engine",
         Library{.playResult = 1},
         SpeechResult::Failed,
         {"play:7:あ:100"}},
    };
    // By reference, because the voice writes to the log inside the case, which is then cleared and
    // compared.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpeechLibraryVoice voice = voiceOver(c.lib);
        EXPECT_EQ(voice.speak("あ"), c.first);
        // Drops the entries of the first call. With Play missing, the second call then logs the
        // lookups of Create and Play but no load, which proves that the module was kept.
        c.lib.log.clear();
        voice.speak("あ");
        EXPECT_EQ(c.lib.log, c.secondCallLog);
    }
}

TEST(SpeechLibraryVoice, ReleasingTheEngineKeepsTheLibraryUntilItIsUnloaded) {
    Library lib;
    SpeechLibraryVoice voice = voiceOver(lib);
    voice.speak("あ");
    lib.log.clear();
    voice.releaseEngine();
    EXPECT_EQ(lib.log, std::vector<std::string>{"release:7"});
    // The log is not cleared before this, so a second release of the same engine would show up in
    // it.
    voice.unloadLibrary();
    EXPECT_EQ(lib.log, (std::vector<std::string>{"release:7", "unload"}));
}

TEST(SpeechLibraryVoice, ReleaseWithoutSpeakingTouchesNothingAndSpeakingLoadsAgain) {
    Library lib;
    SpeechLibraryVoice voice = voiceOver(lib);
    voice.releaseEngine();
    voice.unloadLibrary();
    EXPECT_TRUE(lib.log.empty());
    voice.speak("あ");
    voice.releaseEngine();
    voice.unloadLibrary();
    lib.log.clear();
    EXPECT_EQ(voice.speak("う"), SpeechResult::Spoken);
    // Unloading dropped the module, so speaking has to begin with a load again.
    EXPECT_EQ(lib.log.front(), "load:/opt/m/f1/lib");
}

}  // namespace
}  // namespace mk
