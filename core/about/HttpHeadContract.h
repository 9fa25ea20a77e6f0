#pragma once
// What every HEAD primitive must do, as one typed test suite. A test program instantiates it
// with its Kinds; each Kind is a small web and a client in one:
//   IHttpHead& client(std::chrono::milliseconds timeout)  the primitive under test, owned by it
//   std::string serve(const HeadReply&, const std::string& path)
//                                        the address of path on a server that answers once with
//                                        the reply
//   std::string silent()                 an address that accepts and never answers
//   std::string closed()                 an address where nothing listens
//   std::optional<std::string> request() the last request as it arrived on the wire, up to the
//                                        blank line; nothing for a kind without a wire (the fake)
// The wire kinds share the loopback server of tests/hostile (LoopbackWeb.h).

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/about/HttpHead.h"

namespace mk {

// A web server's answer to a HEAD request: the status line and the headers.
struct HeadReply {
    int status = 200;
    std::string reason = "OK";
    std::vector<std::pair<std::string, std::string>> headers;  // written "name: value"

    // The reply as it goes on the wire, with an empty body and the connection closed after it.
    std::string wire() const {
        std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
        for (const auto& [name, value] : headers) {
            text += name + ": " + value + "\r\n";
        }
        return text + "Content-Length: 0\r\nConnection: close\r\n\r\n";
    }
};

template <typename Kind>
class HttpHeadContract : public ::testing::Test {
protected:
    static constexpr std::chrono::milliseconds kPatient{3000};
    Kind kind;
};

TYPED_TEST_SUITE_P(HttpHeadContract);

TYPED_TEST_P(HttpHeadContract, SendsAHeadRequestWithTheClientsHeadersAndNoFragment) {
    IHttpHead& http = this->kind.client(this->kPatient);
    const HeadAnswer answer = http.head(
        this->kind.serve({.headers = {{"Content-Length", "1234"}}}, "/Kadrilo122.zip?x=1#frag"));
    EXPECT_TRUE(answer.answered) << answer.error;
    EXPECT_EQ(answer.status, 200);
    EXPECT_FALSE(answer.location);
    const std::optional<std::string> request = this->kind.request();
    if (!request) {
        return;  // no wire to look at
    }
    EXPECT_EQ(request->rfind("HEAD /Kadrilo122.zip?x=1 HTTP/1.1\r\n", 0), 0u) << *request;
    EXPECT_NE(request->find("User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"),
              std::string::npos)
        << *request;
    EXPECT_NE(request->find("Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;"
                            "q=0.8\r\n"),
              std::string::npos)
        << *request;
}

TYPED_TEST_P(HttpHeadContract, ARedirectComesBackWithItsTargetUnfollowedAndAsWritten) {
    // The relative target stays relative: the caller resolves it against the address asked.
    // Header names are case-blind, and the space around a value is not part of it.
    struct Case {
        const char* name;
        HeadReply reply;
        const char* location;
    };
    const Case cases[] = {
        {"as usual", {302, "Found", {{"Location", "/404.htm"}}}, "/404.htm"},
        {"lower case, extra space", {302, "Found", {{"location", " /404.htm"}}}, "/404.htm"},
        {"absolute, permanent",
         {301, "Moved Permanently", {{"Location", "http://example.invalid/Kadrilo123.zip"}}},
         "http://example.invalid/Kadrilo123.zip"},
    };
    for (const Case& c : cases) {
        IHttpHead& http = this->kind.client(this->kPatient);
        const HeadAnswer answer = http.head(this->kind.serve(c.reply, "/Kadrilo122.zip"));
        EXPECT_TRUE(answer.answered) << c.name << ": " << answer.error;
        EXPECT_EQ(answer.status, c.reply.status) << c.name;
        EXPECT_EQ(answer.location.value_or("(none)"), c.location) << c.name;
    }
}

TYPED_TEST_P(HttpHeadContract, AnErrorStatusIsAnAnswerWithoutLocation) {
    for (const int status : {404, 500}) {
        IHttpHead& http = this->kind.client(this->kPatient);
        const HeadAnswer answer =
            http.head(this->kind.serve({.status = status, .reason = "Bad"}, "/missing"));
        EXPECT_TRUE(answer.answered) << status << ": " << answer.error;
        EXPECT_EQ(answer.status, status);
        EXPECT_FALSE(answer.location) << status;
    }
}

TYPED_TEST_P(HttpHeadContract, NoServerAndNoAddressAreNoAnswerWithAReason) {
    IHttpHead& http = this->kind.client(this->kPatient);
    for (const std::string& url :
         {this->kind.closed(), std::string("not an address"), std::string("file:///etc/passwd")}) {
        const HeadAnswer answer = http.head(url);
        EXPECT_FALSE(answer.answered) << url;
        EXPECT_FALSE(answer.error.empty()) << url;
    }
}

TYPED_TEST_P(HttpHeadContract, ASilentServerIsGivenUpOnInTime) {
    IHttpHead& http = this->kind.client(std::chrono::milliseconds(300));
    const auto start = std::chrono::steady_clock::now();
    const HeadAnswer answer = http.head(this->kind.silent());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_FALSE(answer.answered);
    // Every primitive names a time-out in the same words, whichever of its waits ran out.
    EXPECT_NE(answer.error.find("time-out"), std::string::npos) << answer.error;
}

TYPED_TEST_P(HttpHeadContract, AnswersComeOneAfterAnotherAndAfterDisconnect) {
    IHttpHead& http = this->kind.client(this->kPatient);
    for (const int status : {200, 404, 200}) {
        EXPECT_EQ(http.head(this->kind.serve({.status = status, .reason = "X"}, "/")).status,
                  status);
        http.disconnect();
    }
    EXPECT_EQ(http.head(this->kind.serve({.status = 204, .reason = "X"}, "/")).status, 204);
}

REGISTER_TYPED_TEST_SUITE_P(HttpHeadContract, SendsAHeadRequestWithTheClientsHeadersAndNoFragment,
                            ARedirectComesBackWithItsTargetUnfollowedAndAsWritten,
                            AnErrorStatusIsAnAnswerWithoutLocation,
                            NoServerAndNoAddressAreNoAnswerWithAReason,
                            ASilentServerIsGivenUpOnInTime,
                            AnswersComeOneAfterAnotherAndAfterDisconnect);

}  // namespace mk
