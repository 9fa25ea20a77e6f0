#pragma once
// The speech library's entry points, called by the program through GetProcAddress/dlsym by these
// plain names. On Windows they use the standard calling convention; koe is 8-bit text in the
// system's ANSI code page there, and UTF-8 elsewhere.

#ifdef _WIN32
#define MK_SPEECH_CALL __stdcall
#define MK_SPEECH_EXPORT
#else
#define MK_SPEECH_CALL
#define MK_SPEECH_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// A new engine instance; 0 when none can be made.
MK_SPEECH_EXPORT unsigned MK_SPEECH_CALL AquesTalkDa_Create();

// Starts speaking koe and returns 0 at once, or a non-zero code when it cannot speak. The text is
// copied during the call. speed is in percent of the normal pace (50 to 300; other values are
// brought into that range). hWnd, msg and dwUser are accepted and not used.
MK_SPEECH_EXPORT int MK_SPEECH_CALL AquesTalkDa_Play(unsigned hMe, const char* koe, int iSpeed,
                                                     void* hWnd, unsigned msg, unsigned dwUser);

// Stops the instance's speech and frees it; an unknown handle is ignored.
MK_SPEECH_EXPORT void MK_SPEECH_CALL AquesTalkDa_Release(unsigned hMe);

// For tools and tests: speaks koe (UTF-8 on every system) into a 16-bit mono WAV file at
// wavPath (UTF-8) instead of the sound device; waits until it is written. 0 on success.
MK_SPEECH_EXPORT int MK_SPEECH_CALL AquesTalkDa_RenderWav(const char* koeUtf8, int iSpeed,
                                                          const char* wavPath);
}
