// The client's thread and delivery: lazy low-priority worker, callbacks on the main thread in a later frame,
// cancel, shutdown with requests in flight, log lines without secrets.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "NetTestUtil.h"
#include "platform/core/Log.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/net/HttpClient.h"

using LongarmTest::FramesUntil;
using LongarmTest::Into;
using LongarmTest::LoopbackServer;
using LongarmTest::Outcome;
using Platform::HttpClient;
using Platform::HttpRequest;
using Platform::HttpResponse;
using Platform::IHttpClient;

namespace {

// Thread ids of this process whose name is `name`.
std::vector<int> ThreadsNamed(const std::string& name) {
    std::vector<int> ids;
    // Linux keeps one directory per thread here, and its comm file holds the thread's name.
    DIR* dir = opendir("/proc/self/task");
    // An unreadable directory gives an empty list, which callers see as no such thread.
    if (!dir) return ids;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string text;
        // getline drops the line break, so the names compare exactly. A thread that ends between
        // the listing and the open makes the read fail and is passed over.
        if (std::getline(comm, text) && text == name) ids.push_back(std::stoi(entry->d_name));
    }
    closedir(dir);
    return ids;
}

TEST(HttpClientWorker, StartsWithTheFirstRequestAtLowPriority) {
    LoopbackServer server;
    // Another client in the process may already have a worker of this name, so the test compares
    // with a starting count instead of assuming zero.
    const size_t before = ThreadsNamed("longarm-http").size();
    HttpClient client;
    EXPECT_FALSE(client.workerStarted());
    EXPECT_EQ(ThreadsNamed("longarm-http").size(), before) << "constructing the client starts no thread";

    HttpRequest request;
    request.url = server.Url("/ok");
    auto outcome = std::make_shared<Outcome>();
    client.Send(request, Into(outcome));
    EXPECT_TRUE(client.workerStarted());
    // Waiting for the answer ensures that the worker has been running before its name and priority
    // are read from outside.
    ASSERT_TRUE(FramesUntil([&] { return outcome->arrived; }));
    std::vector<int> threads = ThreadsNamed("longarm-http");
    ASSERT_EQ(threads.size(), before + 1);
    const int tid = threads.back();
    // On Linux both calls accept a thread id, so they read the worker's settings and not those of
    // the main thread. A nice value of 10 ranks below the default of 0.
    EXPECT_EQ(sched_getscheduler(tid), SCHED_BATCH);
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(tid)), 10);

    client.Shutdown();
    EXPECT_EQ(ThreadsNamed("longarm-http").size(), before) << "shutdown joins the thread";
}

