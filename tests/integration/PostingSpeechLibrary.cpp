// A speech library for the test of the program's exit: releasing its engine posts a message to a
// window of its own, as a library may post the rest of its clean-up, and unloading it writes to
// the file named by MK_SPEECH_EXIT_RECORD whether that message had been dispatched by then.

#include <windows.h>

#include "speech/AquesTalkDa.h"

namespace {

constexpr UINT kCleanUp = WM_APP + 1;
constexpr wchar_t kClass[] = L"MirokaneStandInSpeech";

HINSTANCE self = nullptr;
HWND window = nullptr;
bool released = false;
bool dispatched = false;

// Its code lives in this library: a message still queued for it once the library is gone would
// be dispatched into unmapped code.
LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kCleanUp) {
        dispatched = true;
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// Plain Win32 calls only: this runs under the loader lock.
void record(const char* text) {
    wchar_t path[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(L"MK_SPEECH_EXIT_RECORD", path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) {
        return;
    }
    HANDLE file =
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    WriteFile(file, text, static_cast<DWORD>(lstrlenA(text)), &written, nullptr);
    CloseHandle(file);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        self = instance;
    } else if (reason == DLL_PROCESS_DETACH) {
        // reserved is null when the program frees the library, and set when the process ends
        // with the library still loaded.
        record(reserved != nullptr ? "never unloaded\n"
               : !released         ? "never released\n"
               : dispatched        ? "dispatched\n"
                                   : "pending\n");
        if (reserved == nullptr && window != nullptr) {
            // Takes a pending message with it, so that a wrong order fails the test instead of
            // crashing the program.
            DestroyWindow(window);
            UnregisterClassW(kClass, self);
        }
    }
    return TRUE;
}

unsigned MK_SPEECH_CALL AquesTalkDa_Create() {
    return 7;
}

int MK_SPEECH_CALL AquesTalkDa_Play(unsigned, const char*, int, void*, unsigned, unsigned) {
    return 0;
}

void MK_SPEECH_CALL AquesTalkDa_Release(unsigned) {
    released = true;
    const WNDCLASSW wc{.lpfnWndProc = windowProc, .hInstance = self, .lpszClassName = kClass};
    RegisterClassW(&wc);
    window = CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, self, nullptr);
    PostMessageW(window, kCleanUp, 0, 0);
}
