#include "platform/win32/about/WinHttpHead.h"

#include <windows.h>
#include <winhttp.h>

#include <string>
#include <type_traits>

#include "platform/win32/common/Handles.h"
#include "platform/win32/common/Unicode.h"

namespace mk::win {

namespace {

constexpr wchar_t kUserAgent[] = L"Mozilla/3.0 (compatible; Indy Library)";
constexpr wchar_t kAcceptHeader[] =
    L"Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";

struct InternetCloser {
    void operator()(HINTERNET h) const { WinHttpCloseHandle(h); }
};
using UniqueInternet = std::unique_ptr<std::remove_pointer_t<HINTERNET>, InternetCloser>;

HeadAnswer failure(const char* step) {
    const DWORD code = GetLastError();
    std::string text = std::string(step) + " failed: ";
    text += code == ERROR_WINHTTP_TIMEOUT ? "time-out" : "WinHTTP error " + std::to_string(code);
    return {false, 0, std::nullopt, text};
}

class WinHttpHead : public IHttpHead {
public:
    explicit WinHttpHead(int timeoutMs) : timeoutMs_(timeoutMs) {}

    HeadAnswer head(const std::string& url) override {
        const std::wstring wide = widen(url);
        URL_COMPONENTS parts{.dwStructSize = sizeof(URL_COMPONENTS),
                             .dwSchemeLength = static_cast<DWORD>(-1),
                             .dwHostNameLength = static_cast<DWORD>(-1),
                             .dwUrlPathLength = static_cast<DWORD>(-1),
                             .dwExtraInfoLength = static_cast<DWORD>(-1)};
        if (!WinHttpCrackUrl(wide.c_str(), 0, 0, &parts)) {
            return failure("address");
        }
        const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
        std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
        // The fragment is not sent; the query is.
        std::wstring extra(parts.lpszExtraInfo, parts.dwExtraInfoLength);
        extra = extra.substr(0, extra.find(L'#'));
        path += extra;
        if (path.empty()) {
            path = L"/";
        }

        HINTERNET s = session();
        if (s == nullptr) {
            return failure("session");
        }
        const UniqueInternet connection(WinHttpConnect(s, host.c_str(), parts.nPort, 0));
        if (!connection) {
            return failure("connect");
        }
        const DWORD secure = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
        const UniqueInternet request(WinHttpOpenRequest(connection.get(), L"HEAD", path.c_str(),
                                                        nullptr, WINHTTP_NO_REFERER,
                                                        WINHTTP_DEFAULT_ACCEPT_TYPES, secure));
        if (!request) {
            return failure("request");
        }
        // Redirect answers come back to the caller, which decides about each one.
        DWORD noRedirects = WINHTTP_DISABLE_REDIRECTS;
        WinHttpSetOption(request.get(), WINHTTP_OPTION_DISABLE_FEATURE, &noRedirects,
                         sizeof(noRedirects));
        WinHttpSetTimeouts(request.get(), timeoutMs_, timeoutMs_, timeoutMs_, timeoutMs_);
        // The headers' wait is bounded only by this option under Wine.
        DWORD headersTimeout = static_cast<DWORD>(timeoutMs_);
        WinHttpSetOption(request.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &headersTimeout,
                         sizeof(headersTimeout));

        if (!WinHttpSendRequest(request.get(), kAcceptHeader, static_cast<DWORD>(-1L),
                                WINHTTP_NO_REQUEST_DATA, 0, 0, 0)) {
            return failure("send");
        }
        if (!WinHttpReceiveResponse(request.get(), nullptr)) {
            return failure("receive");
        }
        DWORD status = 0;
        DWORD size = sizeof(status);
        if (!WinHttpQueryHeaders(
                request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
            return failure("status");
        }
        return {true, static_cast<int>(status), location(request.get()), {}};
    }

    void disconnect() override { session_.reset(); }

private:
    // One session keeps the cookies and the pooled connections until disconnect().
    HINTERNET session() {
        if (!session_) {
            session_.reset(WinHttpOpen(kUserAgent, WINHTTP_ACCESS_TYPE_NO_PROXY,
                                       WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
            if (session_) {
                WinHttpSetTimeouts(session_.get(), timeoutMs_, timeoutMs_, timeoutMs_, timeoutMs_);
            }
        }
        return session_.get();
    }

    static std::optional<std::string> location(HINTERNET request) {
        DWORD bytes = 0;
        WinHttpQueryHeaders(request, WINHTTP_QUERY_LOCATION, WINHTTP_HEADER_NAME_BY_INDEX,
                            WINHTTP_NO_OUTPUT_BUFFER, &bytes, WINHTTP_NO_HEADER_INDEX);
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || bytes == 0) {
            return std::nullopt;
        }
        std::wstring value(bytes / sizeof(wchar_t), L'\0');
        if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_LOCATION, WINHTTP_HEADER_NAME_BY_INDEX,
                                 value.data(), &bytes, WINHTTP_NO_HEADER_INDEX)) {
            return std::nullopt;
        }
        value.resize(bytes / sizeof(wchar_t));
        return narrow(value);
    }

    int timeoutMs_;
    UniqueInternet session_;
};

}  // namespace

std::unique_ptr<IHttpHead> makeWinHttpHead(int timeoutMs) {
    return std::make_unique<WinHttpHead>(timeoutMs);
}

}  // namespace mk::win
