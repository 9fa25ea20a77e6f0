// The HEAD contract over libcurl, on the loopback web.

#include <gtest/gtest.h>

#include <dlfcn.h>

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

// Nothing listens on the discard port of the loopback address: a request there fails at once,
// after loading the library all the same.
constexpr const char* kNobody = "http://127.0.0.1:9/";

bool curlMapped() {
    void* library = dlopen(kLibcurl, RTLD_NOW | RTLD_NOLOAD);
    if (library != nullptr) {
        dlclose(library);
    }
    return library != nullptr;
}

TEST(CurlHead, LibcurlIsMappedOnlyFromTheFirstRequestToDisconnect) {
    CurlHead http(3000);
    EXPECT_FALSE(curlMapped());
    for (int round = 0; round < 2; ++round) {
        http.head(kNobody);
        EXPECT_TRUE(curlMapped());
        http.disconnect();
        EXPECT_FALSE(curlMapped()) << "round " << round;
    }
}

TEST(CurlHead, AMissingLibraryIsAFailedRequestThatNamesIt) {
    CurlHead http(3000, "libmirokane-absent-curl.so.4");
    const HeadAnswer answer = http.head(kNobody);
    EXPECT_FALSE(answer.answered);
    EXPECT_NE(answer.error.find("libmirokane-absent-curl.so.4"), std::string::npos) << answer.error;
    EXPECT_FALSE(http.loaded());
}

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Curl, HttpHeadContract, ::testing::Types<CurlOnLoopback>);

}  // namespace mk::lnx
