// Every misbehaving server ends in a failure the caller sees, over HTTP and HTTPS, with the default
// time-outs.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "NetTestUtil.h"
#include "platform/net/HttpClient.h"

using LongarmTest::FramesUntil;
using LongarmTest::Into;
using LongarmTest::LoopbackServer;
using LongarmTest::Outcome;
using Platform::HttpClient;
using Platform::HttpRequest;
using Failure = Platform::HttpResponse::Failure;

namespace {

// Runs a real HttpClient against a loopback server whose paths each misbehave in their own way,
// and checks the failure kind, status, body and timing that the caller gets. The parameterized
// suite repeats its tests over HTTP and HTTPS with the server's own certificate file. In each test
// the requests are sent first, then FramesUntil runs frames until the shared Outcomes have
// arrived, and only then are the responses read. The remaining tests cover a request's own
// time-out, a closed port and an unknown certificate.
struct NastyCase {
    const char* path;
    Failure failure;
    int status;  // -1: not checked
};

// The status is the one known when the request failed: 0 for /hang, 200 where the trouble lies in
// the body, and 302 where the redirect was not followed.
const NastyCase kNasty[] = {
    {"/hang", Failure::Timeout, 0},
    {"/trickle", Failure::Timeout, 200},
    {"/status/500", Failure::HttpStatus, 500},
    {"/big/length", Failure::TooLarge, 200},
    {"/big/chunked", Failure::TooLarge, 200},
    {"/big/close", Failure::TooLarge, 200},
    {"/bomb", Failure::TooLarge, 200},
    {"/noise-gzip", Failure::Network, 200},
    {"/to?where=file:///etc/passwd", Failure::BlockedScheme, 302},
    {"/redirect/4", Failure::TooManyRedirects, 302},
};

class NastyServers : public ::testing::TestWithParam<LoopbackServer::Kind> {};

TEST_P(NastyServers, EveryRequestEndsInAFailureTheCallerSees) {
    LoopbackServer server(GetParam());
    ASSERT_TRUE(server.running());
    HttpClient client;
    struct Sent {
        // Points into the constant table, which outlives the test.
        const NastyCase* c;
        std::shared_ptr<Outcome> outcome;
        std::chrono::steady_clock::time_point at;
        // A negative value means that the arrival has not been timed yet.
        double seconds = -1;
    };
    std::vector<Sent> sent;
    // All at once: the slow ones must not hold the others up.
    for (const NastyCase& c : kNasty) {
        HttpRequest request;
        request.url = server.Url(c.path);
        request.caFile = server.caFile();
        auto outcome = std::make_shared<Outcome>();
        // The clock is read before Send, so the time measured includes any wait inside the client.
        sent.push_back(Sent{&c, outcome, std::chrono::steady_clock::now()});
        client.Send(request, Into(outcome));
    }
    ASSERT_TRUE(FramesUntil([&] {
        bool all = true;
        for (Sent& s : sent) {
            // Only the first sighting is timed; later passes find seconds already set and leave it
            // alone.
            if (s.outcome->arrived && s.seconds < 0)
                s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.at).count();
            // The loop doesn't stop at the first missing answer. If it did, a quick request listed
            // after a slow one would be timed only once the slow one had arrived.
            all = all && s.outcome->arrived;
        }
        return all;
    }));
    for (const Sent& s : sent) {
        SCOPED_TRACE(s.c->path);
        const auto& r = s.outcome->response;
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failure, s.c->failure)
            << Platform::HttpResponse::FailureName(r.failure) << ": " << r.error;
        if (s.c->status >= 0) {
            EXPECT_EQ(r.status, s.c->status);
        }
        EXPECT_FALSE(r.error.empty());
        // The 5 s total time-out bounds every request; 7 s leaves room for a loaded machine.
        EXPECT_LT(s.seconds, 7.0);
        // A bad status is a complete answer, so its body is kept for the caller. In the other rows
        // the transfer was cut short or refused, and the body must be empty.
        if (s.c->failure == Failure::HttpStatus)
            EXPECT_EQ(r.body, "server error");
        else
            EXPECT_TRUE(r.body.empty()) << "no partial body is handed over";
    }
    // The decoded cap stopped the bomb early: far less than its 1 GiB of zeros was ever compressed.
    EXPECT_LT(server.bombZerosSent(), 256LL * 1024 * 1024);
}

TEST_P(NastyServers, BinaryNoiseArrivesByteForByte) {
    LoopbackServer server(GetParam());
    ASSERT_TRUE(server.running());
    HttpClient client;
    HttpRequest request;
    request.url = server.Url("/noise");
    request.caFile = server.caFile();
    auto outcome = std::make_shared<Outcome>();
    client.Send(request, Into(outcome));
    ASSERT_TRUE(FramesUntil([&] { return outcome->arrived; }));
    EXPECT_TRUE(outcome->response.ok) << outcome->response.error;
    EXPECT_EQ(outcome->response.status, 200);
    // Compared inside EXPECT_TRUE, so a mismatch doesn't print two binary bodies into the test
    // log.
    EXPECT_TRUE(outcome->response.body == LoopbackServer::NoiseBytes());
}

