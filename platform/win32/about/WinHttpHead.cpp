#include "platform/win32/about/WinHttpHead.h"

#include <windows.h>
#include <winhttp.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>

#include "platform/win32/common/Handles.h"
#include "platform/win32/common/Unicode.h"

namespace mk::win {

namespace {

constexpr wchar_t kUserAgent[] = L"Mozilla/3.0 (compatible; Indy Library)";
constexpr wchar_t kAcceptHeader[] =
    L"Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";

// WinHTTP is loaded from the system folder when the version dialog first checks, so the
// program idling in the tray never maps it, nor the socket library it brings. It stays loaded
// after: a request given up at its deadline may still be running inside it.
struct WinHttpApi {
    decltype(&::WinHttpOpen) open;
    decltype(&::WinHttpConnect) connect;
    decltype(&::WinHttpOpenRequest) openRequest;
    decltype(&::WinHttpSetOption) setOption;
    decltype(&::WinHttpSetTimeouts) setTimeouts;
    decltype(&::WinHttpSendRequest) sendRequest;
    decltype(&::WinHttpReceiveResponse) receiveResponse;
    decltype(&::WinHttpQueryHeaders) queryHeaders;
    decltype(&::WinHttpCrackUrl) crackUrl;
    decltype(&::WinHttpCloseHandle) closeHandle;
};

std::optional<WinHttpApi> loadWinHttp() {
    wchar_t folder[MAX_PATH];
    const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) {
        return std::nullopt;
    }
    // By its full path: never a winhttp.dll lying beside the program or in the current folder.
    UniqueModule library(LoadLibraryW((std::wstring(folder, n) + L"\\winhttp.dll").c_str()));
    HMODULE m = library.get();
    const WinHttpApi api{
        .open = procAddress<decltype(&::WinHttpOpen)>(m, "WinHttpOpen"),
        .connect = procAddress<decltype(&::WinHttpConnect)>(m, "WinHttpConnect"),
        .openRequest = procAddress<decltype(&::WinHttpOpenRequest)>(m, "WinHttpOpenRequest"),
        .setOption = procAddress<decltype(&::WinHttpSetOption)>(m, "WinHttpSetOption"),
        .setTimeouts = procAddress<decltype(&::WinHttpSetTimeouts)>(m, "WinHttpSetTimeouts"),
        .sendRequest = procAddress<decltype(&::WinHttpSendRequest)>(m, "WinHttpSendRequest"),
        .receiveResponse =
            procAddress<decltype(&::WinHttpReceiveResponse)>(m, "WinHttpReceiveResponse"),
        .queryHeaders = procAddress<decltype(&::WinHttpQueryHeaders)>(m, "WinHttpQueryHeaders"),
        .crackUrl = procAddress<decltype(&::WinHttpCrackUrl)>(m, "WinHttpCrackUrl"),
        .closeHandle = procAddress<decltype(&::WinHttpCloseHandle)>(m, "WinHttpCloseHandle"),
    };
    if (!api.open || !api.connect || !api.openRequest || !api.setOption || !api.setTimeouts ||
        !api.sendRequest || !api.receiveResponse || !api.queryHeaders || !api.crackUrl ||
        !api.closeHandle) {
        return std::nullopt;
    }
    library.release();  // kept for the life of the program
    return api;
}

// Null where WinHTTP cannot be loaded; loaded once, by whichever thread asks first.
const WinHttpApi* winHttp() {
    static const std::optional<WinHttpApi> api = loadWinHttp();
    return api ? &*api : nullptr;
}

// Only handles WinHTTP gave are closed, so it is loaded by then.
struct InternetCloser {
    void operator()(HINTERNET h) const { winHttp()->closeHandle(h); }
};
using UniqueInternet = std::unique_ptr<std::remove_pointer_t<HINTERNET>, InternetCloser>;

HeadAnswer failure(const char* step, DWORD code = GetLastError()) {
    // Wine's WinHTTP at times hands over the socket's own time-out for a receive that ran out.
    const bool timedOut = code == ERROR_WINHTTP_TIMEOUT || code == WSAETIMEDOUT;
    std::string text = std::string(step) + " failed: ";
    text += timedOut ? "time-out" : "WinHTTP error " + std::to_string(code);
    return {false, 0, std::nullopt, text};
}

bool isUtf8(const std::string& bytes) {
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                               static_cast<int>(bytes.size()), nullptr, 0) > 0;
}

