#pragma once
// The HEAD primitive on WinHTTP. Kept apart from any file that includes wininet.h.

#include <memory>

#include "core/about/HttpHead.h"

namespace mk::win {

// Each wait (name resolution, connection, sending, the answer's headers) is bounded by
// timeoutMs, and a time-out counts as no answer.
std::unique_ptr<IHttpHead> makeWinHttpHead(int timeoutMs = 5000);

}  // namespace mk::win
