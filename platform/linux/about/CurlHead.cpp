/*
 * Sends a HEAD request through a libcurl loaded at run time and reports the status and the
 * redirect target. The first request loads the library and makes one easy handle, which later
 * requests reuse until disconnect drops both. During the transfer a callback gathers the headers
 * into a state on the stack of head, which is read once curl returns. A failed load or transfer
 * comes back as an answer with false and a reason.
 */
#include "platform/linux/about/CurlHead.h"

// Only the types and constants: every function is reached through the loaded library.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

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

struct LibraryCloser {
    // A unique_ptr runs its deleter only on a non-null pointer, so a failed dlopen leads to no
    // dlclose.
    void operator()(void* library) const { dlclose(library); }
};

// Finds one function and casts it to the pointer type deduced from entry. The cast hides any
// mismatch, so the types declared in Library must agree with curl's own.
template <typename Entry>
bool resolve(void* library, const char* name, Entry& entry) {
    entry = reinterpret_cast<Entry>(dlsym(library, name));
    return entry != nullptr;
}

// The last answer's headers as they arrive (a 1xx answer may come before it).
struct HeaderState {
    std::optional<std::string> location;
    // The blank line that ends the headers came: a connection closed before it gave no
    // answer, though curl reports the transfer as done.
    bool complete = false;
};

// curl calls this for each header line, with user being the pointer set as CURLOPT_HEADERDATA. The
// data has no closing zero, so its length comes from size times count. That full length is
// returned on every path, because any other value makes curl abort the transfer.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<HeaderState*>(user);
    auto& location = state.location;
    const std::size_t length = size * count;
    std::string line(data, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    // A status line begins a new answer, so whatever an earlier one left, such as a 100 Continue,
    // is dropped.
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
    // Header names ignore case, so "Location: /new" and "location: /new" both give the value
    // "/new".
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name == "location") {
        const std::size_t start = line.find_first_not_of(" \t", colon + 1);
        // A Location with nothing after the colon gives an empty string, which stays distinct from
        // no Location at all.
        location = start == std::string::npos ? std::string() : line.substr(start);
    }
    return length;
}

}  // namespace

// The loaded libcurl: the few functions used, its global state and one easy handle, released
// in the reverse order.
struct CurlHead::Library {
    // Members are destroyed after the destructor's body has run, so the library is still loaded
    // while the cleanup functions are called.
    std::unique_ptr<void, LibraryCloser> handle;
    CURLcode (*global_init)(long) = nullptr;
    void (*global_cleanup)() = nullptr;
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    void (*easy_reset)(CURL*) = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
    void (*slist_free_all)(curl_slist*) = nullptr;
    bool started = false;
    CURL* easy = nullptr;

    Library() = default;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library() {
        // When load gives up early, easy is null and started is false, so no function pointer that
        // was never found gets called.
        if (easy != nullptr) {
            easy_cleanup(easy);
        }
        if (started) {
            global_cleanup();
        }
    }

    // Empty with the reason in error when the library or one of its functions is missing.
    static std::unique_ptr<Library> load(const std::string& file, std::string& error) {
        auto lib = std::make_unique<Library>();
        // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps
        // the library's symbols from being used by libraries loaded afterwards.
        lib->handle.reset(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL));
        if (!lib->handle) {
            // Read once and kept, because dlerror clears its message when it is called and would
            // return null the second time.
            const char* why = dlerror();
            error = file + " could not be loaded" + (why ? std::string(": ") + why : "");
            return nullptr;
        }
        void* h = lib->handle.get();
        const bool found = resolve(h, "curl_global_init", lib->global_init) &&
                           resolve(h, "curl_global_cleanup", lib->global_cleanup) &&
                           resolve(h, "curl_easy_init", lib->easy_init) &&
                           resolve(h, "curl_easy_cleanup", lib->easy_cleanup) &&
                           resolve(h, "curl_easy_reset", lib->easy_reset) &&
                           resolve(h, "curl_easy_setopt", lib->easy_setopt) &&
                           resolve(h, "curl_easy_perform", lib->easy_perform) &&
                           resolve(h, "curl_easy_getinfo", lib->easy_getinfo) &&
                           resolve(h, "curl_easy_strerror", lib->easy_strerror) &&
                           resolve(h, "curl_slist_append", lib->slist_append) &&
                           resolve(h, "curl_slist_free_all", lib->slist_free_all);
        if (!found) {
            error = file + " lacks a function the check uses";
            return nullptr;
        }
        // The global set-up has to succeed before a handle is made; if only the handle fails,
        // started still makes the destructor undo the set-up.
        lib->started = lib->global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        lib->easy = lib->started ? lib->easy_init() : nullptr;
        if (lib->easy == nullptr) {
            error = "curl could not start";
            return nullptr;
        }
        return lib;
    }
};

