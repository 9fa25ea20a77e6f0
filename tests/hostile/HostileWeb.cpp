/*
 * Holds the table of hostile cases and the one parameterised test that runs each of them. Small
 * builders make raw HTTP answers and wrap them in behaviours that take a connection and a Site;
 * hostileCases pairs these with the expected outcome, arrival and request count. The test starts a
 * server with the case's behaviour, shows the version form over a timing wrapper around the
 * primitive, and compares the form's caption and address with the table. Each result also goes
 * into a shared list, which is printed and emptied when the suite ends.
 */
#include "tests/hostile/HostileWeb.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>

#include "core/about/VersionForm.h"
#include "core/testing/FakeForms.h"

namespace mk::hostile {

namespace {

using namespace std::chrono_literals;
using Behaviour = std::function<void(Connection&, const Site&)>;

constexpr const char* Archive = "/Kadrilo122.zip";
constexpr auto RequestBound = 5750ms;  // 5 s per request, with room for a slow machine
// Tighter than two requests at their own bound, which would take 11.5 s together.
constexpr auto CheckBound = 10500ms;   // the site and the archive

// The headers argument must end each of its lines with CRLF, because the fixed headers follow
// directly. Connection: close fits a server that reads one request per connection, so each further
// request arrives on a new one and is logged separately.
std::string answer(int status, const std::string& reason, const std::string& headers = "") {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n" + headers +
           "Content-Length: 0\r\nConnection: close\r\n\r\n";
}

std::string redirect(int status, const std::string& location) {
    return answer(status, status == 301 ? "Moved Permanently" : "Found",
                  "Location: " + location + "\r\n");
}

// The site's top page is fine; everything else misbehaves as told.
Behaviour archive(std::function<void(Connection&, const Site&)> rest) {
    // Captured by value, since the behaviour runs on server threads after this call has returned.
    return [rest](Connection& c, const Site& site) {
        if (c.path() == "/") {
            c.send(answer(200, "OK"));
        } else {
            rest(c, site);
        }
    };
}

Behaviour sends(std::string bytes) {
    return [bytes](Connection& c, const Site&) { c.send(bytes); };
}

std::string percentDecoded(const std::string& path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Only a % with two characters after it is decoded: %E6 becomes the single byte 0xE6,
        // while a % nearer the end is copied as it is.
        if (path[i] == '%' && i + 2 < path.size()) {
            out += static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += path[i];
        }
    }
    return out;
}

// The archive answers with a redirect to `location`; when that names a path of ours, that path
// alone answers 200 (whether the client sends it raw or percent-encoded), every other one 404.
Behaviour redirectsTo(int status, std::string location) {
    return archive([=](Connection& c, const Site& site) {
        // Copied for each connection, because the closed port that replaces the mark is known only
        // when the test runs.
        std::string where = location;
        if (const auto at = where.find("{closed}"); at != std::string::npos) {
            where.replace(at, 8, std::to_string(site.closedPort));
        }
        // A relative target is taken from the root, where the archive lies: Kadrilo122-mirror.zip
        // is awaited at /Kadrilo122-mirror.zip. An absolute address also gains a slash, which
        // makes it no path of this server.
        const std::string landing = where.empty() || where[0] == '/' ? where : "/" + where;
        // Tested before the landing path, so a redirect to the archive itself loops instead of
        // answering 200.
        if (c.path() == Archive) {
            c.send(redirect(status, where));
        } else if (percentDecoded(c.path()) == percentDecoded(landing)) {
            c.send(answer(200, "OK"));
        } else {
            c.send(answer(404, "Not Found"));
        }
    });
}

// Redirect n (from 1) points at /hop/n, except that redirect `missingAt` points at /404.htm;
// /hop/`length` answers 404. A length of 0 never ends.
Behaviour chain(int length, int missingAt = 0) {
    return archive([=](Connection& c, const Site&) {
        const std::string path = c.path();
        if (path == "/404.htm") {
            c.send(answer(200, "OK"));  // the host's friendly page for a missing file
            return;
        }
        // The archive counts as step 0 and /hop/7 as step 7, the number starting after the five
        // characters of /hop/.
        const int at = path == Archive ? 0 : std::atoi(path.substr(5).c_str());
        if (length > 0 && at == length) {
            c.send(answer(404, "Not Found"));
            return;
        }
        const int next = at + 1;
        // Step n sends redirect n + 1. With missingAt 3, the archive and /hop/1 redirect onwards
        // and /hop/2 points at /404.htm; the default 0 matches no redirect, since next is at least
        // 1.
        c.send(redirect(302, next == missingAt ? "/404.htm" : "/hop/" + std::to_string(next)));
    });
}

std::string numberedHeaders(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += "X-Filler-" + std::to_string(i) + ": 0123456789\r\n";
    }
    return out;
}

}  // namespace