TEST_P(NastyServers, ABodyJustUnderTheCapPassesAndOneByteOverFails) {
    LoopbackServer server(GetParam());
    ASSERT_TRUE(server.running());
    HttpClient client;
    const size_t size = LoopbackServer::NoiseBytes().size();
    auto under = std::make_shared<Outcome>();
    auto over = std::make_shared<Outcome>();
    HttpRequest request;
    request.url = server.Url("/noise");
    request.caFile = server.caFile();
    // The cap is inclusive: a body of exactly this size passes, and lowering the cap by one byte
    // makes the same body fail.
    request.maxResponseBytes = size;
    client.Send(request, Into(under));
    // The first request is already sent, and the test relies on it keeping the cap it was sent
    // with.
    request.maxResponseBytes = size - 1;
    client.Send(request, Into(over));
    ASSERT_TRUE(FramesUntil([&] { return under->arrived && over->arrived; }));
    EXPECT_TRUE(under->response.ok) << under->response.error;
    EXPECT_EQ(under->response.body.size(), size);
    EXPECT_EQ(over->response.failure, Failure::TooLarge);
}

INSTANTIATE_TEST_SUITE_P(HttpAndHttps, NastyServers,
                         ::testing::Values(LoopbackServer::Kind::Http, LoopbackServer::Kind::Https),
                         [](const auto& info) {
                             // The name becomes part of each test's name, so a failure shows which
                             // protocol it happened on.
                             return info.param == LoopbackServer::Kind::Http ? "Http" : "Https";
                         });

TEST(HttpClientTimeouts, TheRequestsOwnShorterTimeoutHolds) {
    LoopbackServer server;
    HttpClient client;
    HttpRequest request;
    request.url = server.Url("/hang");
    // The 300 ms must win over the default total of 5 s. The wait below ends after 3 s, so a
    // client that ignored this value would fail the test.
    request.totalTimeoutMs = 300;
    auto outcome = std::make_shared<Outcome>();
    client.Send(request, Into(outcome));
    ASSERT_TRUE(FramesUntil([&] { return outcome->arrived; }, 3.0));
    EXPECT_EQ(outcome->response.failure, Failure::Timeout);
}

TEST(HttpClientTimeouts, AClosedPortFailsAsNetwork) {
    int port;
    {
        // A server is started only to learn a port number. It is gone at the end of the block, so
        // nothing should be listening there when the client connects.
        LoopbackServer gone;
        port = gone.port();
    }
    HttpClient client;
    HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(port) + "/ok";
    auto outcome = std::make_shared<Outcome>();
    client.Send(request, Into(outcome));
    ASSERT_TRUE(FramesUntil([&] { return outcome->arrived; }));
    EXPECT_EQ(outcome->response.failure, Failure::Network);
    EXPECT_TRUE(outcome->response.NetworkError());
    // No response was received, so there is no status to report.
    EXPECT_EQ(outcome->response.status, 0);
}

TEST(HttpClientTls, AServerOutsideTheTrustedStoreIsRefused) {
    LoopbackServer server(LoopbackServer::Kind::Https);
    ASSERT_TRUE(server.running());
    HttpClient client;
    HttpRequest request;
    request.url = server.Url("/ok");
    // One handshake at a time and generous limits: this is about trust, not speed (sanitizer builds on a
    // busy machine are slow to load the system's certificate store).
    request.connectTimeoutMs = 10000;
    // The waits below last 25 s, longer than this limit, so even a request that times out still
    // delivers its outcome to the test.
    request.totalTimeoutMs = 20000;
    auto untrusted = std::make_shared<Outcome>();
    client.Send(request, Into(untrusted));  // the system store does not know the throwaway certificate
    ASSERT_TRUE(FramesUntil([&] { return untrusted->arrived; }, 25.0));
    // Only the certificate file changes between the two requests, so the different results come
    // down to trust and not to the server or the address.
    request.caFile = server.caFile();
    auto trusted = std::make_shared<Outcome>();
    client.Send(request, Into(trusted));
    ASSERT_TRUE(FramesUntil([&] { return trusted->arrived; }, 25.0));
    EXPECT_EQ(untrusted->response.failure, Failure::Tls) << untrusted->response.error;
    EXPECT_TRUE(trusted->response.ok) << trusted->response.error;
    EXPECT_EQ(trusted->response.body, "hello");
}

}  // namespace
