// Reachability: an interface must be up and the test host must answer; results arrive in a later frame,
// concurrent checks share one request, and a stale result refreshes itself.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Settings.h"
#include "platform/device/Reachability.h"
#include "platform/net/FakeHttpClient.h"

using Platform::FakeHttpClient;
using Platform::Reachability;
using Platform::Settings;
using Failure = Platform::HttpResponse::Failure;

namespace {

// Runs the reachability check against a fake HTTP client and a fake interface probe, with no real
// network. A test scripts the fake's answer, starts a check through Check or IsReachable, and then
// calls Frame, which delivers the result. Reachability, the installed client and the settings are
// global, so they are set before each test and cleared after it. Tests that call Reset install the
// probe again afterwards.
class ReachabilityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Reachability::Reset();
        // Reads the member at call time, so a test can change interfaceUp after the probe is
        // installed.
        Reachability::SetInterfaceProbe([this] { return interfaceUp; });
        Platform::IHttpClient::Install(&fake);
        Settings::Set("reachabilityUrl", "http://probe.test/ping");
    }
    void TearDown() override {
        // Uninstalled here because the fixture's fake is destroyed after TearDown, and the global
        // pointer must not outlive it.
        Platform::IHttpClient::Install(nullptr);
        Reachability::Reset();
        Settings::Clear();
    }
    void Frame() { Platform::Engine::Instance().Frame(1.0 / 60.0); }

    FakeHttpClient fake;
    bool interfaceUp = true;
};

TEST_F(ReachabilityTest, AnyAnswerOfTheTestHostMeansReachable) {
    struct Case {
        bool interface;
        bool scripted;  // false: the fake answers with a network failure
        int status;
        bool reachable;
        size_t requests;
    };
    // In the last row the host would answer 200, but the interface is down: the result is false
    // and no request goes out. Even status 500 or 404 counts as reachable, since the host did
    // answer.
    const Case cases[] = {
        {true, true, 200, true, 1}, {true, true, 204, true, 1}, {true, true, 500, true, 1},
        {true, true, 404, true, 1}, {true, false, 0, false, 1}, {false, true, 200, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.interface << " " << c.scripted << " " << c.status);
        Reachability::Reset();
        Reachability::SetInterfaceProbe([this] { return interfaceUp; });
        interfaceUp = c.interface;
        // A new client for each row keeps the sent list at that row's requests alone.
        FakeHttpClient local;
        Platform::IHttpClient::Install(&local);
        if (c.scripted) local.RespondOk("http://probe.test/", "", c.status);
        std::vector<bool> results;
        Reachability::Check([&](bool r) { results.push_back(r); });
        EXPECT_TRUE(results.empty()) << "never inside Check";
        // Holds for the row without a request too: its result also waits for the next frame.
        EXPECT_TRUE(Reachability::Checking());
        Frame();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], c.reachable);
        EXPECT_EQ(Reachability::IsReachable(), c.reachable);
        // Counted after IsReachable, so this also shows that asking for a fresh result sends
        // nothing more.
        EXPECT_EQ(local.sent().size(), c.requests);
        // The row with the interface down has an empty list, and sent()[0] would read past its
        // end.
        if (c.requests) {
            EXPECT_EQ(local.sent()[0].request.method, "HEAD");
            EXPECT_EQ(local.sent()[0].request.url, "http://probe.test/ping");
            EXPECT_LE(local.sent()[0].request.totalTimeoutMs, 2500);
        }
        // Puts the fixture's client back before local goes out of scope at the end of this pass.
        Platform::IHttpClient::Install(&fake);
    }
}

TEST_F(ReachabilityTest, ATimedOutTestHostMeansUnreachable) {
    fake.RespondFailure("http://probe.test/", Failure::Timeout);
    // Starts at the opposite of the expected value, so a callback that never ran would fail the
    // test.
    bool result = true;
    Reachability::Check([&](bool r) { result = r; });
    Frame();
    EXPECT_FALSE(result);
    EXPECT_FALSE(Reachability::IsReachable());
}

TEST_F(ReachabilityTest, NoConfiguredHostLetsTheInterfaceDecideWithoutARequest) {
    Settings::Set("reachabilityUrl", "");
    bool called = false;
    bool result = true;
    Reachability::Check([&](bool r) {
        called = true;
        result = r;
    });
    EXPECT_FALSE(called);
    Frame();
    EXPECT_TRUE(called);
    EXPECT_TRUE(result);  // the fixture's interface probe reports one up
    EXPECT_TRUE(fake.sent().empty());
}

TEST_F(ReachabilityTest, ChecksWhileOneRunsShareItsRequest) {
    fake.RespondOk("http://probe.test/", "");
    fake.Hold(true);
    int answers = 0;
    // A true answer adds 1 and a false one 100, so a total of 3 means three true answers; two true
    // and one false would give 102.
    for (int i = 0; i < 3; ++i) Reachability::Check([&](bool r) { answers += r ? 1 : 100; });
    Frame();
    EXPECT_EQ(fake.sent().size(), 1u);
    EXPECT_EQ(answers, 0);
    fake.Release();
    // Releasing the answer is followed by one more frame, in which the waiting callbacks run.
    Frame();
    EXPECT_EQ(answers, 3);
    EXPECT_FALSE(Reachability::Checking());
}

TEST_F(ReachabilityTest, IsReachableKeepsTheLastResultAndRefreshesAStaleOne) {
    fake.RespondOk("http://probe.test/", "");
    EXPECT_FALSE(Reachability::IsReachable()) << "false before any result";
    EXPECT_EQ(fake.sent().size(), 1u) << "the first ask starts a check";
    Frame();
    EXPECT_TRUE(Reachability::HasResult());
    EXPECT_TRUE(Reachability::IsReachable());
    EXPECT_EQ(fake.sent().size(), 1u) << "a fresh result is reused";
    EXPECT_GE(Reachability::SecondsSinceResult(), 0.0);

    // With a maximum age of 0 the result just received already counts as stale, so the next ask
    // starts a second request while still returning the old true.
    Settings::Set("reachabilityMaxAgeSeconds", "0");
    fake.RespondFailure("http://probe.test/", Failure::Network);
    EXPECT_TRUE(Reachability::IsReachable()) << "the last known state while the refresh runs";
    EXPECT_EQ(fake.sent().size(), 2u);
    Frame();
    EXPECT_FALSE(Reachability::IsReachable());
}

TEST_F(ReachabilityTest, ResetDropsTheAnswerOfARunningCheck) {
    fake.RespondOk("http://probe.test/", "");
    bool called = false;
    Reachability::Check([&](bool) { called = true; });
    Reachability::Reset();
    Reachability::SetInterfaceProbe([] { return true; });
    // Gives the dropped answer its chance to arrive; without this frame, a check that was merely
    // pending would pass as well.
    Frame();
    EXPECT_FALSE(called);
    EXPECT_FALSE(Reachability::HasResult());
}

}  // namespace
