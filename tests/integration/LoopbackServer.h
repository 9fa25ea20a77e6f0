#pragma once
// A small web server on the loopback address for the update check: it answers HEAD requests by
// path, or holds every connection without answering. It only ever listens on 127.0.0.1 and
// stops when destroyed.

#include <winsock2.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mk::it {

class LoopbackServer {
public:
    // statuses: path -> status; other paths get 404. silent: accept and never answer.
    explicit LoopbackServer(std::map<std::string, int> statuses, bool silent = false);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::vector<std::string> requests();  // "HEAD /path" lines in the order received

    // An address where nothing listens.
    static std::string closedUrl();

private:
    void serve();

    std::map<std::string, int> statuses_;
    bool silent_;
    SOCKET listener_ = INVALID_SOCKET;
    unsigned short port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::vector<SOCKET> held_;
    std::thread thread_;
};

}  // namespace mk::it