// A header value as UTF-8. WinHTTP hands header bytes over as UTF-16: Windows one character
// per byte, Wine decoded in the ANSI code page. Both are undone to get the bytes back; bytes
// that form UTF-8 (what servers send in a non-ASCII Location) are taken as UTF-8, others as
// WinHTTP decoded them.
std::string headerText(const std::wstring& value) {
    std::string bytes;
    bool oneBytePerCharacter = true;
    for (const wchar_t c : value) {
        oneBytePerCharacter = oneBytePerCharacter && c <= 0xFF;
        bytes += static_cast<char>(c);
    }
    if (!oneBytePerCharacter) {
        BOOL lossy = FALSE;
        const int n = WideCharToMultiByte(CP_ACP, 0, value.data(), static_cast<int>(value.size()),
                                          nullptr, 0, nullptr, &lossy);
        bytes.assign(static_cast<std::size_t>(n), '\0');
        WideCharToMultiByte(CP_ACP, 0, value.data(), static_cast<int>(value.size()), bytes.data(),
                            n, nullptr, &lossy);
        if (lossy) {
            return narrow(value);
        }
    }
    return isUtf8(bytes) ? bytes : narrow(value);
}

std::optional<std::wstring> queryText(const WinHttpApi& api, HINTERNET request, DWORD what) {
    DWORD bytes = 0;
    api.queryHeaders(request, what, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &bytes,
                     WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || bytes == 0) {
        return std::nullopt;
    }
    std::wstring value(bytes / sizeof(wchar_t), L'\0');
    if (!api.queryHeaders(request, what, WINHTTP_HEADER_NAME_BY_INDEX, value.data(), &bytes,
                          WINHTTP_NO_HEADER_INDEX)) {
        return std::nullopt;
    }
    value.resize(bytes / sizeof(wchar_t));
    return value;
}

// Wine takes a connection closed part-way through the headers for their end; the blank line
// that ends complete headers is then missing. (Wine measures the raw headers in bytes, so when
// they hold non-ASCII text their end is cut anyway and cannot tell.)
bool headersCutOff(const WinHttpApi& api, HINTERNET request) {
    const auto raw = queryText(api, request, WINHTTP_QUERY_RAW_HEADERS_CRLF);
    if (!raw) {
        return true;
    }
    const std::wstring text = raw->substr(0, raw->find(L'\0'));
    for (const wchar_t c : text) {
        if (c > 0x7F) {
            return false;
        }
    }
    return text.size() < 4 || text.compare(text.size() - 4, 4, L"\r\n\r\n") != 0;
}

// Sends the request and reads the answer's headers; blocks for as long as WinHTTP does.
HeadAnswer perform(const WinHttpApi& api, HINTERNET request) {
    if (!api.sendRequest(request, kAcceptHeader, static_cast<DWORD>(-1L), WINHTTP_NO_REQUEST_DATA,
                         0, 0, 0)) {
        return failure("send");
    }
    if (!api.receiveResponse(request, nullptr)) {
        return failure("receive");
    }
    if (headersCutOff(api, request)) {
        return {false, 0, std::nullopt, "the answer's headers were cut off"};
    }
    DWORD status = 0;
    DWORD size = sizeof(status);
    if (!api.queryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                          WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
        return failure("status");
    }
    const auto location = queryText(api, request, WINHTTP_QUERY_LOCATION);
    return {true,
            static_cast<int>(status),
            location ? std::optional<std::string>(headerText(*location)) : std::nullopt,
            {}};
}

