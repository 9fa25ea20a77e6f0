// A speech library for the tests of its loader: the answers are fixed when it is built, and
// each call is written to the file named by MK_FAKE_SPEECH_LOG.

#include <cstdio>
#include <cstdlib>

namespace {

void note(const char* what, unsigned handle) {
    if (const char* path = std::getenv("MK_FAKE_SPEECH_LOG")) {
        if (std::FILE* f = std::fopen(path, "a")) {
            std::fprintf(f, "%s %u\n", what, handle);
            std::fclose(f);
        }
    }
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) unsigned AquesTalkDa_Create() {
    note("Create", FAKE_CREATE_RESULT);
    return FAKE_CREATE_RESULT;
}

#ifndef FAKE_WITHOUT_PLAY
__attribute__((visibility("default"))) int AquesTalkDa_Play(unsigned hMe, const char* koe,
                                                            int iSpeed, void*, unsigned, unsigned) {
    note(koe, hMe);
    note("Speed", static_cast<unsigned>(iSpeed));
    return FAKE_PLAY_RESULT;
}
#endif

__attribute__((visibility("default"))) void AquesTalkDa_Release(unsigned hMe) {
    note("Release", hMe);
}
}
