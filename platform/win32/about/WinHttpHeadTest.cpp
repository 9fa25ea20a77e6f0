#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/win32/about/WinHttpHead.h"

namespace mk::win {
namespace {

// A one-connection web server on the loopback address: it records the request and sends the
// canned answer. accept() is bounded, so a test never hangs on a missing client.
class OneShotServer {
public:
    explicit OneShotServer(std::string answer) : answer_(std::move(answer)) {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        int len = sizeof(addr);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        listen(listener_, 4);
        thread_ = std::thread([this] { serve(); });
    }
    ~OneShotServer() {
        if (thread_.joinable()) {
            thread_.join();
        }
        closesocket(listener_);
        WSACleanup();
    }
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
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(listener_, &ready);
        timeval wait{10, 0};
        if (select(0, &ready, nullptr, nullptr, &wait) != 1) {
            return;
        }
        SOCKET client = accept(listener_, nullptr, nullptr);
        char buffer[4096];
        while (request_.find("\r\n\r\n") == std::string::npos) {
            const int n = recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0) {
                break;
            }
            request_.append(buffer, static_cast<std::size_t>(n));
        }
        send(client, answer_.data(), static_cast<int>(answer_.size()), 0);
        shutdown(client, SD_SEND);
        closesocket(client);
    }

    std::string answer_;
    SOCKET listener_ = INVALID_SOCKET;
    unsigned short port_ = 0;
    std::string request_;
    std::thread thread_;
};

TEST(WinHttpHead, SendsAHeadRequestWithTheClientsHeaders) {
    OneShotServer server("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    auto http = makeWinHttpHead(3000);
    const HeadAnswer answer = http->head(server.url("/Kadrilo122.zip?x=1#frag"));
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

TEST(WinHttpHead, ARedirectComesBackWithItsTargetUnfollowed) {
    OneShotServer server(
        "HTTP/1.1 302 Found\r\nLocation: /404.htm\r\nContent-Length: 0\r\nConnection: "
        "close\r\n\r\n");
    auto http = makeWinHttpHead(3000);
    const HeadAnswer answer = http->head(server.url("/Kadrilo122.zip"));
    EXPECT_TRUE(answer.answered) << answer.error;
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(answer.location.value_or("(none)"), "/404.htm");
}

TEST(WinHttpHead, AnErrorStatusIsAnAnswer) {
    OneShotServer server(
        "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    auto http = makeWinHttpHead(3000);
    const HeadAnswer answer = http->head(server.url("/missing"));
    EXPECT_TRUE(answer.answered);
    EXPECT_EQ(answer.status, 404);
}

// A loopback port that nothing listens on: bound once to learn a free number, then released.
unsigned short closedPort() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    int len = sizeof(addr);
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    closesocket(s);
    WSACleanup();
    return ntohs(addr.sin_port);
}

TEST(WinHttpHead, NoServerIsNoAnswer) {
    auto http = makeWinHttpHead(3000);
    const HeadAnswer answer = http->head("http://127.0.0.1:" + std::to_string(closedPort()) + "/");
    EXPECT_FALSE(answer.answered);
    EXPECT_FALSE(answer.error.empty());
    EXPECT_FALSE(http->head("not an address").answered);
}

}  // namespace
}  // namespace mk::win
