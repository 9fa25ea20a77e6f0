#pragma once

#include <windows.h>

namespace mk::win {

// Gives a key message to the dialog manager of its top-level window, which moves the focus on
// Tab and Shift+Tab and presses the focused button on Enter and Space. True when it was handled
// there (translated and dispatched); otherwise the caller dispatches it.
bool handleDialogKey(MSG& msg);

// One pass over the pending messages of this thread. A quit request met on the way is posted
// again, so the outer loop still ends.
void processPendingMessages();

}  // namespace mk::win
