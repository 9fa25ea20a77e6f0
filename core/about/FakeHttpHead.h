#pragma once
// A scripted web: each address answers as told; an address not listed gives no answer.

#include <map>
#include <string>
#include <vector>

#include "core/about/HttpHead.h"

namespace mk::testing {

class FakeHttpHead : public IHttpHead {
public:
    HeadAnswer head(const std::string& url) override {
        requests.push_back(url);
        auto it = answers.find(url);
        if (it == answers.end()) {
            return {false, 0, std::nullopt, "host not found"};
        }
        return it->second;
    }
    void disconnect() override { ++disconnects; }

    void status(const std::string& url, int code) { answers[url] = {true, code, std::nullopt, {}}; }
    void redirect(const std::string& url, int code, const std::string& location) {
        answers[url] = {true, code, location, {}};
    }
    // An address that accepts and never answers: the primitive gives up with a time-out.
    void silence(const std::string& url) { answers[url] = {false, 0, std::nullopt, "time-out"}; }

    std::map<std::string, HeadAnswer> answers;
    std::vector<std::string> requests;
    int disconnects = 0;
};

}  // namespace mk::testing
