#include "platform/linux/about/CurlHead.h"

#include <algorithm>
#include <optional>
#include <string>

namespace mk::lnx {

namespace {

// The same request headers as the Windows program sends.
constexpr const char* kUserAgent = "Mozilla/3.0 (compatible; Indy Library)";
constexpr const char* kAcceptHeader =
    "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
constexpr long kWaitLimitMs = 5000;

struct SlistFree {
    void operator()(curl_slist* s) const { curl_slist_free_all(s); }
};

// The last answer's headers as they arrive (a 1xx answer may come before it).
struct HeaderState {
    std::optional<std::string> location;
    // The blank line that ends the headers came: a connection closed before it gave no
    // answer, though curl reports the transfer as done.
    bool complete = false;
};

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<HeaderState*>(user);
    auto& location = state.location;
    const std::size_t length = size * count;
    std::string line(data, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    if (line.rfind("HTTP/", 0) == 0) {
        location.reset();
        state.complete = false;
        return length;
    }
    if (line.empty()) {
        state.complete = true;
        return length;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
        return length;
    }
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name == "location") {
        const std::size_t start = line.find_first_not_of(" \t", colon + 1);
        location = start == std::string::npos ? std::string() : line.substr(start);
    }
    return length;
}

}  // namespace

CurlHead::CurlHead(int timeoutMs) : timeoutMs_(timeoutMs) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

HeadAnswer CurlHead::head(const std::string& url) {
    if (!easy_) {
        easy_.reset(curl_easy_init());
        if (!easy_) {
            return {false, 0, std::nullopt, "curl could not start"};
        }
    }
    CURL* c = easy_.get();
    curl_easy_reset(c);
    HeaderState answer;
    const std::unique_ptr<curl_slist, SlistFree> headers(curl_slist_append(nullptr, kAcceptHeader));
    const long waitMs = std::min<long>(kWaitLimitMs, timeoutMs_);

    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Like the Windows program: straight to the site, never through a proxy.
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, waitMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs_));
    // A server that stops sending for a whole wait is given up on.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, std::max(1L, waitMs / 1000));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &answer);

    const CURLcode result = curl_easy_perform(c);
    if (result != CURLE_OK) {
        std::string text = curl_easy_strerror(result);
        if (result == CURLE_OPERATION_TIMEDOUT) {
            text = "time-out";
        }
        return {false, 0, std::nullopt, text};
    }
    if (!answer.complete) {
        return {false, 0, std::nullopt, "the answer's headers were cut off"};
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    return {true, static_cast<int>(status), answer.location, {}};
}

void CurlHead::disconnect() {
    easy_.reset();
}

}  // namespace mk::lnx
