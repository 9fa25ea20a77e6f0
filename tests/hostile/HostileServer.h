#pragma once
// A web server on the loopback address that misbehaves on purpose: each connection is handed to
// a behaviour of the test's choosing (answer, dribble, hold, close half-way, speak another
// protocol). Every connection has its own thread, so a held connection never blocks the next.
// Destroying the server wakes every behaviour, closes every connection and joins every thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/hostile/Sockets.h"

namespace mk::hostile {

class HostileServer;

// One accepted connection, as its behaviour sees it.
class Connection {
public:
    Connection(HostileServer& server, net::Socket socket) : server_(server), socket_(socket) {}

    // The request as read: up to the blank line after the headers, or the first bytes when they
    // are not HTTP (a TLS handshake). Empty when the client sent nothing in time.
    const std::string& request() const { return request_; }
    // The request's target ("/Kadrilo122.zip"), or empty when the request is not HTTP.
    std::string path() const;
    bool requestIsHttp() const;
    // The server's own "http://127.0.0.1:<port>".
    std::string origin() const;

    // False once the client has gone or the server is stopping.
    bool send(std::string_view bytes);
    // Sends one byte per interval; stops early when the client goes or the server stops.
    void dribble(std::string_view bytes, std::chrono::milliseconds interval);
    // Keeps the connection open without a word until the server stops.
    void hold();

private:
    friend class HostileServer;
    void readRequest();

    HostileServer& server_;
    net::Socket socket_;
    std::string request_;
};

class HostileServer {
public:
    using Behaviour = std::function<void(Connection&)>;

    explicit HostileServer(Behaviour behaviour);
    ~HostileServer();
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    unsigned short port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by path; scheme "https" for a TLS client.
    std::string url(std::string_view path = "/", std::string_view scheme = "http") const;
    // The first line of each request received, in order ("HEAD /x HTTP/1.1", or "(not HTTP)").
    std::vector<std::string> requestLines();

    // A loopback port where nothing listens: bound once to learn a free number, then released.
    static unsigned short closedPort();

private:
    friend class Connection;
    void acceptLoop();
    // Waits up to `wait`; false when the server is stopping.
    bool pause(std::chrono::milliseconds wait);
    bool stopping() const { return stop_; }

    net::Library library_;
    Behaviour behaviour_;
    net::Socket listener_ = net::InvalidSocket;
    unsigned short port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<net::Socket> open_;
    std::vector<std::string> requestLines_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

}  // namespace mk::hostile
