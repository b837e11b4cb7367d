// What the client refuses to do for a server or an address: fall back from https to http, send a user name
// and password from the address, and what it says when the answer is not HTTP at all.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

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

// A TCP server on loopback that answers every connection with a fixed text and closes it.
class RawServer {
  public:
    // Checks that the client refuses redirects from https to http and addresses carrying
    // credentials, and that it reports a non-HTTP answer clearly. The first two use loopback
    // servers with request counters, to show that refused requests were not delivered. The last
    // uses this small server, which sets up its socket in the constructor and then answers from a
    // worker thread until it is destroyed. If setup fails, no thread starts and the port stays 0,
    // so a test must check the port before using it.
    explicit RawServer(std::string reply) : reply_(std::move(reply)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] {
            while (true) {
                const int c = ::accept(fd_, nullptr, nullptr);
                // Tests stop_ after accept returns, so a connection that arrives during shutdown
                // is closed unanswered and the worker ends.
                if (c < 0 || stop_) {
                    if (c >= 0) ::close(c);
                    return;
                }
                // One read takes in the request, whose content is ignored. Closing a socket with
                // unread bytes can reset the connection and lose the reply.
                char buf[4096];
                (void)::recv(c, buf, sizeof buf, 0);
                (void)::send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
                ::close(c);
            }
        });
    }
    // The order matters: the flag is set before the worker is woken, so it sees the stop, and the
    // descriptor is closed only after the join, so accept cannot run on a closed or reused number.
    ~RawServer() {
        stop_ = true;
        // False when setup failed and no worker was started.
        if (thread_.joinable()) {
            ::shutdown(fd_, SHUT_RDWR);  // wakes accept
            thread_.join();
        }
        if (fd_ >= 0) ::close(fd_);
    }
    // The worker holds this object's address and the destructor closes the descriptor, so a copy
    // would close it twice.
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;
    int port() const { return port_; }

  private:
    std::string reply_;
    int fd_ = -1;
    int port_ = 0;
    // Atomic because the destroying thread writes it while the worker reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(HttpClientSafety, AnHttpsRedirectToHttpIsRefused) {
    LoopbackServer secure(LoopbackServer::Kind::Https);
    LoopbackServer plain;
    ASSERT_TRUE(secure.running() && plain.running());
    HttpClient client;
    HttpRequest request;
    // Lets the client verify the test server's certificate, so the refusal below comes from the
    // redirect and not from the handshake.
    request.caFile = secure.caFile();
    const int before = plain.requestCount();
    // Covers several redirect routes, since the rule must not depend on which kind of redirect was
    // sent.
    for (const char* route : {"/to?where=", "/to307?where=", "/to303?where="}) {
        SCOPED_TRACE(route);
        request.url = secure.Url(std::string(route) + plain.Url("/ok"));
        HttpResponse r = Fetch(client, request);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failure, Failure::Insecure) << r.error;
        EXPECT_NE(r.error.find("https to http"), std::string::npos) << r.error;
    }
    EXPECT_EQ(plain.requestCount(), before) << "nothing was sent in clear";
    // https to https, and http to http, still follow.
    request.url = secure.Url("/to?where=" + secure.Url("/ok"));
    EXPECT_TRUE(Fetch(client, request).ok);
    request.url = plain.Url("/to?where=" + plain.Url("/ok"));
    EXPECT_TRUE(Fetch(client, request).ok);
}

TEST(HttpClientSafety, AddressesWithAUserOrPasswordAreRefused) {
    LoopbackServer server;
    ASSERT_TRUE(server.running());
    HttpClient client;
    const std::string hostPort = "127.0.0.1:" + std::to_string(server.port());
    const int before = server.requestCount();
    // The forms are user with password, user alone, password alone, and an upper-case scheme.
    for (const std::string& url :
         {"http://user:s3cr3t@" + hostPort + "/echo", "http://s3cr3t@" + hostPort + "/echo",
          "http://:s3cr3t@" + hostPort + "/echo", "HTTP://a:s3cr3t@" + hostPort + "/echo"}) {
        SCOPED_TRACE(url);
        HttpRequest request;
        request.url = url;
        HttpResponse r = Fetch(client, request);
        EXPECT_EQ(r.failure, Failure::InvalidRequest) << r.error;
        EXPECT_EQ(r.error.find("s3cr3t"), std::string::npos) << "the reason never quotes the address";
    }
    // Read before the redirect cases below, which do reach the server with their first request.
    EXPECT_EQ(server.requestCount(), before);
    // A redirect to such an address is refused too; an '@' in the path or the query is not a user.
    HttpRequest hop;
    // The first address is acceptable; the refusal has to come from checking the redirect's
    // target.
    hop.url = server.Url("/to?where=http://user:pass@" + hostPort + "/echo");
    EXPECT_EQ(Fetch(client, hop).failure, Failure::InvalidRequest);
    hop.url = server.Url("/ok?mail=a@b");
    EXPECT_TRUE(Fetch(client, hop).ok);
}

TEST(HttpClientSafety, AnAnswerThatIsNotHttpSaysSo) {
    RawServer noise("SSH-2.0-OpenSSH_9.2\r\n\x01\x02\x03 garbage that is no status line\r\n\r\n");
    // A port of 0 would mean the listener never came up, and the failure below would then say
    // nothing about the answer.
    ASSERT_GT(noise.port(), 0);
    HttpClient client;
    HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(noise.port()) + "/";
    HttpResponse r = Fetch(client, request);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failure, Failure::NotHttp) << HttpResponse::FailureName(r.failure) << ": " << r.error;
    EXPECT_NE(r.error.find("not HTTP"), std::string::npos) << r.error;
    // Compares text, not pointers: this failure must not share the name used for a refused scheme.
    EXPECT_STRNE(HttpResponse::FailureName(r.failure), "blocked scheme");
}

}  // namespace
