/*
 * Drives the exported functions end to end with the real speech engine. Texts are rendered into
 * WAV files in a temporary folder, and sox measures their length and loudness in place of a
 * listener. Without MK_SOX at build time the measuring tests are skipped and the playing test is
 * not compiled, while the tests of refused calls still run.
 */
#include "speech/AquesTalkDa.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace mk::speech {
namespace {

// -1 means sox reported nothing, so the checks for a minimum length and loudness fail on it.
struct Measured {
    double seconds = -1;
    double rms = -1;
};

#ifdef MK_SOX
// sox reads the file on its own, so a broken header shows up as well as silence.
Measured measure(const std::filesystem::path& wav) {
    // The stat effect prints its figures to stderr, hence the redirection into the pipe; -n stands
    // for no output file.
    const std::string command = std::string{MK_SOX} + " '" + wav.string() + "' -n stat 2>&1";
    Measured m;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return m;
    }
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        // A line with another label leaves the field as it was, so both patterns can be tried on
        // each line. A blank in the pattern matches any run of blanks.
        std::sscanf(line, "Length (seconds): %lf", &m.seconds);
        std::sscanf(line, "RMS amplitude: %lf", &m.rms);
    }
    pclose(pipe);
    return m;
}
#endif

class RenderWavTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef MK_SOX
        GTEST_SKIP() << "sox is not installed";
#endif
        // The process id keeps test programs running side by side out of each other's folder.
        dir_ = std::filesystem::temp_directory_path() / ("mk-speech-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // The error_code form does not throw, so a failed clean-up cannot fail the test. This also
        // runs after a skip, with dir_ still empty.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    Measured render(const std::string& koe, int speed) {
        const auto wav = dir_ / ("speech-" + std::to_string(count_++) + ".wav");
        EXPECT_EQ(AquesTalkDa_RenderWav(koe.c_str(), speed, wav.c_str()), 0) << koe;
#ifdef MK_SOX
        return measure(wav);
#else
        return {};
#endif
    }

    std::filesystem::path dir_;
    int count_ = 0;
};

TEST_F(RenderWavTest, TheProgramsSpeechTextsAreAudibleAndOfPlausibleLength) {
    for (const std::string koe : {
             "ぴーしーきどうから、いちにちたちました。",
             "ぴーしーきどうから、<NUMK VAL=2 COUNTER=にち>たちました。",
             "ぴーしーさ'ぎょうかいしから、<NUMK VAL=3 COUNTER=じかん>たちました。",
         }) {
        const Measured m = render(koe, 100);
        EXPECT_GT(m.seconds, 1.0) << koe;
        EXPECT_LT(m.seconds, 10.0) << koe;
        EXPECT_GT(m.rms, 0.01) << koe;
    }
}

TEST_F(RenderWavTest, TheNumberTagIsSpokenNotDropped) {
    const Measured tagged = render("<NUMK VAL=9999 COUNTER=じかん>", 100);
    // VAL=x is no number, so only あ is spoken here, while 9999 becomes きゅうせんきゅうひゃくきゅうじゅうくじかん.
    const Measured empty = render("<NUMK VAL=x COUNTER=じかん>あ", 100);
    EXPECT_GT(tagged.seconds, empty.seconds + 0.5);
}

TEST_F(RenderWavTest, HigherSpeedIsShorter) {
    const std::string koe = "ぴーしーきどうから、いちにちたちました。";
    const Measured normal = render(koe, 100);
    const Measured fast = render(koe, 200);
    // Speed 200 asks for 350 words per minute instead of 175, about half the time; 0.75 leaves a
    // margin.
    EXPECT_LT(fast.seconds, normal.seconds * 0.75);
}

TEST(RenderWavErrorsTest, NothingToSayOrNowhereToWriteIsRefused) {
    EXPECT_NE(AquesTalkDa_RenderWav("", 100, "/tmp/never-written.wav"), 0);
    EXPECT_NE(AquesTalkDa_RenderWav(nullptr, 100, "/tmp/never-written.wav"), 0);
    EXPECT_NE(AquesTalkDa_RenderWav("あ", 100, nullptr), 0);
    // The text is fine here; it is opening the file that fails, since its folder does not exist.
    EXPECT_NE(AquesTalkDa_RenderWav("あ", 100, "/nonexistent-dir/x.wav"), 0);
}

#ifdef MK_SOX
TEST(InstanceTest, PlayStartsThePlayerAndFailsWithoutOne) {
    const unsigned handle = AquesTalkDa_Create();
    ASSERT_NE(handle, 0u);
    const std::string koe = "ぴーしーさ'ぎょうかいしから、<NUMK VAL=3 COUNTER=じかん>たちました。";
    EXPECT_EQ(AquesTalkDa_Play(handle, koe.c_str(), 100, nullptr, 0, 0), 0);
    EXPECT_EQ(AquesTalkDa_Play(handle, koe.c_str(), 100, nullptr, 0, 0), 0) << "again, cutting off";

    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", "/nonexistent", 1);
    const int withoutPlayer = AquesTalkDa_Play(handle, koe.c_str(), 100, nullptr, 0, 0);
    // Restored before the result is checked, so later tests get the real PATH back.
    setenv("PATH", path.c_str(), 1);
    EXPECT_NE(withoutPlayer, 0);
    AquesTalkDa_Release(handle);
}
#endif

TEST(InstanceTest, PlayNeedsALiveInstanceAndReleaseIsSafe) {
    const unsigned handle = AquesTalkDa_Create();
    ASSERT_NE(handle, 0u);
    // Null text and a lone accent mark both end as an empty reading, which Play refuses.
    EXPECT_NE(AquesTalkDa_Play(handle, nullptr, 100, nullptr, 0, 0), 0);
    EXPECT_NE(AquesTalkDa_Play(handle, "'", 100, nullptr, 0, 0), 0);
    AquesTalkDa_Release(handle);
    EXPECT_NE(AquesTalkDa_Play(handle, "あ", 100, nullptr, 0, 0), 0);
    // A handle already released and the handle 0 are simply not found, so nothing happens.
    AquesTalkDa_Release(handle);
    AquesTalkDa_Release(0);
}

}  // namespace
}  // namespace mk::speech
