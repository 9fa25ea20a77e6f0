/*
 * Runs a one-thread HTTP responder that takes connections one after another, records each request
 * line and answers with a status looked up by path. The constructor has the port bound and
 * listening before the thread starts, so url() is usable as soon as the object exists. The thread
 * and the test share the request list under a mutex and the stop flag as an atomic. In silent mode
 * accepted sockets are kept open until destruction, so the client is left waiting.
 */
#include "tests/integration/LoopbackServer.h"

#include <ws2tcpip.h>

namespace mk::it {

namespace {

SOCKET listenOnLoopback(unsigned short& port) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The address is zeroed, so port 0 asks the system for any free port; getsockname then tells
    // which one it was.
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    int len = sizeof(addr);
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return s;
}

}  // namespace

LoopbackServer::LoopbackServer(std::map<std::string, int> statuses, bool silent)
    : statuses_(std::move(statuses)), silent_(silent) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    listener_ = listenOnLoopback(port_);
    listen(listener_, 8);
    thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
    // The order matters: the thread uses listener_ and held_ until it has been joined, so the
    // sockets are closed only afterwards, when no lock is needed for them.
    stop_ = true;
    thread_.join();
    for (SOCKET s : held_) {
        closesocket(s);
    }
    closesocket(listener_);
    WSACleanup();
}

std::vector<std::string> LoopbackServer::requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy made under the lock, so the caller can read it while the thread goes on
    // adding requests.
    return requests_;
}

std::string LoopbackServer::closedUrl() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    unsigned short port = 0;
    SOCKET s = listenOnLoopback(port);  // bound, never listening: connections are refused
    closesocket(s);
    WSACleanup();
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

void LoopbackServer::serve() {
    // Bounded waits, so the server notices the stop request within a fraction of a second.
    while (!stop_) {
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(listener_, &ready);
        timeval wait{0, 100'000};
        if (select(0, &ready, nullptr, nullptr, &wait) != 1) {
            continue;
        }
        SOCKET client = accept(listener_, nullptr, nullptr);
        if (client == INVALID_SOCKET) {
            continue;
        }
        std::string request;
        char buffer[4096];
        // A request may arrive in pieces, so reading goes on until the blank line that ends the
        // headers. It also stops at 64 KB, after 5 seconds without data, or when the client
        // closes.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(client, &readable);
            timeval limit{5, 0};
            if (select(0, &readable, nullptr, nullptr, &limit) != 1) {
                break;
            }
            const int n = recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0) {
                break;
            }
            request.append(buffer, static_cast<std::size_t>(n));
        }
        // "HEAD /a HTTP/1.1" is recorded as "HEAD /a", and the path taken from it below is "/a".
        // The line is stored before the answer goes out, so a client that has its answer will find
        // its request in the list.
        const std::string line = request.substr(0, request.find(" HTTP/"));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(line);
        }
        if (silent_) {
            held_.push_back(client);  // never answered
            continue;
        }
        const std::string path = line.substr(line.find(' ') + 1);
        const auto it = statuses_.find(path);
        const int status = it == statuses_.end() ? 404 : it->second;
        const std::string answer = "HTTP/1.1 " + std::to_string(status) +
                                   (status == 200 ? " OK" : " Not Found") +
                                   "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        send(client, answer.data(), static_cast<int>(answer.size()), 0);
        // Ends the sending side after the queued answer, so the client sees the end of the stream
        // behind it.
        shutdown(client, SD_SEND);
        closesocket(client);
    }
}

}  // namespace mk::it
