// What goes out and what is followed: schemes, redirects, methods, headers and bodies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "NetTestUtil.h"
#include "platform/net/HttpClient.h"

using LongarmTest::Fetch;
using LongarmTest::FramesUntil;
using LongarmTest::Into;
using LongarmTest::LoopbackServer;
using LongarmTest::Outcome;
using Platform::HttpClient;
using Platform::HttpRequest;
using Platform::HttpResponse;
using Failure = HttpResponse::Failure;

namespace {

using LongarmTest::Fetch;  // beside the address form below, not hidden by it

// Pins down which requests the client sends, which redirects it follows and what survives a hop.
// Each test talks to a loopback server whose routes redirect, echo the request as text or answer
// with a status. Refusals are checked by their failure kind and, where nothing may leave the
// client, by comparing the server's request count before and after. Accepted requests are checked
// by searching the echoed text. This overload wraps a bare address in a default request and passes
// it to the shared helper.
HttpResponse Fetch(HttpClient& client, const std::string& url) {
    HttpRequest request;
    request.url = url;
    // Picks the imported overload, since a request does not convert to a string; without the using
    // declaration in this namespace, this function would hide it.
    return Fetch(client, request);
}

class HttpClientRules : public ::testing::Test {
  protected:
    // Declared before client and so destroyed after it: the server outlives the client that talks
    // to it.
    LoopbackServer server;
    HttpClient client;
};

TEST_F(HttpClientRules, UpToThreeRedirectsAreFollowed) {
    // The number in the route is the count of hops before the final page, so 3 lands and 4 is one
    // too many.
    HttpResponse three = Fetch(client, server.Url("/redirect/3"));
    EXPECT_TRUE(three.ok) << three.error;
    EXPECT_EQ(three.body, "landed");
    HttpResponse four = Fetch(client, server.Url("/redirect/4"));
    EXPECT_EQ(four.failure, Failure::TooManyRedirects);
    HttpRequest none;
    none.url = server.Url("/redirect/1");
    // Zero means no hop at all is followed, so a single redirect already fails.
    none.maxRedirects = 0;
    EXPECT_EQ(Fetch(client, none).failure, Failure::TooManyRedirects);
    // The caller can lower the limit but not raise it: with 9 asked for, four hops still fail.
    none.maxRedirects = 9;  // more than 3 is not allowed
    none.url = server.Url("/redirect/4");
    EXPECT_EQ(Fetch(client, none).failure, Failure::TooManyRedirects);
}

TEST_F(HttpClientRules, RedirectsLeaveHttpOnlyForNothing) {
    // The upper-case FILE entry checks that the scheme is matched without regard to case.
    const char* targets[] = {"file:///etc/passwd",  "FILE:///etc/passwd", "ftp://127.0.0.1/x",
                             "gopher://127.0.0.1/", "dict://127.0.0.1/x", "scp://127.0.0.1/etc/passwd",
                             "javascript:alert(1)", "data:text/plain,hi", "ldap://127.0.0.1/"};
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        HttpResponse r = Fetch(client, server.Url(std::string("/to?where=") + target));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failure, Failure::BlockedScheme) << r.error;
        // A Unix password file normally starts with a root: entry, so finding that text would mean
        // the local file had been read.
        EXPECT_EQ(r.body.find("root:"), std::string::npos);
    }
}

TEST_F(HttpClientRules, OnlyHttpAddressesAndKnownMethodsGoOut) {
    struct Case {
        std::string url;
        std::string method;
        Failure failure;
    };
    // Two kinds of refusal are told apart. An address with another scheme, or with none before the
    // host, is a blocked scheme; an empty address, a space, a missing host or missing slashes make
    // the request invalid. Method names are case-sensitive, so "get" is refused although "GET" is
    // known.
    const std::vector<Case> cases = {
        {"file:///etc/passwd", "GET", Failure::BlockedScheme},
        {"ftp://127.0.0.1/", "GET", Failure::BlockedScheme},
        {"gopher://127.0.0.1:" + std::to_string(server.port()) + "/", "GET", Failure::BlockedScheme},
        {"127.0.0.1:" + std::to_string(server.port()) + "/ok", "GET", Failure::BlockedScheme},
        {"", "GET", Failure::InvalidRequest},
        {"http://127.0.0.1:" + std::to_string(server.port()) + "/o k", "GET", Failure::InvalidRequest},
        {"http:///ok", "GET", Failure::InvalidRequest},
        {"http:127.0.0.1/ok", "GET", Failure::InvalidRequest},
        {"https://", "GET", Failure::InvalidRequest},
        {server.Url("/ok"), "TRACE", Failure::InvalidRequest},
        {server.Url("/ok"), "get", Failure::InvalidRequest},
        {server.Url("/ok"), "CONNECT", Failure::InvalidRequest},
    };
    const int before = server.requestCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url + " " + c.method);
        HttpRequest request;
        request.url = c.url;
        request.method = c.method;
        HttpResponse r = Fetch(client, request);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failure, c.failure) << r.error;
    }
    EXPECT_EQ(server.requestCount(), before) << "a refused request never reached the server";
    std::string upper = server.Url("/ok");
    upper.replace(0, 4, "HTTP");
    EXPECT_TRUE(Fetch(client, upper).ok) << "the scheme is case-insensitive";
}

