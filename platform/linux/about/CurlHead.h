#pragma once
// HEAD requests with libcurl, redirects returned to the caller unfollowed. libcurl and its TLS
// stack are loaded with dlopen at the first request and let go at disconnect(): a program that
// never checks for an update never maps them.

#include <memory>
#include <string>

#include "core/about/HttpHead.h"

namespace mk::lnx {

inline constexpr const char* kLibcurl = "libcurl.so.4";

class CurlHead : public IHttpHead {
public:
    // timeoutMs bounds the whole request; connecting and each wait for data are bounded by
    // at most 5 s as well. library is the file dlopen looks for.
    explicit CurlHead(int timeoutMs = 5000, std::string library = kLibcurl);
    ~CurlHead() override;
    CurlHead(const CurlHead&) = delete;
    CurlHead& operator=(const CurlHead&) = delete;

    HeadAnswer head(const std::string& url) override;
    // Closes the pooled connections and unloads libcurl.
    void disconnect() override;
    bool loaded() const { return curl_ != nullptr; }

private:
    struct Library;

    int timeoutMs_;
    std::string library_;
    // Kept between requests so that connections are reused until disconnect().
    std::unique_ptr<Library> curl_;
};

}  // namespace mk::lnx
