// The scripted web keeps the HEAD contract that the real primitives keep, so that the tests
// written against it hold for them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>

#include "core/about/FakeHttpHead.h"
#include "core/about/HttpHeadContract.h"

namespace mk {
namespace {

bool sameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Every served address is a host of its own, scripted with the reply's status and Location.
struct ScriptedWeb {
    IHttpHead& client(std::chrono::milliseconds) { return web; }
    std::string serve(const HeadReply& reply, const std::string& path) {
        const std::string url = nextOrigin() + path;
        std::optional<std::string> location;
        for (const auto& [name, value] : reply.headers) {
            if (sameName(name, "Location")) {
                location = value.substr(value.find_first_not_of(' '));
            }
        }
        web.answers[url] = {.answered = true, .status = reply.status, .location = location};
        return url;
    }
    std::string silent() {
        const std::string url = nextOrigin() + "/";
        web.silence(url);
        return url;
    }
    std::string closed() { return nextOrigin() + "/"; }
    std::optional<std::string> request() { return std::nullopt; }

    std::string nextOrigin() { return "http://host" + std::to_string(++hosts) + ".invalid"; }

    testing::FakeHttpHead web;
    int hosts = 0;
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Fake, HttpHeadContract, ::testing::Types<ScriptedWeb>);

}  // namespace mk
