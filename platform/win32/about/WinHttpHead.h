#pragma once
// The HEAD primitive on WinHTTP. Kept apart from any file that includes wininet.h.

#include <memory>

#include "core/about/HttpHead.h"

namespace mk::win {

// Each wait (name resolution, connection, sending, the answer's headers) is bounded by
// timeoutMs, and so is the whole request: a time-out counts as no answer. An answer whose
// headers end early (the connection closed part-way) is no answer either.
std::unique_ptr<IHttpHead> makeWinHttpHead(int timeoutMs = 5000);

}  // namespace mk::win
