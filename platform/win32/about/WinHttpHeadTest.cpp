// The HEAD contract over WinHTTP, on the loopback web.

#include <gtest/gtest.h>
#include <windows.h>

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

// Before the contract below, which loads it: the program idling in the tray must not map
// WinHTTP, so the first request is what loads it.
TEST(WinHttpLoading, IsLoadedByTheFirstRequest) {
    ASSERT_EQ(GetModuleHandleW(L"winhttp.dll"), nullptr);
    WinHttpOnLoopback web;
    const HeadAnswer answer = web.client(std::chrono::seconds(10)).head(web.serve({}, "/"));
    EXPECT_TRUE(answer.answered) << answer.error;
    EXPECT_NE(GetModuleHandleW(L"winhttp.dll"), nullptr);
}

INSTANTIATE_TYPED_TEST_SUITE_P(WinHttp, HttpHeadContract, ::testing::Types<WinHttpOnLoopback>);

}  // namespace mk::win
