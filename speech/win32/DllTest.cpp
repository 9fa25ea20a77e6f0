/*
 * Loads the speech library at run time and calls it only through its four exported functions. The
 * fixture loads the DLL before each test, looks the functions up by name and unloads it
 * afterwards. Between calls a test holds nothing but the integer handle from Create. Under Wine
 * speaking and rendering must fail; elsewhere the tests accept either outcome.
 */
#include "speech/AquesTalkDa.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace mk::speech {
namespace {

using Create = unsigned(__stdcall*)();
using Play = int(__stdcall*)(unsigned, const char*, int, void*, unsigned, unsigned);
using Release = void(__stdcall*)(unsigned);
using RenderWav = int(__stdcall*)(const char*, int, const char*);

// The relative path starts at the test executable's own directory, so the working directory does
// not matter. LoadLibraryW wants backslashes in a path.
std::wstring dllPath() {
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path = std::filesystem::path(exe).parent_path().wstring() + L"\\" +
                        std::filesystem::path(MK_DLL_FROM_TEST).wstring();
    for (auto& c : path) {
        c = c == L'/' ? L'\\' : c;
    }
    return path;
}

// The length -1 makes both calls count the terminating zero: L"a" gives n = 2 and a string of size
// 2 ending in a zero, so it is passed on through c_str().
std::string toAnsi(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

// Through void(*)() the cast between function types is allowed without a warning.
template <typename F>
F entryPoint(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Wine's SAPI has no voice that speaks (Speak answers E_NOTIMPL).
bool underWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

class DllTest : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryW(dllPath().c_str());
        ASSERT_NE(module_, nullptr) << "cannot load the library";
        create_ = entryPoint<Create>(module_, "AquesTalkDa_Create");
        play_ = entryPoint<Play>(module_, "AquesTalkDa_Play");
        release_ = entryPoint<Release>(module_, "AquesTalkDa_Release");
        render_ = entryPoint<RenderWav>(module_, "AquesTalkDa_RenderWav");
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, when no module was loaded.
        if (module_) {
            FreeLibrary(module_);
        }
    }

    HMODULE module_ = nullptr;
    Create create_ = nullptr;
    Play play_ = nullptr;
    Release release_ = nullptr;
    RenderWav render_ = nullptr;
};

// A 32-bit __stdcall export can carry its argument bytes in its name, such as @24 for Play's six
// four-byte arguments; the lookup by plain name would then give null.
TEST_F(DllTest, ExportsTheEntryPointsUnderTheirPlainNames) {
    EXPECT_NE(create_, nullptr);
    EXPECT_NE(play_, nullptr);
    EXPECT_NE(release_, nullptr);
    EXPECT_NE(render_, nullptr);
}

TEST_F(DllTest, AnInstanceSpeaksTheProgramsTextsOrRefusesWithoutAVoice) {
    ASSERT_TRUE(create_ && play_ && release_);
    const unsigned handle = create_();
    ASSERT_NE(handle, 0u);
    for (const wchar_t* koe : {
             L"ぴーしーきどうから、いちにちたちました。",
             L"ぴーしーきどうから、<NUMK VAL=2 COUNTER=にち>たちました。",
             L"ぴーしーさ'ぎょうかいしから、<NUMK VAL=3 COUNTER=じかん>たちました。",
         }) {
        const std::string ansi = toAnsi(koe);
        const int result = play_(handle, ansi.c_str(), 100, nullptr, 0, 0);
        // Elsewhere the result is left open, since a Windows machine may have no Japanese voice
        // installed.
        if (underWine()) {
            EXPECT_NE(result, 0);
        }
    }
    release_(handle);
    EXPECT_NE(play_(handle, "a", 100, nullptr, 0, 0), 0) << "a released instance must not speak";
    // Release returns nothing, so releasing twice and releasing 0 pass simply by coming back.
    release_(handle);
    release_(0);
}

TEST_F(DllTest, BadArgumentsAreRefusedNotFollowed) {
    ASSERT_TRUE(create_ && play_ && release_ && render_);
    EXPECT_NE(play_(0, "a", 100, nullptr, 0, 0), 0);
    const unsigned handle = create_();
    ASSERT_NE(handle, 0u);
    // The handle is live here, so the refusal must come from the text.
    EXPECT_NE(play_(handle, nullptr, 100, nullptr, 0, 0), 0);
    EXPECT_NE(play_(handle, "", 100, nullptr, 0, 0), 0);
    release_(handle);
    EXPECT_NE(render_(nullptr, 100, "x.wav"), 0);
    EXPECT_NE(render_("a", 100, nullptr), 0);
}

TEST_F(DllTest, RenderingToAFileWorksOnlyWhereSapiSpeaks) {
    ASSERT_NE(render_, nullptr);
    const auto wav = std::filesystem::temp_directory_path() / "mk-speech-dll-test.wav";
    const int result = render_("ぴーしーきどうから、<NUMK VAL=2 COUNTER=にち>たちました。", 100,
                               wav.string().c_str());
    if (underWine()) {
        EXPECT_NE(result, 0);
    } else if (result == 0) {
        // A plain PCM WAV header takes 12 + 24 + 8 = 44 bytes. If no file was written, file_size
        // throws and the test fails too.
        EXPECT_GT(std::filesystem::file_size(wav), 44u);
    }
    std::error_code ignored;
    std::filesystem::remove(wav, ignored);
}

}  // namespace
}  // namespace mk::speech
