#pragma once
// HEAD requests with libcurl, redirects returned to the caller unfollowed.

#include <curl/curl.h>

#include <memory>

#include "core/about/HttpHead.h"

namespace mk::lnx {

class CurlHead : public IHttpHead {
public:
    // timeoutMs bounds the whole request; connecting and each wait for data are bounded by
    // at most 5 s as well.
    explicit CurlHead(int timeoutMs = 5000);

    HeadAnswer head(const std::string& url) override;
    // Closes the pooled connections.
    void disconnect() override;

private:
    struct EasyCleanup {
        void operator()(CURL* c) const { curl_easy_cleanup(c); }
    };

    int timeoutMs_;
    // Kept between requests so that connections are reused until disconnect().
    std::unique_ptr<CURL, EasyCleanup> easy_;
};

}  // namespace mk::lnx
