/*
 * Runs a loopback server in which an accept thread gives each connection its own worker. The
 * worker reads one request, logs its first line, runs the behaviour, ends the stream and closes
 * the socket. One mutex guards the open sockets and the request log, and a condition variable cuts
 * short the waits that behaviours make through pause. Destruction sets the stop flag, shuts the
 * open sockets down, wakes the waiters and only then joins the threads.
 */
#include "tests/hostile/HostileServer.h"

#include <algorithm>

namespace mk::hostile {

namespace {

// Tested before a read, so the last read of up to 4096 bytes can carry the request at most 4095
// bytes past 1048576.
constexpr std::size_t kRequestLimit = 1 << 20;
constexpr int kPollMs = 50;
// A client that has connected but sent nothing for this long is served as it stands.
constexpr auto kQuietRequest = std::chrono::seconds(10);

}  // namespace

bool Connection::requestIsHttp() const {
    return !request_.empty() && request_[0] >= 'A' && request_[0] <= 'Z';
}

std::string Connection::path() const {
    if (!requestIsHttp()) {
        return {};
    }
    const auto start = request_.find(' ');
    const auto end = request_.find(' ', start + 1);
    if (start == std::string::npos || end == std::string::npos) {
        return {};
    }
    return request_.substr(start + 1, end - start - 1);
}

std::string Connection::origin() const {
    return server_.url("");
}

void Connection::readRequest() {
    char buffer[4096];
    auto quietSince = std::chrono::steady_clock::now();
    while (!server_.stopping() && request_.size() < kRequestLimit &&
           request_.find("\r\n\r\n") == std::string::npos) {
        // A TLS handshake has no blank line to wait for: its first record is the request.
        if (!request_.empty() && !requestIsHttp()) {
            break;
        }
        if (!net::waitReadable(socket_, kPollMs)) {
            if (std::chrono::steady_clock::now() - quietSince > kQuietRequest) {
                break;
            }
            continue;
        }
        const long n = net::receiveSome(socket_, buffer, sizeof(buffer));
        if (n <= 0) {
            break;
        }
        request_.append(buffer, static_cast<std::size_t>(n));
        // Restarts the count on each arrival, so the ten seconds limit one silence and not the
        // whole request.
        quietSince = std::chrono::steady_clock::now();
    }
}

bool Connection::send(std::string_view bytes) {
    return !server_.stopping() && net::sendAll(socket_, bytes.data(), bytes.size());
}

void Connection::dribble(std::string_view bytes, std::chrono::milliseconds interval) {
    for (const char c : bytes) {
        if (!send(std::string_view(&c, 1)) || !server_.pause(interval)) {
            return;
        }
    }
}

void Connection::hold() {
    while (server_.pause(std::chrono::hours(1))) {
    }
}

HostileServer::HostileServer(Behaviour behaviour) : behaviour_(std::move(behaviour)) {
    listener_ = net::bindLoopback(port_, true);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

HostileServer::~HostileServer() {
    {
        // The flag is set under the mutex, so that a waiter in pause cannot miss the change
        // between testing it and falling asleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        // Wakes a send blocked on a client that stopped reading.
        for (const net::Socket s : open_) {
            net::shutdownBoth(s);
        }
    }
    wake_.notify_all();
    // The acceptor goes first: it alone adds workers, so after its join the list can no longer
    // grow under the loop.
    acceptor_.join();
    for (std::thread& t : workers_) {
        t.join();
    }
    net::closeSocket(listener_);
}

std::string HostileServer::url(std::string_view path, std::string_view scheme) const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<std::string> HostileServer::requestLines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requestLines_;
}

unsigned short HostileServer::closedPort() {
    // Needed here because the function is static and may run before any server holds the library
    // open.
    net::Library library;
    unsigned short port = 0;
    net::closeSocket(net::bindLoopback(port, false));
    return port;
}

bool HostileServer::pause(std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(mutex_);
    return !wake_.wait_for(lock, wait, [this] { return stop_.load(); });
}

void HostileServer::acceptLoop() {
    while (!stop_) {
        if (!net::waitReadable(listener_, kPollMs)) {
            continue;
        }
        const net::Socket s = net::acceptOne(listener_);
        if (s == net::InvalidSocket) {
            continue;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        // The destructor may have gone through open_ since the loop's test; a socket added now
        // would never be shut down.
        if (stop_) {
            net::closeSocket(s);
            break;
        }
        open_.push_back(s);
        workers_.emplace_back([this, s] {
            Connection c(*this, s);
            c.readRequest();
            {
                std::lock_guard<std::mutex> inner(mutex_);
                requestLines_.push_back(c.requestIsHttp()
                                            ? c.request_.substr(0, c.request_.find("\r\n"))
                                            : std::string("(not HTTP)"));
            }
            if (!stopping()) {
                behaviour_(c);
            }
            // A graceful end, then what the client still sends is read away, so that closing
            // does not reset the connection before the client has read the answer.
            net::shutdownSend(s);
            char drain[4096];
            // Four reads at most, each after a wait of up to 50 ms: 200 ms of waiting and 16384
            // bytes at worst for a client that keeps sending.
            for (int i = 0; i < 4 && net::waitReadable(s, kPollMs);) {
                if (net::receiveSome(s, drain, sizeof(drain)) <= 0) {
                    break;
                }
                ++i;
            }
            // Closing and erasing under one lock keeps the destructor from shutting down a number
            // the system has already given to another socket.
            std::lock_guard<std::mutex> inner(mutex_);
            net::closeSocket(s);
            open_.erase(std::find(open_.begin(), open_.end(), s));
        });
    }
}

}  // namespace mk::hostile
