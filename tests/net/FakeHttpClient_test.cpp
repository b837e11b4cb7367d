// The scripted client answers like the real one: by address prefix, in a later frame, on the main thread.
#include <gtest/gtest.h>

#include <memory>

#include "NetTestUtil.h"
#include "platform/core/Engine.h"
#include "platform/net/FakeHttpClient.h"

using LongarmTest::Into;
using LongarmTest::Outcome;
using Platform::FakeHttpClient;
using Platform::HttpRequest;
using Failure = Platform::HttpResponse::Failure;

namespace {

// Scripts a FakeHttpClient with answers by address prefix, sends requests through it and reads the
// results from shared Outcome objects that Into fills. Answers arrive when a frame runs or when
// DeliverCompleted is called, so each test checks its outcomes after one of these. Holding,
// releasing and cancelling are tested between the send and the delivery.
HttpRequest Get(const std::string& url) {
    HttpRequest r;
    r.url = url;
    return r;
}

TEST(FakeHttpClient, AnswersByNewestMatchingPrefixInTheNextFrame) {
    FakeHttpClient fake;
    fake.RespondOk("https://config.test/", "old");
    // Both prefixes match the first request below. The one registered last wins, so the body is
    // this one and not "old".
    fake.RespondOk("https://config.test/api", "{\"data\":1}");
    // Status 500 makes the response a failure of kind HttpStatus, even though it was set up
    // through RespondOk.
    fake.RespondOk("https://log.test/", "err", 500);
    auto config = std::make_shared<Outcome>();
    auto log = std::make_shared<Outcome>();
    auto other = std::make_shared<Outcome>();
    fake.Send(Get("https://config.test/api/remote_config.jsp?player_id=1"), Into(config));
    fake.Send(Get("https://log.test/?apikey=x"), Into(log));
    fake.Send(Get("https://unknown.test/"), Into(other));
    EXPECT_FALSE(config->arrived) << "never inside Send";
    // Each request is recorded in sending order, including the one that no prefix matches.
    ASSERT_EQ(fake.sent().size(), 3u);
    EXPECT_EQ(fake.sent()[1].request.url, "https://log.test/?apikey=x");
    Platform::Engine::Instance().Frame(1.0 / 60.0);
    EXPECT_TRUE(config->response.ok);
    EXPECT_EQ(config->response.body, "{\"data\":1}");
    EXPECT_FALSE(log->response.ok);
    EXPECT_EQ(log->response.status, 500);
    EXPECT_EQ(log->response.failure, Failure::HttpStatus);
    // An address without a scripted answer fails like an unreachable host.
    EXPECT_EQ(other->response.failure, Failure::Network);
    EXPECT_TRUE(other->response.NetworkError());
}

TEST(FakeHttpClient, HeldRequestsWaitAndCancelledOnesNeverAnswer) {
    FakeHttpClient fake;
    fake.RespondFailure("http://", Failure::Timeout);
    fake.Hold(true);
    auto kept = std::make_shared<Outcome>();
    auto dropped = std::make_shared<Outcome>();
    fake.Send(Get("http://a/"), Into(kept));
    auto id = fake.Send(Get("http://b/"), Into(dropped));
    Platform::Engine::Instance().Frame(1.0 / 60.0);
    EXPECT_FALSE(kept->arrived);
    // The frame delivered nothing, so both held requests are still pending.
    EXPECT_EQ(fake.pendingCount(), 2u);
    EXPECT_TRUE(fake.Cancel(id));
    // Release by itself is followed by no check; the answer is expected after the next frame.
    fake.Release();
    Platform::Engine::Instance().Frame(1.0 / 60.0);
    EXPECT_TRUE(kept->arrived);
    EXPECT_EQ(kept->response.failure, Failure::Timeout);
    EXPECT_FALSE(dropped->arrived);
}

TEST(FakeHttpClient, ACallbackMayCancelAnotherOfTheSameFrame) {
    FakeHttpClient fake;
    fake.RespondOk("", "x");
    auto second = std::make_shared<Outcome>();
    Platform::HttpRequestId secondId = 0;
    // The callback captures secondId by reference. It is still 0 here and gets its value on the
    // next line, before anything is delivered.
    fake.Send(Get("http://a/"), [&](Platform::HttpResponse) { fake.Cancel(secondId); });
    secondId = fake.Send(Get("http://b/"), Into(second));
    // Both answers are due in this one call. The first callback cancels the second request, which
    // must then stay silent although its answer was ready.
    fake.DeliverCompleted();
    EXPECT_FALSE(second->arrived);
}

}  // namespace