// One request on its own thread, so that the caller can give up on it at the deadline while
// WinHTTP goes on blocking (Wine does not cancel a synchronous call when the handle closes).
// The request handle is closed exactly once: by the caller at the deadline, which cancels the
// call on Windows, or by the worker when it is done.
struct Flight {
    UniqueInternet connection;
    HINTERNET request = nullptr;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool abandoned = false;
    HeadAnswer answer;
};

class WinHttpHead : public IHttpHead {
public:
    explicit WinHttpHead(int timeoutMs) : timeoutMs_(timeoutMs) {}

    HeadAnswer head(const std::string& url) override {
        const WinHttpApi* loaded = winHttp();
        if (loaded == nullptr) {
            return failure("loading WinHTTP");
        }
        const WinHttpApi& api = *loaded;
        const std::wstring wide = widen(url);
        URL_COMPONENTS parts{.dwStructSize = sizeof(URL_COMPONENTS),
                             .dwSchemeLength = static_cast<DWORD>(-1),
                             .dwHostNameLength = static_cast<DWORD>(-1),
                             .dwUrlPathLength = static_cast<DWORD>(-1),
                             .dwExtraInfoLength = static_cast<DWORD>(-1)};
        if (!api.crackUrl(wide.c_str(), 0, 0, &parts)) {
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

        HINTERNET s = session(api);
        if (s == nullptr) {
            return failure("session");
        }
        auto flight = std::make_shared<Flight>();
        flight->connection.reset(api.connect(s, host.c_str(), parts.nPort, 0));
        if (!flight->connection) {
            return failure("connect");
        }
        const DWORD secure = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
        flight->request = api.openRequest(flight->connection.get(), L"HEAD", path.c_str(), nullptr,
                                          WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, secure);
        if (flight->request == nullptr) {
            return failure("request");
        }
        // Redirect answers come back to the caller, which decides about each one.
        DWORD noRedirects = WINHTTP_DISABLE_REDIRECTS;
        api.setOption(flight->request, WINHTTP_OPTION_DISABLE_FEATURE, &noRedirects,
                      sizeof(noRedirects));
        api.setTimeouts(flight->request, timeoutMs_, timeoutMs_, timeoutMs_, timeoutMs_);
        // The headers' wait is bounded only by this option under Wine.
        DWORD headersTimeout = static_cast<DWORD>(timeoutMs_);
        api.setOption(flight->request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &headersTimeout,
                      sizeof(headersTimeout));

        std::thread([flight, &api] {
            HeadAnswer answer = perform(api, flight->request);
            const std::lock_guard<std::mutex> lock(flight->mutex);
            if (!flight->abandoned) {
                api.closeHandle(flight->request);
                flight->answer = std::move(answer);
            }
            flight->done = true;
            flight->finished.notify_all();
        }).detach();

        // Each wait above is bounded, but not their sum: a server that answers one byte at a
        // time, or with endless headers, would hold the dialog far longer without this.
        std::unique_lock<std::mutex> lock(flight->mutex);
        if (!flight->finished.wait_for(lock, std::chrono::milliseconds(timeoutMs_),
                                       [&] { return flight->done; })) {
            flight->abandoned = true;
            api.closeHandle(flight->request);
            return {false, 0, std::nullopt, "time-out: no complete answer within the limit"};
        }
        return flight->answer;
    }

    void disconnect() override { session_.reset(); }

private:
    // One session keeps the cookies and the pooled connections until disconnect().
    HINTERNET session(const WinHttpApi& api) {
        if (!session_) {
            session_.reset(api.open(kUserAgent, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                    WINHTTP_NO_PROXY_BYPASS, 0));
            if (session_) {
                api.setTimeouts(session_.get(), timeoutMs_, timeoutMs_, timeoutMs_, timeoutMs_);
            }
        }
        return session_.get();
    }

    int timeoutMs_;
    UniqueInternet session_;
};

}  // namespace

std::unique_ptr<IHttpHead> makeWinHttpHead(int timeoutMs) {
    return std::make_unique<WinHttpHead>(timeoutMs);
}

}  // namespace mk::win
