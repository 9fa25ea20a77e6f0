// The floor for Mirokane's idle cost on Windows: a bare window of our own with one label and a
// tray icon whose texts change every 500 ms, and nothing else; a click in it hides it to the tray,
// as the program's own button does. scripts/bench-idle.sh measures it beside the program. Not a
// test.

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

namespace {

constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTrayMessage = WM_APP + 1;

HWND label = nullptr;
NOTIFYICONDATAW tray{};
unsigned ticks = 0;

LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_TIMER: {
            ++ticks;
            wchar_t text[64];
            std::swprintf(text, 64, L"起動から %u.%u 秒経過", ticks / 2, ticks % 2 * 5);
            SetWindowTextW(label, text);
            tray.uFlags = NIF_TIP;
            std::swprintf(tray.szTip, 64, L"Bare\r\n%ls", text);
            Shell_NotifyIconW(NIM_MODIFY, &tray);
            return 0;
        }
        case WM_LBUTTONUP:
            ShowWindow(hwnd, SW_HIDE);
            return 0;
        case WM_DESTROY:
            Shell_NotifyIconW(NIM_DELETE, &tray);
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const WNDCLASSEXW wc{.cbSize = sizeof(WNDCLASSEXW),
                         .lpfnWndProc = windowProc,
                         .hInstance = instance,
                         .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                         .hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                         .lpszClassName = L"BareWindow"};
    RegisterClassExW(&wc);
    HWND hwnd = CreateWindowExW(0, L"BareWindow", L"BareWindow", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, 320, 120, nullptr, nullptr, instance, nullptr);
    label = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, 10, 10,
                            280, 20, hwnd, nullptr, instance, nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
    tray = NOTIFYICONDATAW{.cbSize = sizeof(NOTIFYICONDATAW),
                           .hWnd = hwnd,
                           .uID = 1,
                           .uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP,
                           .uCallbackMessage = kTrayMessage,
                           .hIcon = LoadIconW(nullptr, IDI_APPLICATION)};
    Shell_NotifyIconW(NIM_ADD, &tray);
    SetTimer(hwnd, kTimerId, 500, nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
