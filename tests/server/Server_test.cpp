// The services server's endpoints with good and hostile requests.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <fstream>

#include "ServerFixture.h"

namespace ServerTest {
namespace {

// Runs a live server and talks to it over real connections, then compares each answer with what
// the shared store holds afterwards. Every test calls StartServer before it makes a client,
// because there is no port to connect to until then. An httplib result is empty when no answer
// came, so results are asserted before a status or body is read from them. Refusals are checked by
// their exact status, and the store's counts show that refused requests left nothing behind.
TEST_F(ServerFixture, TheLoggingEndpointKeepsValidRecordsAndRefusesTheRest) {
    StartServer();
    auto c = Client();
    EXPECT_EQ(PostRecord(c, LevelRecord(7, "pass", 23)), 200);
    EXPECT_EQ(PostRecord(c, LevelRecord(7, "pass", 23), "wrong-key"), 401);
    EXPECT_EQ(PostRecord(c, LevelRecord(7, "pass", 23), ""), 401);
    EXPECT_EQ(PostRecord(c, "{not json"), 400);
    EXPECT_EQ(PostRecord(c, R"({"clientTime":1,"level":"seven"})"), 400);
    // These 65536 bytes are not JSON either, so 413 instead of 400 shows that the size limit
    // decides before the content does.
    EXPECT_EQ(PostRecord(c, std::string(64 * 1024, 'x')), 413);
    // Posted directly because the message is needed and PostRecord yields only the status. An
    // empty object parses, so it gets past the JSON check and fails on its keys.
    auto r = c.Post(("/?apikey=" + std::string(kApiKey)).c_str(), "{}", "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(nlohmann::json::parse(r->body)["msg"], "record matches none of the known kinds");
    // Seven posts went out and only the first was valid, so a count above one means a refused body
    // was stored.
    EXPECT_EQ(store.CountRecords(), 1);
    // Paths that climb out are refused, plain or encoded; nothing outside the folders is read.
    for (const char* path :
         {"/more_game/icons/../../../etc/passwd.png", "/more_game/icons/%2e%2e%2fsecret.png",
          "/more_game/files/..%2F..%2Fetc%2Fpasswd"}) {
        auto bad = c.Get(path);
        ASSERT_TRUE(bad) << path;
        // 400 sets a refused path apart from one that merely does not exist, which gets the 404
        // below.
        EXPECT_EQ(bad->status, 400) << path;
    }
    auto missing = c.Get("/nothing/here");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

TEST_F(ServerFixture, RemoteConfigurationNeedsTheAccessKeyAndAnEditTakesEffectAtOnce) {
    StartServer();
    auto c = Client();
    const httplib::Headers key = {{"access-key", kAccessKey}};
    auto noKey = c.Get("/api/remote_config.jsp?player_id=p&environment=RELEASED");
    ASSERT_TRUE(noKey);
    EXPECT_EQ(noKey->status, 401);
    // The environment picks the file, as RELEASED.json further down shows, so a value with path
    // parts must be turned away. The key is sent along so that the 401 check cannot be what
    // answers.
    auto badEnv = c.Get("/api/remote_config.jsp?player_id=p&environment=../etc", key);
    ASSERT_TRUE(badEnv);
    EXPECT_EQ(badEnv->status, 400);
    auto first = c.Get("/api/remote_config.jsp?player_id=p&environment=RELEASED", key);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200);
    // ordered_json keeps the keys as the server sent them. The plain json type sorts them, and its
    // first key would say nothing about the order in the body.
    auto j = nlohmann::ordered_json::parse(first->body);
    EXPECT_EQ(j.begin().key(), "code");
    EXPECT_EQ(j["data"]["Rate_indexShow"], 2);
    EXPECT_EQ(j["data"]["Push_Adr_linkIcon"], "https://127.0.0.1:1/more_game/icons/lantern.png");
    // The unnamed stream is closed at the end of this statement, so the whole file is on disk
    // before the next request. A named one could still hold the text in its buffer.
    std::ofstream(dir / "config/remote_config/RELEASED.json") << R"({"Rate_indexShow": 5})";
    auto second = c.Get("/api/remote_config.jsp?player_id=p&environment=RELEASED", key);
    ASSERT_TRUE(second);
    EXPECT_EQ(nlohmann::json::parse(second->body)["data"]["Rate_indexShow"], 5);
    std::ofstream(dir / "config/remote_config/RELEASED.json") << "{broken";
    auto broken = c.Get("/api/remote_config.jsp?player_id=p&environment=RELEASED", key);
    ASSERT_TRUE(broken);
    // Half-written settings give an error instead of the last good values, here the 5 read just
    // before.
    EXPECT_EQ(broken->status, 503);
}

TEST_F(ServerFixture, TheFeedIconsUsersAndEventsAnswer) {
    StartServer();
    auto c = Client();
    auto feed = c.Get("/more_game/files/android.xml");
    ASSERT_TRUE(feed);
    EXPECT_NE(feed->body.find("<icon>https://127.0.0.1:1/more_game/icons/kite.png</icon>"),
              std::string::npos);
    auto icon = c.Get("/more_game/icons/kite.png");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->get_header_value("Content-Type"), "image/png");
    // A PNG starts with one non-text byte and then these three letters, hence the offset of 1.
    EXPECT_EQ(icon->body.substr(1, 3), "PNG");
    const httplib::Headers key = {{"access-key", kAccessKey}};
    const std::string user = R"({"clientTime":1,"request_id":"1abc","player_id":"abc","player_name":"abc",)"
                             R"("version":"1.0","platform":"linux","country":"EN","timezone":"UTC"})";
    auto u = c.Post("/api/user.jsp", key, user, "application/json");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->status, 200);
    c.Post("/api/user.jsp", key, user, "application/json");
    EXPECT_EQ(store.CountUsers(), 1) << "the same player once";
    auto e =
        c.Post("/api/analytics", key, R"({"event":"ad_impression","params":{"value":0.01},"player":"abc"})",
               "application/json");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->status, 200);
    auto badEvent =
        c.Post("/api/analytics", key, R"({"event":"drop table","params":{}})", "application/json");
    ASSERT_TRUE(badEvent);
    EXPECT_EQ(badEvent->status, 400);
    EXPECT_EQ(store.CountEvents("ad_impression"), 1);
}

