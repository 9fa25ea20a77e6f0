// The HEAD contract over libcurl, on the loopback web.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "core/about/HttpHeadContract.h"
#include "platform/linux/about/CurlHead.h"
#include "tests/hostile/LoopbackWeb.h"

namespace mk::lnx {
namespace {

struct CurlOnLoopback : hostile::LoopbackWeb {
    IHttpHead& client(std::chrono::milliseconds timeout) {
        http = std::make_unique<CurlHead>(static_cast<int>(timeout.count()));
        return *http;
    }
    std::unique_ptr<CurlHead> http;
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Curl, HttpHeadContract, ::testing::Types<CurlOnLoopback>);

}  // namespace mk::lnx