CurlHead::CurlHead(int timeoutMs, std::string library)
    : timeoutMs_(timeoutMs), library_(std::move(library)) {}

CurlHead::~CurlHead() = default;

HeadAnswer CurlHead::head(const std::string& url) {
    if (!curl_) {
        std::string error;
        curl_ = Library::load(library_, error);
        if (!curl_) {
            return {false, 0, std::nullopt, error};
        }
    }
    const Library& lib = *curl_;
    CURL* c = lib.easy;
    // Clears the options of the previous request, among them pointers to a header list and a state
    // that no longer exist. Open connections survive the reset and can be reused.
    lib.easy_reset(c);
    HeaderState answer;
    const auto freeList = [&lib](curl_slist* s) { lib.slist_free_all(s); };
    // curl does not copy the list, so it has to live until the transfer is over; it is freed on
    // every return.
    const std::unique_ptr<curl_slist, decltype(freeList)> headers(
        lib.slist_append(nullptr, kAcceptHeader), freeList);
    // The smaller of the two limits: a timeoutMs_ of 20000 gives 5000 and one of 3000 gives 3000.
    const long waitMs = std::min<long>(kWaitLimitMs, timeoutMs_);

    lib.easy_setopt(c, CURLOPT_URL, url.c_str());
    // Without a body the request becomes a HEAD.
    lib.easy_setopt(c, CURLOPT_NOBODY, 1L);
    // A redirect is not followed, so its target reaches the caller as the answer's location.
    lib.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    lib.easy_setopt(c, CURLOPT_USERAGENT, kUserAgent);
    lib.easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    lib.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Like the Windows program: straight to the site, never through a proxy.
    lib.easy_setopt(c, CURLOPT_NOPROXY, "*");
    lib.easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    lib.easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    lib.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, waitMs);
    lib.easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs_));
    // A server that stops sending for a whole wait is given up on.
    lib.easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // The option takes whole seconds and zero would switch it off, so there is a floor of one:
    // 5000 gives 5 and 800 gives 1.
    lib.easy_setopt(c, CURLOPT_LOW_SPEED_TIME, std::max(1L, waitMs / 1000));
    // Keeps curl from using signals for its time-outs, which do not suit a program with several
    // threads.
    lib.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    lib.easy_setopt(c, CURLOPT_HEADERFUNCTION, &onHeader);
    lib.easy_setopt(c, CURLOPT_HEADERDATA, &answer);

    const CURLcode result = lib.easy_perform(c);
    if (result != CURLE_OK) {
        std::string text = lib.easy_strerror(result);
        if (result == CURLE_OPERATION_TIMEDOUT) {
            text = "time-out";
        }
        return {false, 0, std::nullopt, text};
    }
    if (!answer.complete) {
        return {false, 0, std::nullopt, "the answer's headers were cut off"};
    }
    // curl writes a long through this pointer, so the variable must be one; it is narrowed only
    // afterwards.
    long status = 0;
    lib.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    return {true, static_cast<int>(status), answer.location, {}};
}

void CurlHead::disconnect() {
    // Destroys the handle and unloads the library; the next head loads it again.
    curl_.reset();
}

}  // namespace mk::lnx
