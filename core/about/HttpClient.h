#pragma once
// HEAD requests with redirect handling, written over the one-request primitive. Each redirect
// answer is offered to the redirect event, which decides whether it is followed; at most
// RedirectMaximum redirect answers are taken in one request; the status of the last answer
// received stays readable after a failure.

#include <functional>
#include <optional>
#include <string>

#include "core/about/HttpHead.h"

namespace mk {

struct HttpError {
    int status = 0;  // the answer's status; 0 when no answer came
    std::string message;
};

// Resolves a Location value against the address that answered with it.
std::string resolveUrl(const std::string& base, const std::string& reference);

class HttpClient {
public:
    // dest: the redirect's target (absolute); numRedirect: redirect answers so far in this
    // request; handled arrives preset to HandleRedirects; method: the request's method.
    using RedirectEvent = std::function<void(std::string& dest, int& numRedirect, bool& handled,
                                             std::string& method)>;

    explicit HttpClient(IHttpHead& http) : http_(http) {}

    // Empty when the last answer had a 2xx status or a redirect answer reached the limit;
    // the failure otherwise: no answer, another status, a redirect without a target, or a
    // redirect the event refused.
    std::optional<HttpError> Head(const std::string& url);

    // The status of the last answer received, kept when a later request gets none.
    int ResponseCode() const { return responseCode_; }
    void Disconnect() { http_.disconnect(); }

    bool HandleRedirects = false;
    int RedirectMaximum = 15;
    RedirectEvent OnRedirect;

private:
    IHttpHead& http_;
    int responseCode_ = 0;
};

}  // namespace mk
