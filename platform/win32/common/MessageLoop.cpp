/*
 * Drains the thread's queue without waiting, offering messages to the dialog manager before the
 * ordinary translate and dispatch.
 */
#include "platform/win32/common/MessageLoop.h"

namespace mk::win {

bool handleDialogKey(MSG& msg) {
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST || msg.hwnd == nullptr) {
        return false;
    }
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    return root != nullptr && IsDialogMessageW(root, &msg) != FALSE;
}

void processPendingMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            // Another peek would fetch the reposted quit again, and this loop would never end.
            break;
        }
        if (handleDialogKey(msg)) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace mk::win
