/*
 * Tests address resolution on its own, then the redirect loop of HttpClient against a scripted
 * FakeHttpHead. The fixture's handler logs each redirect as "count:target" and accepts or refuses
 * it, while the fake records the addresses asked for. Comparing the two logs shows which redirects
 * were offered and which were followed. Head() returns an error or nothing, so EXPECT_FALSE on it
 * means success.
 */
#include <gtest/gtest.h>

#include "core/about/FakeHttpHead.h"
#include "core/about/HttpClient.h"

namespace mk {
namespace {

using testing::FakeHttpHead;

TEST(ResolveUrl, LocationValuesAreTakenRelativeToTheAnsweringAddress) {
    // The port has to survive in the origin, and the base's own query has to vanish from the
    // results.
    const std::string base = "http://127.0.0.1:8080/dir/file.zip?x=1";
    const std::pair<const char*, const char*> cases[] = {
        {"https://other.example/a", "https://other.example/a"},
        {"//cdn.example/b", "http://cdn.example/b"},
        {"/404.htm", "http://127.0.0.1:8080/404.htm"},
        {"new.zip", "http://127.0.0.1:8080/dir/new.zip"},
        {"../up.zip?y", "http://127.0.0.1:8080/up.zip?y"},
        {"./", "http://127.0.0.1:8080/dir/"},
        {"?q=2", "http://127.0.0.1:8080/dir/file.zip?q=2"},
    };
    for (const auto& [ref, want] : cases) {
        EXPECT_EQ(resolveUrl(base, ref), want) << ref;
    }
    // A base without a path counts as "/", otherwise the host and the file name would run
    // together.
    EXPECT_EQ(resolveUrl("http://host", "a.zip"), "http://host/a.zip");
}

// The client keeps a reference to web, so web is declared first and outlives it. The handler reads
// accept when it is called, so a test can change it after SetUp().
struct ClientFixture : ::testing::Test {
    FakeHttpHead web;
    HttpClient client{web};
    std::vector<std::string> events;
    bool accept = true;
    void SetUp() override {
        client.HandleRedirects = true;
        client.OnRedirect = [this](std::string& dest, int& n, bool& handled, std::string& m) {
            EXPECT_TRUE(handled);  // preset to HandleRedirects
            EXPECT_EQ(m, "HEAD");
            events.push_back(std::to_string(n) + ":" + dest);
            handled = accept;
        };
    }
};

// The first target is relative and must reach the event already absolute; the second moves to
// another host.
TEST_F(ClientFixture, FollowsAcceptedRedirectsToTheFinalAnswer) {
    web.redirect("http://s/a", 301, "/b");
    web.redirect("http://s/b", 307, "http://t/c");
    web.status("http://t/c", 200);
    EXPECT_FALSE(client.Head("http://s/a"));
    EXPECT_EQ(client.ResponseCode(), 200);
    EXPECT_EQ(events, (std::vector<std::string>{"1:http://s/b", "2:http://t/c"}));
}

TEST_F(ClientFixture, FailuresCarryTheLastStatus) {
    web.status("http://s/missing", 404);
    web.status("http://s/not-modified", 304);
    // An empty Location is treated like a missing one: it fails with the redirect's own status
    // before the event is raised.
    web.redirect("http://s/nowhere", 302, "");
    const std::pair<const char*, int> cases[] = {
        {"http://s/missing", 404}, {"http://s/not-modified", 304}, {"http://s/nowhere", 302}};
    for (const auto& [url, status] : cases) {
        const auto error = client.Head(url);
        ASSERT_TRUE(error) << url;
        EXPECT_EQ(error->status, status);
        EXPECT_EQ(client.ResponseCode(), status);
    }
    EXPECT_TRUE(events.empty());  // neither 304 nor a redirect without a target raises the event
}

TEST_F(ClientFixture, ARefusedRedirectFailsWithItsStatus) {
    web.redirect("http://s/a", 307, "http://s/b");
    accept = false;
    const auto error = client.Head("http://s/a");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->status, 307);
    // A single recorded request proves that the refused target was not contacted.
    EXPECT_EQ(web.requests, (std::vector<std::string>{"http://s/a"}));
}

TEST_F(ClientFixture, TheRedirectReachingTheLimitEndsTheRequestWithoutError) {
    // The chain is longer than the default limit of 15, so it is the limit that ends the request
    // and not an address without a script.
    for (int i = 0; i < 20; ++i) {
        web.redirect(std::string("http://s/").append(std::to_string(i)), 302,
                     std::string("/").append(std::to_string(i + 1)));
    }
    EXPECT_FALSE(client.Head("http://s/0"));
    // Addresses 0 to 14 are requested. The answer of 14 is the fifteenth redirect: its event names
    // address 15, which is not asked for, and 302 stays as the last status.
    EXPECT_EQ(web.requests.size(), 15u);
    EXPECT_EQ(events.back(), "15:http://s/15");
    EXPECT_EQ(client.ResponseCode(), 302);
}

TEST_F(ClientFixture, NoAnswerKeepsTheEarlierStatus) {
    web.status("http://s/ok", 500);
    // A 500 is an error for Head(), yet it is an answer, so its status is stored.
    EXPECT_TRUE(client.Head("http://s/ok"));
    // This address has no script, so the fake reports no answer, and its text must arrive
    // unchanged in the error.
    const auto error = client.Head("http://gone/");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->status, 0);
    EXPECT_EQ(error->message, "host not found");
    EXPECT_EQ(client.ResponseCode(), 500);
}

TEST_F(ClientFixture, WithoutHandlerOrHandlingARedirectIsRefused) {
    web.redirect("http://s/a", 302, "http://s/b");
    web.status("http://s/b", 200);
    // With an empty handler, HandleRedirects alone decides: false refuses the redirect, true
    // follows it to the 200.
    client.OnRedirect = nullptr;
    client.HandleRedirects = false;
    EXPECT_TRUE(client.Head("http://s/a"));
    client.HandleRedirects = true;
    EXPECT_FALSE(client.Head("http://s/a"));
}

}  // namespace
}  // namespace mk