TEST(HttpClientWorker, CallbacksRunOnTheMainThreadInALaterFrame) {
    LoopbackServer server;
    HttpClient client;
    HttpRequest request;
    request.url = server.Url("/ok");
    auto outcome = std::make_shared<Outcome>();
    client.Send(request, Into(outcome));
    EXPECT_FALSE(outcome->arrived) << "never inside Send";
    // The request counts as pending until its callback has run. No frame has passed yet, so this
    // holds however fast the server answers.
    EXPECT_EQ(client.pendingCount(), 1u);
    ASSERT_TRUE(FramesUntil([&] { return outcome->arrived; }));
    // The test's own thread runs the frames, so it must also be the thread that the callback
    // recorded.
    EXPECT_EQ(outcome->thread, std::this_thread::get_id());
    EXPECT_TRUE(outcome->response.ok);
    EXPECT_EQ(outcome->response.body, "hello");
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST(HttpClientWorker, ACancelledRequestNeverCallsBack) {
    LoopbackServer server;
    HttpClient client;
    HttpRequest request;
    request.url = server.Url("/ok");
    auto cancelled = std::make_shared<Outcome>();
    auto later = std::make_shared<Outcome>();
    auto id = client.Send(request, Into(cancelled));
    EXPECT_TRUE(client.Cancel(id));
    EXPECT_FALSE(client.Cancel(id)) << "only once";
    // A second request to the same address shows that the client still works after a cancel, and
    // its arrival gives the cancelled one time to show up wrongly.
    client.Send(request, Into(later));
    ASSERT_TRUE(FramesUntil([&] { return later->arrived; }));
    // A few more frames for a stray completion of the cancelled one.
    for (int i = 0; i < 20; ++i) {
        Platform::Engine::Instance().Frame(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(cancelled->arrived);
    EXPECT_FALSE(client.Cancel(999999));
}

TEST(HttpClientWorker, CallbacksMaySendAndCancelMore) {
    LoopbackServer server;
    HttpClient client;
    HttpRequest request;
    request.url = server.Url("/ok");
    auto second = std::make_shared<Outcome>();
    auto victim = std::make_shared<Outcome>();
    Platform::HttpRequestId victimId = 0;
    // The callback holds request and victimId by reference. It can't run before the frames below,
    // and by then victimId has been assigned.
    client.Send(request, [&](HttpResponse) {
        client.Send(request, Into(second));
        client.Cancel(victimId);
    });
    // A copy is changed, because the callback sends the original request again and needs it to
    // keep pointing at /ok.
    HttpRequest slow = request;
    slow.url = server.Url("/hang");
    victimId = client.Send(slow, Into(victim));
    ASSERT_TRUE(FramesUntil([&] { return second->arrived; }));
    EXPECT_TRUE(second->response.ok);
    EXPECT_FALSE(victim->arrived);
}

TEST(HttpClientWorker, ShutdownDropsRequestsInFlightAndRefusesNewOnes) {
    LoopbackServer server;
    auto client = std::make_unique<HttpClient>();
    HttpRequest request;
    request.url = server.Url("/hang");
    auto inFlight = std::make_shared<Outcome>();
    client->Send(request, Into(inFlight));
    client->Send(request, Into(inFlight));
    // The result is ignored: this only gives both requests up to 3 seconds to reach the server, so
    // that Shutdown finds them in flight.
    FramesUntil([&] { return server.requestCount() >= 2; }, 3.0);
    client->Shutdown();
    EXPECT_EQ(client->pendingCount(), 0u);
    auto refused = std::make_shared<Outcome>();
    // A client that has been shut down still answers a new request, with a Network failure in a
    // later frame, so a caller waiting for its callback isn't left hanging.
    client->Send(request, Into(refused));
    ASSERT_TRUE(FramesUntil([&] { return refused->arrived; }));
    EXPECT_FALSE(refused->response.ok);
    EXPECT_EQ(refused->response.failure, HttpResponse::Failure::Network);
    EXPECT_FALSE(inFlight->arrived);
    // Destroying a client with a request in flight joins its thread; nothing runs on freed memory (the
    // sanitizer build checks).
    auto another = std::make_unique<HttpClient>();
    // The same Outcome serves all three hanging requests, so the single check at the end covers
    // each of them.
    another->Send(request, Into(inFlight));
    another.reset();
    client.reset();
    // One more frame, run after both clients are gone, would bring out any callback left behind in
    // the engine's queue.
    Platform::Engine::Instance().Frame(1.0 / 60.0);
    EXPECT_FALSE(inFlight->arrived);
}

// The mutex lets lines arrive from more than one thread while the test owns the list.
struct Captured {
    std::mutex mutex;
    std::vector<std::string> lines;
};

void Capture(Platform::Log::Level, std::string_view line, void* user) {
    auto* c = static_cast<Captured*>(user);
    std::lock_guard lock(c->mutex);
    // The view is copied into a string, so the stored line doesn't depend on the logger's buffer.
    c->lines.emplace_back(line);
}

TEST(HttpClientLog, LinesNameMethodHostAndStatusButNoSecrets) {
    LoopbackServer server;
    Captured captured;
    // The lowest level used here lets debug lines through as well, so they are searched for
    // secrets too.
    Platform::Log::SetLevel(Platform::Log::Level::Debug);
    Platform::Log::SetSink(Capture, &captured);
    {
        // The client lives in an inner block, so its worker is joined before the sink is removed
        // and the lines are read.
        HttpClient client;
        HttpRequest request;
        request.method = "POST";
        request.url = server.Url("/status/500?apikey=SECRET-QUERY");
        request.headers = {{"access-key", "SECRET-HEADER"}};
        request.body = "SECRET-BODY";
        auto failed = std::make_shared<Outcome>();
        client.Send(request, Into(failed));
        // Only the address changes. The request is still a POST with the secret header and body,
        // so the lines of a successful request are covered as well as those of a failed one.
        request.url = server.Url("/ok?apikey=SECRET-QUERY");
        auto fine = std::make_shared<Outcome>();
        client.Send(request, Into(fine));
        ASSERT_TRUE(FramesUntil([&] { return failed->arrived && fine->arrived; }));
    }
    // The sink points at a local object, so it has to be removed before this test returns.
    Platform::Log::SetSink(nullptr, nullptr);
    Platform::Log::SetLevel(Platform::Log::Level::Info);
    std::lock_guard lock(captured.mutex);
    bool named = false;
    for (const std::string& line : captured.lines) {
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
        // Even the parameter's name must be absent, which means that the query string is left out
        // and not just its value masked.
        EXPECT_EQ(line.find("apikey"), std::string::npos) << line;
        if (line.find("POST 127.0.0.1") != std::string::npos && line.find("500") != std::string::npos)
            named = true;
    }
    EXPECT_TRUE(named) << "the failure names method, host and status";
}

TEST(HttpClientCurrent, InstalledClientReplacesTheCurlOneUntilRemoved) {
    // Taken before Install, because Current() returns the fake afterwards.
    IHttpClient& real = IHttpClient::Current();
    Platform::FakeHttpClient fake;
    IHttpClient::Install(&fake);
    EXPECT_EQ(&IHttpClient::Current(), &fake);
    // The fake is a local object, so it must be uninstalled before it goes out of scope.
    IHttpClient::Install(nullptr);
    EXPECT_EQ(&IHttpClient::Current(), &real);
    EXPECT_NE(dynamic_cast<HttpClient*>(&real), nullptr);
}

}  // namespace