// An arrival or a request count left out of a case is not checked. Names must stay distinct even
// after hostileTestName has reduced them to letters, digits and underscores, since Google Test
// requires unique parameter names.
std::vector<HostileCase> hostileCases() {
    using enum Outcome;
    const Behaviour hold = [](Connection& c, const Site&) { c.hold(); };
    const std::string longPath = "/" + std::string(8192, 'k') + ".zip";
    std::vector<HostileCase> cases = {
        // Servers that hold the client: every request and the whole check end in time.
        {.name = "silent site", .behaviour = hold, .outcome = SiteUnreachable},
        {.name = "silent archive", .behaviour = archive(hold), .outcome = NotUpToDate},
        {.name = "archive answered one byte per second",
         .behaviour = archive([](Connection& c, const Site&) { c.dribble(answer(200, "OK"), 1s); }),
         .outcome = NotUpToDate},
        // Slow to parse, not to send: the deadline ends the wait, or the answer counts.
        {.name = "archive answered with 20000 header lines",
         .behaviour = archive(sends(answer(200, "OK", numberedHeaders(20000)))),
         .outcome = NotUpToDate},
        {.name = "archive answered with 10000 header lines",
         .behaviour = archive(sends(answer(404, "Not Found", numberedHeaders(10000)))),
         .outcome = NotUpToDate},
        {.name = "archive answered with a 64 KB header line",
         .behaviour =
             archive(sends(answer(200, "OK", "X-Filler: " + std::string(65536, 'x') + "\r\n"))),
         .outcome = UpToDate},

        // Broken answers are no answer.
        {.name = "garbage status line",
         .behaviour = archive(sends("SSH-2.0-OpenSSH_9.2\r\n\r\n")),
         .outcome = NotUpToDate},
        {.name = "status line without a number",
         .behaviour = archive(sends("HTTP/1.1 OK\r\nContent-Length: 0\r\n\r\n")),
         .outcome = NotUpToDate},
        {.name = "archive closed mid-header",
         .behaviour = archive(sends("HTTP/1.1 200 OK\r\nContent-Le")),
         .outcome = NotUpToDate},
        {.name = "archive closed after the status line",
         .behaviour = archive(sends("HTTP/1.1 200 OK\r\n")),
         .outcome = NotUpToDate},
        {.name = "archive closed mid-status-line",
         .behaviour = archive(sends("HTTP/1.1 20")),
         .outcome = NotUpToDate},
        // "HTTP/1.1 200 " with an empty reason phrase is a complete status line.
        {.name = "200 with no reason phrase",
         .behaviour = archive(sends(answer(200, ""))),
         .outcome = UpToDate},
        {.name = "404 with no reason phrase",
         .behaviour = archive(sends(answer(404, ""))),
         .outcome = NotUpToDate},

        // Another protocol on the port.
        {.name = "TLS handshake to a plain HTTP port",
         .behaviour = sends(answer(200, "OK")),
         .outcome = SiteUnreachable,
         .scheme = "https"},
        {.name = "plain HTTP to a TLS port",
         // A TLS server's fatal alert (protocol version) to a request it cannot read.
         .behaviour = sends(std::string("\x15\x03\x03\x00\x02\x02\x46", 7)),
         .outcome = SiteUnreachable},

        // Redirects that go nowhere: a 302 still counts as found, a 301 does not.
        {.name = "301 to a host that does not resolve",
         .behaviour = redirectsTo(301, "http://mirokane-test.invalid/Kadrilo122.zip"),
         .outcome = NotUpToDate},
        {.name = "302 to a host that does not resolve",
         .behaviour = redirectsTo(302, "http://mirokane-test.invalid/Kadrilo122.zip"),
         .outcome = UpToDate,
         .arrival = "http://mirokane-test.invalid/Kadrilo122.zip"},
        {.name = "301 to a closed port",
         .behaviour = redirectsTo(301, "http://127.0.0.1:{closed}/Kadrilo122.zip"),
         .outcome = NotUpToDate},
        {.name = "302 to a closed port",
         .behaviour = redirectsTo(302, "http://127.0.0.1:{closed}/Kadrilo122.zip"),
         .outcome = UpToDate,
         .arrival = "http://127.0.0.1:{closed}/Kadrilo122.zip"},
        {.name = "redirects to itself",
         .behaviour = redirectsTo(302, Archive),
         .outcome = UpToDate,
         .arrival = "{origin}/Kadrilo122.zip",
         .requests = 16},

        // Location values.
        {.name = "relative Location",
         .behaviour = redirectsTo(301, "Kadrilo122-mirror.zip"),
         .outcome = UpToDate,
         .arrival = "{origin}/Kadrilo122-mirror.zip"},
        {.name = "empty Location after 301",
         .behaviour = redirectsTo(301, ""),
         .outcome = NotUpToDate},
        {.name = "empty Location after 302",
         .behaviour = redirectsTo(302, ""),
         .outcome = UpToDate,
         .arrival = "{origin}/Kadrilo122.zip"},
        {.name = "8 KB Location",
         .behaviour = redirectsTo(301, longPath),
         .outcome = UpToDate,
         .arrival = "{origin}" + longPath,
         .needs = Limit::LongHeaderLines},
        {.name = "percent-encoded non-ASCII Location",
         .behaviour = redirectsTo(301, "/%E6%9C%80%E6%96%B0/Kadrilo122.zip"),
         .outcome = UpToDate,
         .arrival = "{origin}/%E6%9C%80%E6%96%B0/Kadrilo122.zip"},
        {.name = "UTF-8 Location",
         .behaviour = redirectsTo(301, "/ダウンロード/Kadrilo122.zip"),
         .outcome = UpToDate,
         .arrival = "{origin}/ダウンロード/Kadrilo122.zip",
         .needs = Limit::CodePageHeaders},
        // Code page 932 pairs these bytes up without loss.
        {.name = "UTF-8 Location that code page 932 keeps",
         .behaviour = redirectsTo(301, "/最新/Kadrilo122.zip"),
         .outcome = UpToDate,
         .arrival = "{origin}/最新/Kadrilo122.zip"},
    };
    // The limit: the fifteenth redirect ends the request as found, without following it.
    for (const int length : {14, 15, 16}) {
        // With length 14 the client follows every redirect and reads the 404 at /hop/14: the site,
        // the archive and 14 hops make 16 requests. With 15 or 16 it stops at the redirect that
        // /hop/14 sends towards /hop/15, so the count is 16 again, but the archive counts as
        // found.
        cases.push_back(
            {.name = "chain of " + std::to_string(length) + " redirects to a 404",
             .behaviour = chain(length),
             .outcome = length < 15 ? NotUpToDate : UpToDate,
             .arrival = length < 15 ? std::nullopt : std::optional<std::string>("{origin}/hop/15"),
             .requests = 16});
    }
    // The host's missing-file page refuses the redirect at any step up to the limit.
    for (int step = 1; step <= 16; ++step) {
        // Step 1 costs two requests, the site and the archive, because the refused address is not
        // fetched; step 15 costs 1 + 15 = 16. At step 16 the limit ends the check at redirect 15,
        // before /404.htm is offered, so the count stays 16 and the archive counts as found.
        cases.push_back({.name = "404.htm at redirect " + std::to_string(step),
                         .behaviour = chain(0, step),
                         .outcome = step <= 15 ? NotUpToDate : UpToDate,
                         .requests = 1 + std::min(step, 15)});
    }
    return cases;
}

