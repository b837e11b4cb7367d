// The telemetry sender against a scripted HTTP client: the start-up GET, the answer handling with bad input,
// the stored copy, and the posts with their headers and lines.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TelemetryFixture.h"
#include "platform/device/DeviceInfo.h"
#include "promo/CC_PushMoreGames.h"
#include "telemetry/LogManager.h"
#include "telemetry/NetRunner.h"

namespace TelemetryTest {
namespace {

using namespace ZephNetWork;
using Failure = Platform::HttpResponse::Failure;

std::string Header(const Platform::HttpRequest& r, const std::string& name) {
    for (const auto& [n, v] : r.headers)
        if (n == name) return v;
    return "<none>";
}

class Sender : public TelemetryFixture {
  protected:
    // The main scene's sender, started; returns the number of OnCallback raised so far through `raised`.
    void StartSender() {
        // Registered before the NetRunner exists, so that a callback raised by the very first
        // answer is counted.
        callbackId = NetManager::AddOnCallback([this] { ++raised; });
        Platform::GameObject::Create("NetRunner")->AddComponent<NetRunner>();
        // Three frames are enough for the component to start, send its GET and receive the
        // scripted answer, so tests can check the results right after this call.
        Frames(3);
    }
    void TearDown() override {
        // The callback captures this test object, so it has to go while the object still lives.
        NetManager::RemoveOnCallback(callbackId);
        TelemetryFixture::TearDown();
    }
    std::string ConfigUrl() const {
        return std::string(kRemote) + "/api/remote_config.jsp?player_id=" + Platform::DeviceInfo::DeviceId() +
               "&environment=RELEASED";
    }
    int raised = 0;
    int callbackId = 0;
};

TEST_F(Sender, StartAsksForTheConfigurationOnceWithTheAccessKeyAndLogsNoKey) {
    http.RespondOk(kRemote, R"({"code":"0","msg":"ok","data":{"Rate_indexShow":5}})");
    StartSender();
    ASSERT_EQ(http.sent().size(), 1u);
    const Platform::HttpRequest& get = http.sent()[0].request;
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.url, ConfigUrl()) << "no &key= part for an empty key";
    EXPECT_EQ(get.totalTimeoutMs, 5000);
    EXPECT_EQ(Header(get, "access-key"), "0f8fad5b-d9cb-469f-a165-70867728950e");
    // The loggingAddresses setting holds "application id=address", and the address has an '=' of
    // its own. Getting all of kLogging back shows that the second '=' does not cut it short.
    EXPECT_EQ(NetManager::Instance().uri, kLogging);
    EXPECT_EQ(NetManager::Instance().platform, "linux");
    EXPECT_EQ(LogCount("Start Connect With: https://logs.test:8443/?apikey=***"), 1);
    // An answer that sets only Rate_indexShow keeps every other default and stores the whole record.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(RemoteConfigManager::Config().data.Rate_indexShow, 5);
    EXPECT_EQ(RemoteConfigManager::Config().data.Rate_levelStartShow, 3);
    EXPECT_FLOAT_EQ(RemoteConfigManager::Config().data.RefreshRateNativeAd, 10.0f);
    const auto stored = nlohmann::json::parse(Platform::Prefs::GetString("sc_remote_config"));
    EXPECT_EQ(stored["data"]["Rate_indexShow"], 5);
    // Only one value came in the answer, yet the stored data has all 29 entries. A value added to
    // the stored data changes this count.
    EXPECT_EQ(stored["data"].size(), 29u);
    // Searches for just the first part of each key, so a line that masks only the end of a key
    // fails too.
    for (const auto& [level, line] : lines) {
        EXPECT_EQ(line.find("Ab12Cd34Ef56"), std::string::npos) << line;
        EXPECT_EQ(line.find("0f8fad5b-d9cb"), std::string::npos) << line;
    }
}

TEST_F(Sender, BadAnswersKeepTheStoredConfigurationWithAtMostOneWarning) {
    struct Case {
        const char* what;
        Platform::HttpResponse answer;
    };
    auto ok = [](std::string body) {
        Platform::HttpResponse r;
        r.ok = true;
        r.status = 200;
        r.body = std::move(body);
        return r;
    };
    // Leaves `ok` at its default and sets the failure kind, so a case can pair a failure with any
    // status, as the huge body does with 200.
    auto failed = [](Failure f, int status, std::string body = "") {
        Platform::HttpResponse r;
        r.failure = f;
        r.status = status;
        r.error = "scripted";
        r.body = std::move(body);
        return r;
    };
    std::string deep = R"({"data":)";
    // 100,000 arrays are opened and none is closed. The text is invalid, and a parser that calls
    // itself for each level would need as many nested calls to find that out.
    for (int i = 0; i < 100000; ++i) deep += "[";
    // The body of the 500 case is a valid configuration with the value 9, so code that ignored the
    // status would show 9 in place of 7.
    const std::vector<Case> cases = {
        {"status 500", failed(Failure::HttpStatus, 500, R"({"data":{"Rate_indexShow":9}})")},
        {"empty body", ok("")},
        {"no data", ok(R"({"code":"0","msg":"no values"})")},
        {"data not an object", ok(R"({"code":"0","data":[1,2]})")},
        {"not JSON", ok("<html>data</html>")},
        {"deeply nested", ok(deep)},
        {"huge body", failed(Failure::TooLarge, 200)},
        {"after 5 s", failed(Failure::Timeout, 0)},
        {"no answer", failed(Failure::Network, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases run inside one test, so the world is rebuilt by hand for each. SetUp puts back
        // the settings and the log sink that a reset world needs.
        ResetWorld();
        Platform::IHttpClient::Install(&http);
        SetUp();
        http.ClearSent();
        // Warnings() counts over the captured lines, so those of the previous case must go or the
        // limit of one would be exceeded.
        lines.clear();
        raised = 0;
        RemoteConfigData previous;
        // 7 differs both from the default 2 and from the 9 in the 500 answer, so the checks below
        // can tell kept, reset and wrongly accepted values apart.
        previous.data.Rate_indexShow = 7;
        RemoteConfigManager::SetConfig(previous);
        http.Respond(kRemote, c.answer);
        StartSender();
        EXPECT_EQ(raised, 0);
        EXPECT_EQ(RemoteConfigManager::Config().data.Rate_indexShow, 7);
        // Drops the copy in memory, so the next Config() has to read the preference store. This
        // shows that the bad answer did not overwrite the stored text either.
        RemoteConfigManager::Forget();
        EXPECT_EQ(RemoteConfigManager::Config().data.Rate_indexShow, 7) << "the stored copy";
        EXPECT_LE(Warnings(), 1);
        // StartSender registers a new callback in each round and overwrites callbackId. Without
        // this removal the earlier ones could no longer be removed by their id.
        NetManager::RemoveOnCallback(callbackId);
    }
}

TEST_F(Sender, WrongTypesInDataKeepThoseDefaultsAndAFractionIsDropped) {
    http.RespondOk(kRemote, R"({"code":200,"data":{"Rate_indexShow":"five","Push_indexShow":4.9,)"
                            R"("Push_Adr_isOpenShow":1,"Rate_levelStartShow":1e30,"Unknown":3}})");
    StartSender();
    const DataRemote& d = RemoteConfigManager::Config().data;
    // Each value is judged on its own: the text "five" leaves the default 2, while 4.9 beside it
    // is accepted and cut to 4.
    EXPECT_EQ(d.Rate_indexShow, 2);
    EXPECT_EQ(d.Push_indexShow, 4);
    // The number 1 is not taken as true; a flag needs a JSON boolean.
    EXPECT_FALSE(d.Push_Adr_isOpenShow);
    // 1e30 is a number but does not fit an int, so it is treated like a wrong type and the default
    // 3 stays.
    EXPECT_EQ(d.Rate_levelStartShow, 3);
    // The answer has 200 as a number where a text is expected. The code stays empty, but the data
    // beside it is still used.
    EXPECT_EQ(RemoteConfigManager::Config().code, "");
}

TEST_F(Sender, FirstStartWithoutNetworkServesTheDefaultsAndStoresThem) {
    http.RespondFailure(kRemote, Failure::Network);
    StartSender();
    // Must come before the first Config() call. The failed request stores nothing; it is reading
    // the configuration below that writes the defaults to the store.
    EXPECT_FALSE(Platform::Prefs::HasKey("sc_remote_config"));
    EXPECT_EQ(RemoteConfigManager::Config().data.Push_levelStartShow, 2);
    EXPECT_EQ(Platform::Prefs::GetString("sc_remote_config"), RemoteConfigData{}.ToJson());
    EXPECT_EQ(LogCount("failed remote callback: "), 1);
    EXPECT_EQ(Warnings(), 1);
    // A stored text that does not parse gives the defaults.
    Platform::Prefs::SetString("sc_remote_config", "{broken");
    // Without this the values in memory would be served and the broken text never read.
    RemoteConfigManager::Forget();
    EXPECT_EQ(RemoteConfigManager::Config().data.Rate_indexShow, 2);
}

// A game with no services configured (a plain offline run) says so in its one line per request, with
// no empty address before it.
TEST_F(Sender, WithNoServiceAddressTheWarningSaysSo) {
    // Replaces the address set by the fixture, and has to happen before the sender starts and
    // makes its request.
    Platform::Settings::Set("remoteServiceUrl", "");
    StartSender();
    EXPECT_EQ(Warnings(), 1);
    std::string warning;
    // Keeps the last line at warning level or above, which is the only one once the count above
    // holds.
    for (const auto& [level, l] : lines)
        if (level >= Platform::Log::Level::Warn) warning = l;
    EXPECT_EQ(warning, "no services address is set");
    EXPECT_EQ(RemoteConfigManager::Config().data.Push_levelStartShow, 2) << "defaults kept";
}

TEST_F(Sender, PostsCarryTheRecordAndTheirOutcomeLines) {
    http.RespondOk(kRemote, "{}");
    http.Respond(kLogging, [] {
        Platform::HttpResponse r;
        r.failure = Failure::HttpStatus;
        r.status = 500;
        r.body = "server trouble";
        return r;
    }());
    StartSender();
    // Removes the start-up GET and its lines, so that sent()[0] is the post and the counts below
    // belong to it alone.
    http.ClearSent();
    lines.clear();
    LogManager::LogLevel(7, LevelDifficulty::Normal, 23, PassLevelStatus::Pass, "storyMode");
    ASSERT_EQ(http.sent().size(), 1u);
    const Platform::HttpRequest& post = http.sent()[0].request;
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.url, kLogging);
    EXPECT_TRUE(post.chunked);
    EXPECT_EQ(Header(post, "Accept"), "text/json");
    EXPECT_EQ(Header(post, "Content-Type"), "application/json");
    // The access key goes with requests to the services address, not with the logging posts.
    EXPECT_EQ(Header(post, "access-key"), "<none>");
    const auto body = nlohmann::json::parse(post.body);
    EXPECT_EQ(body["status"], "pass");
    EXPECT_EQ(body["platform"], "linux") << "facts after the sender started";
    EXPECT_EQ(LogCount("<color=#0092cc>CSLevelLog</color>"), 1);
    Frames(2);
    // A 500 to a post counts as an answer: a line with the body, no warning about it.
    EXPECT_EQ(LogCount("Response-Send: server trouble "), 1);
    // Sending a record writes three lines at warning level or above. The 500 adds none, so the
    // count stays at 3.
    EXPECT_EQ(Warnings(), 3) << "the three lines of the post itself";

    http.RespondFailure(kLogging, Failure::Network);
    lines.clear();
    LogManager::LogAds(AdsType::RewardedVideo, "here", 1);
    Frames(2);
    // The three lines of the post plus one for the network failure; the line counted below starts
    // its message with the masked address.
    EXPECT_EQ(Warnings(), 4);
    EXPECT_EQ(LogCount("https://logs.test:8443/?apikey=***: "), 1);
    EXPECT_EQ(http.pendingCount(), 0u) << "nothing is retried";
}

TEST_F(Sender, TheUserRecordGoesToTheUserAddressWithTheAccessKey) {
    http.RespondOk(kRemote, "{}");
    StartSender();
    http.ClearSent();
    // Called directly, since no record of this kind is sent by the start-up in StartSender.
    NetManager::Instance().SendNotifyUser();
    ASSERT_EQ(http.sent().size(), 1u);
    const Platform::HttpRequest& post = http.sent()[0].request;
    EXPECT_EQ(post.url, std::string(kRemote) + "/api/user.jsp");
    EXPECT_EQ(Header(post, "access-key"), "0f8fad5b-d9cb-469f-a165-70867728950e");
    const auto body = nlohmann::json::parse(post.body);
    const std::string id = Platform::DeviceInfo::DeviceId();
    EXPECT_EQ(body["player_id"], id);
    // The request id ends with the device id, so only its last id.size() characters are compared.
    // A request id shorter than that would make the subtraction wrap and substr throw.
    EXPECT_EQ(body["request_id"].get<std::string>().substr(body["request_id"].get<std::string>().size() -
                                                           id.size()),
              id);
}

TEST_F(Sender, TheRemoteUpdateGivesThePushedGame) {
    http.RespondOk(kRemote, R"({"data":{"Push_Adr_linkGame":"https://store.test/details?id=com.sister.one",)"
                            R"("Push_Adr_nameGame":"Sister One","Push_Adr_isOpenShow":true}})");
    // Created before the sender starts, so that it is already there when the configuration
    // arrives.
    Platform::GameObject::Create("Promo")->AddComponent<Assets::Larkspan::Script::CC_PushMoreGames>();
    StartSender();
    auto* promo = Assets::Larkspan::Script::CC_PushMoreGames::current;
    ASSERT_NE(promo, nullptr);
    // The package is the value of the id parameter in the store link, not the link itself.
    EXPECT_EQ(promo->packagePush, "com.sister.one");
    EXPECT_EQ(promo->nameGame, "Sister One");
    EXPECT_TRUE(promo->isPush);
    EXPECT_FALSE(promo->CheckDownloadedGame());
    // Writes 1 under "pushDownloaded_" plus the package, so the mark belongs to this one game and
    // another pushed game starts without it.
    promo->OnDownloadedGame();
    EXPECT_TRUE(promo->CheckDownloadedGame());
    EXPECT_EQ(Platform::Prefs::GetInt("pushDownloaded_com.sister.one"), 1);
}

}  // namespace
}  // namespace TelemetryTest
