// The HEAD contract over WinHTTP, on the loopback web.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "core/about/HttpHeadContract.h"
#include "platform/win32/about/WinHttpHead.h"
#include "tests/hostile/LoopbackWeb.h"

namespace mk::win {
namespace {

struct WinHttpOnLoopback : hostile::LoopbackWeb {
    IHttpHead& client(std::chrono::milliseconds timeout) {
        http = makeWinHttpHead(static_cast<int>(timeout.count()));
        return *http;
    }
    std::unique_ptr<IHttpHead> http;
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(WinHttp, HttpHeadContract, ::testing::Types<WinHttpOnLoopback>);

}  // namespace mk::win
