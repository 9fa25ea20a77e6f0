#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/linux/about/CurlHead.h"
#include "platform/linux/common/UniqueFd.h"

namespace mk::lnx {
namespace {

UniqueFd loopbackListener(unsigned short& port) {
    UniqueFd s(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s.get(), reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    socklen_t len = sizeof(addr);
    getsockname(s.get(), reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    listen(s.get(), 4);
    return s;
}

// A one-connection web server on the loopback address: it records the request and sends the
// canned answer, or with no answer keeps the connection open and silent until the client
// leaves. Waiting for the client is bounded, so a test never hangs.
class OneShotServer {
public:
    explicit OneShotServer(std::optional<std::string> answer) : answer_(std::move(answer)) {
        listener_ = loopbackListener(port_);
        thread_ = std::thread([this] { serve(); });
    }
    ~OneShotServer() { request(); }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Valid once the client's request has been answered.
    const std::string& request() {
        if (thread_.joinable()) {
            thread_.join();
        }
        return request_;
    }

private:
    void serve() {
        pollfd p{.fd = listener_.get(), .events = POLLIN};
        if (poll(&p, 1, 10000) != 1) {
            return;
        }
        const UniqueFd client(accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        char buffer[4096];
        while (request_.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = recv(client.get(), buffer, sizeof(buffer), 0);
            if (n <= 0) {
                break;
            }
            request_.append(buffer, static_cast<std::size_t>(n));
        }
        if (!answer_) {
            // Silent: wait until the client gives up and closes.
            pollfd c{.fd = client.get(), .events = POLLIN};
            poll(&c, 1, 10000);
            return;
        }
        send(client.get(), answer_->data(), answer_->size(), MSG_NOSIGNAL);
        shutdown(client.get(), SHUT_WR);
    }

    std::optional<std::string> answer_;
    UniqueFd listener_;
    unsigned short port_ = 0;
    std::string request_;
    std::thread thread_;
};

TEST(CurlHead, SendsAHeadRequestWithTheClientsHeaders) {
    OneShotServer server("HTTP/1.1 200 OK\r\nContent-Length: 1234\r\nConnection: close\r\n\r\n");
    CurlHead http(3000);
    const HeadAnswer answer = http.head(server.url("/Kadrilo122.zip?x=1#frag"));
    EXPECT_TRUE(answer.answered) << answer.error;
    EXPECT_EQ(answer.status, 200);
    EXPECT_FALSE(answer.location);
    const std::string& request = server.request();
    EXPECT_EQ(request.rfind("HEAD /Kadrilo122.zip?x=1 HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"),
              std::string::npos);
    EXPECT_NE(request.find("Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;"
                           "q=0.8\r\n"),
              std::string::npos);
}

TEST(CurlHead, ARedirectComesBackWithItsTargetUnfollowedAndAsWritten) {
    // The relative target stays relative: the caller resolves it against the address asked.
    OneShotServer server(
        "HTTP/1.1 302 Found\r\nlocation:  /404.htm\r\nContent-Length: 0\r\nConnection: "
        "close\r\n\r\n");
    CurlHead http(3000);
    const HeadAnswer answer = http.head(server.url("/Kadrilo122.zip"));
    EXPECT_TRUE(answer.answered) << answer.error;
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(answer.location.value_or("(none)"), "/404.htm");
}

TEST(CurlHead, AnErrorStatusIsAnAnswer) {
    OneShotServer server(
        "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    CurlHead http(3000);
    const HeadAnswer answer = http.head(server.url("/missing"));
    EXPECT_TRUE(answer.answered);
    EXPECT_EQ(answer.status, 404);
    EXPECT_FALSE(answer.location);
}

TEST(CurlHead, NoServerIsNoAnswer) {
    unsigned short port = 0;
    loopbackListener(port);  // bound once to learn a free number, then closed
    CurlHead http(3000);
    const HeadAnswer answer = http.head("http://127.0.0.1:" + std::to_string(port) + "/");
    EXPECT_FALSE(answer.answered);
    EXPECT_FALSE(answer.error.empty());
    EXPECT_FALSE(http.head("not an address").answered);
    EXPECT_FALSE(http.head("file:///etc/passwd").answered);
}

TEST(CurlHead, ASilentServerIsGivenUpOnInTime) {
    OneShotServer server(std::nullopt);
    CurlHead http(300);
    const auto start = std::chrono::steady_clock::now();
    const HeadAnswer answer = http.head(server.url("/"));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(answer.answered);
    EXPECT_EQ(answer.error, "time-out");
    EXPECT_LT(took, std::chrono::seconds(3));
}

TEST(CurlHead, AnswersComeOneAfterAnotherAndAfterDisconnect) {
    CurlHead http(3000);
    for (int status : {200, 404}) {
        OneShotServer server("HTTP/1.1 " + std::to_string(status) +
                             " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(http.head(server.url("/")).status, status);
        http.disconnect();
    }
}

bool curlMapped() {
    void* library = dlopen(kLibcurl, RTLD_NOW | RTLD_NOLOAD);
    if (library != nullptr) {
        dlclose(library);
    }
    return library != nullptr;
}

TEST(CurlHead, LibcurlIsMappedOnlyFromTheFirstRequestToDisconnect) {
    CurlHead http(3000);
    EXPECT_FALSE(curlMapped());
    for (int round = 0; round < 2; ++round) {
        OneShotServer server("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        EXPECT_TRUE(http.head(server.url("/")).answered);
        EXPECT_TRUE(curlMapped());
        http.disconnect();
        EXPECT_FALSE(curlMapped()) << "round " << round;
    }
}

TEST(CurlHead, AMissingLibraryIsAFailedRequestThatNamesIt) {
    CurlHead http(3000, "libmirokane-absent-curl.so.4");
    const HeadAnswer answer = http.head("http://127.0.0.1:9/");
    EXPECT_FALSE(answer.answered);
    EXPECT_NE(answer.error.find("libmirokane-absent-curl.so.4"), std::string::npos) << answer.error;
    EXPECT_FALSE(http.loaded());
}

}  // namespace
}  // namespace mk::lnx
