#pragma once
// The web of the HEAD contract (core/about/HttpHeadContract.h) for the primitives that go on the
// wire: every address is a server of its own on the loopback address. A Kind derives from it
// and adds client(); its client is destroyed before the servers.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/about/HttpHeadContract.h"
#include "tests/hostile/HostileServer.h"

namespace mk::hostile {

class LoopbackWeb {
public:
    std::string serve(const HeadReply& reply, const std::string& path) {
        return start([this, wire = reply.wire()](Connection& c) {
                   record(c);
                   c.send(wire);
               })
            .url(path);
    }
    std::string silent() {
        return start([this](Connection& c) {
                   record(c);
                   c.hold();
               })
            .url();
    }
    std::string closed() const {
        return "http://127.0.0.1:" + std::to_string(HostileServer::closedPort()) + "/";
    }
    std::optional<std::string> request() {
        const std::lock_guard lock(mutex_);
        return lastRequest_;
    }

private:
    HostileServer& start(HostileServer::Behaviour behaviour) {
        return *servers_.emplace_back(std::make_unique<HostileServer>(std::move(behaviour)));
    }
    void record(const Connection& c) {
        const std::lock_guard lock(mutex_);
        lastRequest_ = c.request();
    }

    std::mutex mutex_;
    std::string lastRequest_;
    std::vector<std::unique_ptr<HostileServer>> servers_;
};

// A server that answers every HEAD by its path: listed paths with their status, others 404.
inline HostileServer::Behaviour answerByPath(std::map<std::string, int> statuses) {
    return [statuses = std::move(statuses)](Connection& c) {
        const auto it = statuses.find(c.path());
        const int status = it == statuses.end() ? 404 : it->second;
        c.send(HeadReply{.status = status, .reason = status == 200 ? "OK" : "Not Found"}.wire());
    };
}

// A server that accepts every connection and never says a word.
inline void holdSilently(Connection& c) {
    c.hold();
}

}  // namespace mk::hostile
