#pragma once
// The update check of the version dialog against misbehaving web servers, for any HEAD
// primitive. Each case starts its own loopback server, runs the dialog's whole check (the site,
// then the archive) over the primitive and expects the result line the dialog's answer table
// gives, within the time bounds: each request 5 s, the whole check 10 s. A test program runs the
// suite over its primitive with one line:
//
//     MK_HOSTILE_WEB_SUITE(WinHttp, [] { return mk::win::makeWinHttpHead(); }, {});
//
// The last argument lists what the primitive cannot do on the system at hand (see Limit).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/about/HttpHead.h"
#include "tests/hostile/HostileServer.h"

namespace mk::hostile {

using HttpHeadFactory = std::function<std::unique_ptr<IHttpHead>()>;

// Something a primitive cannot do on the system at hand. A case that needs it expects the
// answer the table gives for a redirect whose target could not be read.
enum class Limit {
    // Header lines longer than about 1.4 KB arrive cut short (Wine's WinHTTP).
    LongHeaderLines,
    // Header bytes are decoded in the ANSI code page, losing some UTF-8 sequences (Wine's
    // WinHTTP under code page 932).
    CodePageHeaders,
};

struct Primitive {
    std::string name;
    HttpHeadFactory make;
    std::vector<Limit> limits;
};

enum class Outcome { UpToDate, NotUpToDate, SiteUnreachable };

// What a behaviour may need besides the connection: the server's own origin
// ("http://127.0.0.1:<port>") and a port where nothing listens.
struct Site {
    std::string origin;
    unsigned short closedPort = 0;
};

struct HostileCase {
    std::string name;
    std::function<void(Connection&, const Site&)> behaviour;
    Outcome outcome;
    // The address the check arrived at last (RealURL), with {origin} and {closed} filled in.
    std::optional<std::string> arrival = std::nullopt;
    // How many requests the server sees in all, when that number matters.
    std::optional<int> requests = std::nullopt;
    std::string scheme = "http";  // of the site's address
    std::optional<Limit> needs = std::nullopt;
    Outcome whenLimited = Outcome::NotUpToDate;
};

std::vector<HostileCase> hostileCases();

// Failures name the primitive and the case instead of dumping their bytes.
inline void PrintTo(const Primitive& p, std::ostream* os) {
    *os << p.name;
}
inline void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileWeb : public ::testing::TestWithParam<std::tuple<Primitive, HostileCase>> {
public:
    // Prints every case tried, with its answer and duration.
    static void TearDownTestSuite();
};

std::string hostileTestName(
    const ::testing::TestParamInfo<std::tuple<Primitive, HostileCase>>& info);

}  // namespace mk::hostile

#define MK_HOSTILE_WEB_SUITE(prefix, factory, ...)                                            \
    namespace mk::hostile {                                                                   \
    INSTANTIATE_TEST_SUITE_P(prefix, HostileWeb,                                              \
                             ::testing::Combine(::testing::Values(Primitive{#prefix, factory, \
                                                                            __VA_ARGS__}),    \
                                                ::testing::ValuesIn(hostileCases())),         \
                             hostileTestName);                                                \
    }