TEST_F(ServerFixture, AFloodFromOneAddressIsLimited) {
    StartServer(false, 5.0, 20.0);
    auto c = Client();
    int ok = 0, limited = 0;
    for (int i = 0; i < 60; ++i) {
        auto r = c.Get("/health");
        ASSERT_TRUE(r);
        // Each comparison adds 0 or 1. The two counters must make 60 together, so a third kind of
        // status fails the test.
        ok += r->status == 200;
        limited += r->status == 429;
    }
    // A range and not one number, because the loop runs in real time and its speed affects how
    // many requests pass.
    EXPECT_GE(ok, 20);
    EXPECT_LE(ok, 25);
    EXPECT_EQ(ok + limited, 60);
}

TEST_F(ServerFixture, ManyClientsShareCommits) {
    StartServer();
    std::atomic<int> acked{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < 32; ++t)
        clients.emplace_back([this, &acked, t] {
            // One client per thread, so that up to 32 requests are in flight together and there is
            // something to share a commit.
            auto c = Client();
            for (int i = 0; i < 40; ++i) acked += PostRecord(c, LevelRecord(t, "fail", i)) == 200;
        });
    // Joined before the counts are read: the threads add to a local by reference, and all 1280
    // answers must be in.
    for (auto& t : clients) t.join();
    EXPECT_EQ(acked.load(), 32 * 40);
    EXPECT_EQ(store.CountRecords(), 32 * 40);
    EXPECT_EQ(store.committed(), 32 * 40);
    // Fewer syncs than records: commits were shared (each is one fsync of the journal).
    EXPECT_LT(store.batches(), store.committed());
}

TEST_F(ServerFixture, TlsAndTheDashboard) {
    StartServer(true);
    httplib::SSLClient c("127.0.0.1", server->port());
    // The server's own certificate serves as the authority, so verification stays on without the
    // system's trusted list.
    c.set_ca_cert_path((dir / "cert.pem").string().c_str());
    c.enable_server_certificate_verification(true);
    auto r =
        c.Post(("/?apikey=" + std::string(kApiKey)).c_str(), LevelRecord(3, "pass", 12), "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    // A loss on the same level: the page must still say one win for level 3, so a chart that
    // counted every record would show 2.
    c.Post(("/?apikey=" + std::string(kApiKey)).c_str(), LevelRecord(3, "fail", 4), "application/json");
    auto page = c.Get("/dashboard");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("Wins and losses per level"), std::string::npos);
    EXPECT_NE(page->body.find("<svg"), std::string::npos);
    EXPECT_NE(page->body.find("<title>3 wins: 1</title>"), std::string::npos);
    httplib::Client plain("127.0.0.1", server->port());
    // A TLS port may wait for a handshake that plain HTTP never sends; one second keeps that from
    // stalling the test.
    plain.set_connection_timeout(1, 0);
    plain.set_read_timeout(1, 0);
    auto noTls = plain.Get("/health");
    EXPECT_TRUE(!noTls || noTls->status != 200) << "plain HTTP is not served on the TLS port";
}

}  // namespace
}  // namespace ServerTest
