/*
 * Follows redirects on top of a primitive that sends a single HEAD request. Head() loops: it asks
 * for the current address, records the status, and ends on success or failure unless the answer is
 * a redirect. A redirect's Location is made absolute by resolveUrl(), offered to OnRedirect, and
 * becomes the next address if accepted. The number of rounds is bounded by RedirectMaximum.
 */
#include "core/about/HttpClient.h"

#include <vector>

namespace mk {

namespace {

// 304 has no new address to go to, so it is left to fail like any other status outside 2xx.
bool isRedirect(int status) {
    return status / 100 == 3 && status != 304;
}

// "http://host:port" of an absolute address, and the position where its path begins.
std::size_t pathStart(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) {
        return 0;
    }
    const auto path = url.find_first_of("/?#", scheme + 3);
    return path == std::string::npos ? url.size() : path;
}

// Only the text before the first colon counts, and it must look like a scheme: "/a:b" fails at the
// slash, while "host:80/x" passes and is taken as absolute.
bool hasScheme(const std::string& ref) {
    const auto colon = ref.find(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = ref[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Drops "." and ".." segments of a path that starts with "/".
std::string removeDotSegments(const std::string& path) {
    std::vector<std::string> out;
    std::size_t i = 1;
    bool trailingSlash = false;
    // The "<=" admits the empty segment after a final slash, so "/dir/" splits into "dir" and ""
    // and joins back to "/dir/".
    while (i <= path.size()) {
        const auto next = path.find('/', i);
        const std::string seg =
            path.substr(i, next == std::string::npos ? std::string::npos : next - i);
        // Reset for each segment, so only a closing "." or ".." leaves a slash: "/a/b/.." becomes
        // "/a/", but "/a/../b" becomes "/b".
        trailingSlash = false;
        if (seg == "..") {
            // A ".." at the root has nothing to remove and is dropped, so the path cannot climb
            // above "/".
            if (!out.empty()) {
                out.pop_back();
            }
            trailingSlash = true;
        } else if (seg == ".") {
            trailingSlash = true;
        } else {
            out.push_back(seg);
        }
        if (next == std::string::npos) {
            break;
        }
        i = next + 1;
    }
    std::string joined;
    for (const std::string& seg : out) {
        joined += "/" + seg;
    }
    if (trailingSlash || joined.empty()) {
        joined += "/";
    }
    return joined;
}

}  // namespace

// The forms are tried from most to least complete: own scheme, "//host", then empty, fragment
// only, query only, and finally a path. "//host" must be tested before the path branch, which
// would take it for a path on the old host.
std::string resolveUrl(const std::string& base, const std::string& reference) {
    if (hasScheme(reference)) {
        return reference;
    }
    const auto schemeEnd = base.find("://");
    if (reference.rfind("//", 0) == 0) {
        return schemeEnd == std::string::npos ? reference
                                              : base.substr(0, schemeEnd + 1) + reference;
    }
    const std::size_t start = pathStart(base);
    const std::string origin = base.substr(0, start);
    // Without a query or fragment the length is npos - start, which substr() cuts at the end of
    // the string.
    const std::string rawPath = base.substr(start, base.find_first_of("?#", start) - start);
    const std::string basePath = rawPath.empty() ? std::string(1, '/') : rawPath;
    if (reference.empty()) {
        return base.substr(0, base.find('#'));
    }
    if (reference[0] == '#') {
        return base.substr(0, base.find('#')) + reference;
    }
    if (reference[0] == '?') {
        return origin + basePath + reference;
    }
    std::string path;
    std::string tail;
    // Query and fragment are split off first, so that dots and slashes in them are not treated as
    // path segments.
    const auto tailAt = reference.find_first_of("?#");
    const std::string refPath = reference.substr(0, tailAt);
    if (tailAt != std::string::npos) {
        tail = reference.substr(tailAt);
    }
    if (!refPath.empty() && refPath[0] == '/') {
        path = refPath;
    } else {
        // The reference replaces what follows the last slash: "/dir/file.zip" with "../up.zip"
        // gives "/dir/../up.zip", which is then reduced to "/up.zip".
        path = basePath.substr(0, basePath.rfind('/') + 1) + refPath;
    }
    return origin + removeDotSegments(path) + tail;
}

std::optional<HttpError> HttpClient::Head(const std::string& url) {
    std::string current = url;
    int redirects = 0;
    for (;;) {
        const HeadAnswer answer = http_.head(current);
        if (!answer.answered) {
            // Returns before responseCode_ is written, which is how the earlier status survives a
            // request without an answer.
            return HttpError{0, answer.error.empty() ? "no answer" : answer.error};
        }
        responseCode_ = answer.status;
        if (answer.status / 100 == 2) {
            return std::nullopt;
        }
        if (!isRedirect(answer.status)) {
            return HttpError{answer.status, "HTTP status " + std::to_string(answer.status)};
        }
        if (!answer.location || answer.location->empty()) {
            return HttpError{answer.status, "redirect without a target"};
        }
        ++redirects;
        std::string dest = resolveUrl(current, *answer.location);
        // The handler gets a copy of the count, so changing it does not move the limit; dest is
        // used afterwards, so a handler can send the request elsewhere.
        int numRedirect = redirects;
        bool handled = HandleRedirects;
        std::string method = "HEAD";
        if (OnRedirect) {
            OnRedirect(dest, numRedirect, handled, method);
        }
        if (!handled) {
            return HttpError{answer.status, "redirect refused"};
        }
        // Checked after the event, so the redirect that reaches the limit is still offered and can
        // still be refused; if accepted, its target is not requested.
        if (redirects >= RedirectMaximum) {
            return std::nullopt;
        }
        current = dest;
    }
}

}  // namespace mk