namespace {

const char* outcomeName(Outcome o) {
    switch (o) {
        case Outcome::UpToDate:
            return "up to date";
        case Outcome::NotUpToDate:
            return "not up to date";
        case Outcome::SiteUnreachable:
            return "site unreachable";
    }
    return "?";
}

// An empty result means the caption is none of the three final texts; the test then shows the
// caption itself in quotes, which matches no outcome name.
std::optional<Outcome> outcomeOf(const std::string& caption) {
    if (caption == version_texts::UpToDate) {
        return Outcome::UpToDate;
    }
    if (caption == version_texts::NotUpToDate) {
        return Outcome::NotUpToDate;
    }
    if (caption == version_texts::SiteUnreachable) {
        return Outcome::SiteUnreachable;
    }
    return std::nullopt;
}

std::string filledIn(std::string text, const Site& site) {
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{origin}", site.origin},
                                      {"{closed}", std::to_string(site.closedPort)}}) {
        // Only the first occurrence of a mark is replaced, so a text may hold each mark once. In
        // {origin}/hop/15 the server's scheme, host and port take the place of the mark.
        if (const auto at = text.find(mark); at != std::string::npos) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

// Times every request made through it.
class TimedHead : public IHttpHead {
public:
    // Keeps only a reference, so the wrapped primitive must outlive this object.
    explicit TimedHead(IHttpHead& inner) : inner_(inner) {}
    HeadAnswer head(const std::string& url) override {
        const auto start = std::chrono::steady_clock::now();
        HeadAnswer a = inner_.head(url);
        // The slowest request is enough, since the same bound applies to each one. The steady
        // clock is not moved by changes of the system time.
        longest = std::max(longest, std::chrono::steady_clock::now() - start);
        return a;
    }
    void disconnect() override { inner_.disconnect(); }
    std::chrono::steady_clock::duration longest{};

private:
    IHttpHead& inner_;
};

struct Tried {
    std::string name;
    std::string answer;
    double seconds;
};

std::mutex triedMutex;
std::vector<Tried> tried;

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

// Google Test accepts only letters, digits and underscores here, so a run of other characters
// becomes one underscore and a leading run is dropped: "404.htm at redirect 3" gives
// 404_htm_at_redirect_3. The primitive is left out because the suite's prefix already tells it
// apart.
std::string hostileTestName(
    const ::testing::TestParamInfo<std::tuple<Primitive, HostileCase>>& info) {
    std::string name;
    for (const char c : std::get<1>(info.param).name) {
        const bool word =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (word) {
            name += c;
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    return name;
}

void HostileWeb::TearDownTestSuite() {
    std::lock_guard<std::mutex> lock(triedMutex);
    std::printf("Hostile servers tried (%zu):\n", tried.size());
    for (const Tried& t : tried) {
        std::printf("  %-48s %-34s %5.2f s\n", t.name.c_str(), t.answer.c_str(), t.seconds);
    }
    // Emptied so that a suite for another primitive in the same program prints only its own cases.
    tried.clear();
}

TEST_P(HostileWeb, TheCheckEndsInTimeWithTheTablesAnswer) {
    const auto& [primitive, c] = GetParam();
    const unsigned short closedPort = HostileServer::closedPort();
    // The server's port is unknown until it is constructed, so the behaviour takes the origin from
    // the connection at each call.
    HostileServer server([behaviour = c.behaviour, closedPort](Connection& conn) {
        behaviour(conn, Site{conn.origin(), closedPort});
    });
    const Site site{server.url(""), closedPort};
    // Declared after the server, so the client is destroyed first, while the server is still
    // running.
    const std::unique_ptr<IHttpHead> http = primitive.make();
    TimedHead timed(*http);
    testing::FakeShell shell;
    testing::FakeTextMetrics metrics;
    testing::FakeFormHost host;
    // The scheme is the case's own: with https the client opens with a TLS handshake and the
    // server answers it in plain HTTP.
    VersionForm form({timed, shell, metrics, host, 96, server.url("/", c.scheme)});

    const auto start = std::chrono::steady_clock::now();
    // The test relies on the whole check running inside this call: the time around it is the
    // check's duration, and the caption is read right after.
    form.FormShow();
    const auto took = std::chrono::steady_clock::now() - start;

    // True only when the case needs something that this primitive lists as a limit; whenLimited
    // then replaces the outcome.
    const bool limited = c.needs && std::find(primitive.limits.begin(), primitive.limits.end(),
                                              *c.needs) != primitive.limits.end();
    const Outcome expected = limited ? c.whenLimited : c.outcome;
    const std::string caption = form.LblCheckUpdate->caption();
    const std::optional<Outcome> outcome = outcomeOf(caption);
    const std::string answerText = outcome ? outcomeName(*outcome) : "\"" + caption + "\"";
    {
        std::lock_guard<std::mutex> lock(triedMutex);
        tried.push_back({primitive.name + ": " + c.name + (limited ? " (limited here)" : ""),
                         answerText, seconds(took)});
    }
    EXPECT_EQ(answerText, outcomeName(expected))
        << "arrived at " << form.RealURL
        << "; requests: " << ::testing::PrintToString(server.requestLines());
    EXPECT_LE(took, CheckBound) << seconds(took) << " s";
    EXPECT_LE(timed.longest, RequestBound) << seconds(timed.longest) << " s";
    // A limited primitive may not have read the redirect's target, so its address is not compared.
    if (c.arrival && !limited) {
        EXPECT_EQ(form.RealURL, filledIn(*c.arrival, site));
    }
    // The count includes the request for the site. The server logs a request before answering it,
    // so those the client got answers to are already in the list.
    if (c.requests) {
        EXPECT_EQ(server.requestLines().size(), static_cast<std::size_t>(*c.requests));
    }
}

}  // namespace mk::hostile
