// The update check over libcurl against the misbehaving servers.

#include <memory>

#include "platform/linux/about/CurlHead.h"
#include "tests/hostile/HostileWeb.h"

MK_HOSTILE_WEB_SUITE(
    Curl, [] { return std::make_unique<mk::lnx::CurlHead>(); }, {});