TEST_F(HttpClientRules, HeadersWithLineBreaksAreRefused) {
    // Written out as is, the first value would end its header line and begin a second one,
    // x-injected: 1. The NUL entry passes its length of 3, because a plain literal would stop at
    // the NUL and leave the valid value "a". The last three have bad names: a space, nothing, and
    // a colon.
    const std::vector<std::pair<std::string, std::string>> bad = {{"x-key", "a\r\nx-injected: 1"},
                                                                  {"x-key", "a\nb"},
                                                                  {"x-key", std::string("a\0b", 3)},
                                                                  {"x key", "a"},
                                                                  {"", "a"},
                                                                  {"x:key", "a"}};
    const int before = server.requestCount();
    for (const auto& header : bad) {
        SCOPED_TRACE(header.first);
        HttpRequest request;
        request.url = server.Url("/echo");
        request.headers = {header};
        EXPECT_EQ(Fetch(client, request).failure, Failure::InvalidRequest);
    }
    EXPECT_EQ(server.requestCount(), before);
}

TEST_F(HttpClientRules, MethodsCarryTheirBodyAndHeaders) {
    struct Case {
        const char* method;
        bool chunked;
        const char* expectMethod;
        const char* expectBody;
    };
    // POST appears twice so that both ways of framing a body, with and without chunking, must
    // deliver the same bytes.
    const Case cases[] = {
        {"GET", false, "method GET", "body "},
        {"POST", false, "method POST", "body {\"a\":1}"},
        {"POST", true, "method POST", "body {\"a\":1}"},
        {"PUT", false, "method PUT", "body {\"a\":1}"},
        {"PATCH", false, "method PATCH", "body {\"a\":1}"},
        {"DELETE", false, "method DELETE", "body {\"a\":1}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + (c.chunked ? " chunked" : ""));
        HttpRequest request;
        request.method = c.method;
        request.url = server.Url("/echo");
        request.chunked = c.chunked;
        // The std::string makes this a comparison of text; two plain char pointers would compare
        // addresses.
        request.body = c.method == std::string("GET") ? "" : "{\"a\":1}";
        request.headers = {
            {"Content-Type", "application/json"}, {"Accept", "text/json"}, {"access-key", "K-1"}};
        HttpResponse r = Fetch(client, request);
        // Stops the test here on failure, since the checks below need an echoed reply.
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_NE(r.body.find(std::string(c.expectMethod) + "\n"), std::string::npos) << r.body;
        EXPECT_NE(r.body.find("access-key: K-1\n"), std::string::npos) << r.body;
        EXPECT_NE(r.body.find("Accept: text/json\n"), std::string::npos) << r.body;
        // Takes everything from the last "body " line to the end. If that line is absent, rfind
        // gives npos, adding 1 wraps to 0, and the whole reply is compared, so the check fails and
        // shows it instead of throwing.
        EXPECT_EQ(r.body.substr(r.body.rfind("\nbody ") + 1), c.expectBody);
        EXPECT_EQ(r.body.find("Expect:"), std::string::npos) << "no 100-continue wait";
        // Checks both directions: the header must be there when chunking was asked for and absent
        // otherwise.
        EXPECT_EQ(r.body.find("Transfer-Encoding: chunked") != std::string::npos, c.chunked) << r.body;
    }
    // A HEAD answer carries no body in HTTP, so success with an empty body is the expected result.
    HttpRequest head;
    head.method = "HEAD";
    head.url = server.Url("/ok");
    HttpResponse r = Fetch(client, head);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.body.empty());
}

TEST_F(HttpClientRules, CallerHeadersNeverFollowARedirectToAnotherOrigin) {
    // Two listeners running together have different ports, which is enough to make this one
    // another origin.
    LoopbackServer other;
    HttpRequest request;
    request.method = "POST";
    request.body = "payload";
    request.headers = {{"access-key", "SECRET-KEY"}};
    request.url = server.Url("/to307?where=" + other.Url("/echo"));
    HttpResponse away = Fetch(client, request);
    ASSERT_TRUE(away.ok) << away.error;
    EXPECT_EQ(away.body.find("SECRET-KEY"), std::string::npos) << away.body;
    EXPECT_NE(away.body.find("method POST\n"), std::string::npos) << "307 keeps the method";
    EXPECT_NE(away.body.find("body payload"), std::string::npos) << "307 keeps the body";

    // Only the address changes from the first leg, so the target's origin alone accounts for the
    // key being kept.
    request.url = server.Url("/to307?where=" + server.Url("/echo"));
    HttpResponse home = Fetch(client, request);
    ASSERT_TRUE(home.ok) << home.error;
    EXPECT_NE(home.body.find("access-key: SECRET-KEY\n"), std::string::npos) << "same origin keeps them";
}

TEST_F(HttpClientRules, SeeOtherTurnsAPostIntoAGetWithoutBody) {
    HttpRequest request;
    request.method = "POST";
    request.body = "payload";
    request.headers = {{"Content-Type", "application/json"}};
    // The target is a relative path, so it resolves against the same server. The headers lost
    // below are therefore dropped by the 303 rule and not by a change of origin.
    request.url = server.Url("/to303?where=/echo");
    HttpResponse r = Fetch(client, request);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_NE(r.body.find("method GET\n"), std::string::npos) << r.body;
    EXPECT_EQ(r.body.substr(r.body.rfind("\nbody ") + 1), "body ");
    // The header described the body, so it has to go when the body does.
    EXPECT_EQ(r.body.find("Content-Type"), std::string::npos);
}

TEST_F(HttpClientRules, ServerErrorsKeepTheirBodyForTheCaller) {
    // An answer can fail without being a network error: ok is false, yet status and body are
    // filled in for the caller to read.
    HttpResponse r = Fetch(client, server.Url("/status/500"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.NetworkError()) << "an error status is an answer, not a network error";
    EXPECT_EQ(r.status, 500);
    EXPECT_EQ(r.body, "server error");
}

}  // namespace
