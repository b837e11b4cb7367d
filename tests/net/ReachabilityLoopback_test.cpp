// Reachability through the real client: a loopback test host that answers, hangs or is gone.
#include <gtest/gtest.h>

#include <memory>

#include "LoopbackServer.h"
#include "NetTestUtil.h"
#include "platform/core/Settings.h"
#include "platform/device/Reachability.h"
#include "platform/net/HttpClient.h"

using LongarmTest::FramesUntil;
using LongarmTest::LoopbackServer;
using Platform::Reachability;
using Platform::Settings;

namespace {

TEST(ReachabilityLoopback, FollowsTheTestHost) {
    LoopbackServer server;
    Platform::HttpClient client;
    // The check uses the installed client, so the pointer is taken back at the end, before the
    // client on this stack goes away.
    Platform::IHttpClient::Install(&client);
    Reachability::Reset();
    Reachability::SetInterfaceProbe([] { return true; });  // machines without a network still run this
    // Half a second, because /hang stays silent for 8 s and FramesUntil gives up after 7.
    Settings::Set("reachabilityTimeoutMs", "500");
    struct Case {
        std::string url;
        bool reachable;
    };
    int closedPort;
    {
        LoopbackServer gone;
        // The number outlives its server: after this block the port is closed, so a connection to
        // it should be refused.
        closedPort = gone.port();
    }
    // An HTTP answer counts as reachable, even a 500; silence, a closed port and a blocked scheme
    // do not.
    const Case cases[] = {
        {server.Url("/ok"), true},     {server.Url("/status/500"), true},
        {server.Url("/hang"), false},  {"http://127.0.0.1:" + std::to_string(closedPort) + "/", false},
        {"file:///etc/passwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Settings::Set("reachabilityUrl", c.url);
        // -1 stands for no answer yet, which keeps it apart from a "not reachable" of 0.
        auto result = std::make_shared<int>(-1);
        Reachability::Check([result](bool r) { *result = r ? 1 : 0; });
        ASSERT_TRUE(FramesUntil([&] { return *result >= 0; }));
        EXPECT_EQ(*result == 1, c.reachable);
        EXPECT_EQ(Reachability::IsReachable(), c.reachable);
    }
    Platform::IHttpClient::Install(nullptr);
    Reachability::Reset();
    Settings::Clear();
}

}  // namespace
