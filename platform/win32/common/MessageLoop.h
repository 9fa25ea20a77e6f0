#pragma once

namespace mk::win {

// One pass over the pending messages of this thread. A quit request met on the way is posted
// again, so the outer loop still ends.
void processPendingMessages();

}  // namespace mk::win
