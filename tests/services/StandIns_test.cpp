// The analytics and attribution stand-ins: one JSON line per event in the data folder, names checked, and
// the services' default telemetry writing through them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "ServicesFixture.h"

using namespace ServicesTest;

namespace {

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class StandIns : public ServicesFixture {
  protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // Process id and test name together keep test processes running at the same time out of
        // each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("longarm_services_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Platform::Analytics::OpenDataDir(dir.string());
        // Analytics gets the folder without a closing slash and attribution with one. Both files
        // are then looked for directly in dir, so either form has to work.
        Platform::Attribution::OpenDataDir(dir.string() + "/");
    }
    void TearDown() override {
        ServicesFixture::TearDown();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(StandIns, AnalyticsWritesOneJsonLinePerEventWhileCollectionIsOn) {
    // Collection is still off after the reset. The refused event must leave no line either, which
    // is why two lines are expected below and not three.
    EXPECT_FALSE(Platform::Analytics::LogEvent("dropped_while_off"));
    Platform::Analytics::SetCollectionEnabled(true);
    EXPECT_TRUE(Platform::Analytics::LogEvent("reward_show_1"));
    // The quotes must come out escaped, and NaN, for which JSON has no number, is expected as 0.0.
    EXPECT_TRUE(Platform::Analytics::LogEvent(
        "ad_impression", {{"ad_source", std::string("Net \"q\"")}, {"value", 0.25}, {"bad", std::nan("")}}));
    const auto lines = ReadLines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines, Platform::Analytics::RecentEvents());
    const auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["event"], "reward_show_1");
    EXPECT_FALSE(first.contains("params"));
    EXPECT_GT(first["time"].get<long long>(), 1600000000000LL);
    // ordered_json keeps the order of the file, so the dump also checks that parameters stay in
    // the order given; plain json would sort "bad" before "value".
    const auto second = nlohmann::ordered_json::parse(lines[1]);
    EXPECT_EQ(second["params"].dump(), R"({"ad_source":"Net \"q\"","value":0.25,"bad":0.0})");
}

TEST_F(StandIns, AnalyticsRefusesBadNamesAndCutsLongTexts) {
    Platform::Analytics::SetCollectionEnabled(true);
    struct Case {
        std::string name;
        bool ok;
    } cases[] = {
        {"a", true},           {"level_2", true}, {std::string(40, 'x'), true}, {"", false},
        {"2level", false},     {"_x", false},     {"has space", false},         {std::string(41, 'x'), false},
        {"caf\xc3\xa9", false}};
    // The same text is tried as an event name and as a parameter name. One bad parameter name
    // refuses the whole event, and 40 characters pass where 41 do not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Platform::Analytics::LogEvent(c.name), c.ok);
        EXPECT_EQ(Platform::Analytics::LogEvent("ok", {{c.name, 1.0}}), c.ok);
    }
    // 60 two-byte letters: cut to at most 100 bytes at a letter boundary.
    std::string longText;
    for (int i = 0; i < 60; ++i) longText += "\xc3\xa9";
    ASSERT_TRUE(Platform::Analytics::LogEvent("long", {{"text", longText}}));
    const auto last = nlohmann::json::parse(Platform::Analytics::RecentEvents().back());
    // The text has 120 bytes, and 100 of them are exactly 50 letters, so a plain substr gives the
    // whole-letter cut here.
    EXPECT_EQ(last["params"]["text"].get<std::string>(), longText.substr(0, 100));
}

TEST_F(StandIns, AttributionRecordsNamedEventsInItsFile) {
    EXPECT_TRUE(Platform::Attribution::TrackEvent("af_rv_1"));
    EXPECT_FALSE(Platform::Attribution::TrackEvent(""));
    EXPECT_FALSE(Platform::Attribution::TrackEvent("two words"));
    EXPECT_FALSE(Platform::Attribution::TrackEvent(std::string(65, 'a')));
    // The three refused names leave nothing behind, neither in memory nor, as the line count below
    // shows, in the file.
    EXPECT_EQ(Platform::Attribution::RecordedEvents(), (std::vector<std::string>{"af_rv_1"}));
    const auto lines = ReadLines(dir / "attribution.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "af_rv_1");
}

TEST_F(StandIns, AnUnwritableDataFolderKeepsEventsInMemoryWithOneWarning) {
    // Neither of these two folders exists, so appending fails while LogEvent still answers true.
    Platform::Analytics::OpenDataDir((dir / "missing" / "deeper").string());
    Platform::Analytics::SetCollectionEnabled(true);
    EXPECT_TRUE(Platform::Analytics::LogEvent("one"));
    EXPECT_TRUE(Platform::Analytics::LogEvent("two"));
    EXPECT_EQ(Platform::Analytics::RecentEvents().size(), 2u);
    EXPECT_EQ(LogCount("cannot append to analytics.jsonl"), 1);
}

TEST_F(StandIns, TheDefaultTelemetryWritesTheServicesEventsThroughTheStandIns) {
    // Takes out the recorder installed by the base set-up, so that the default telemetry answers
    // and the events reach the files.
    ServicesTelemetry::Install(nullptr);
    StartServicesReady();
    Platform::Analytics::SetCollectionEnabled(true);  // what the analytics module does once it is ready
    Answers a;
    CC_Interface::current->ShowRewardAds("Reward_PanelGameplay_Hint", 7, a.Callback());
    // A fatal failure inside Watch would only leave Watch itself; this wrapper ends the test too.
    // Watch(false) runs 5.2 s of frames, just past the 5 s video, before it taps close.
    ASSERT_NO_FATAL_FAILURE(Watch(false));
    // One element means that the callback ran exactly once, with the reward granted.
    EXPECT_EQ(a.got, (std::vector<bool>{true}));
    std::vector<std::string> events;
    for (const auto& line : ReadLines(dir / "analytics.jsonl"))
        events.push_back(nlohmann::json::parse(line)["event"].get<std::string>());
    EXPECT_EQ(events,
              (std::vector<std::string>{"reward_show_1", "ad_impression", "ad_impression_mediation"}));
    EXPECT_EQ(Platform::Attribution::RecordedEvents(), (std::vector<std::string>{"af_rv_1"}));
    // The advertising record goes to the logging sender, written as JSON.
    EXPECT_EQ(LogCount("<color=#0092cc>CSAdLog</color>"), 1);
    // The place and level handed to ShowRewardAds must reach the record unchanged.
    EXPECT_EQ(LogCount(R"("sessionId":"","type":"RewardedVideo","adId":"","adSource":"","adName":"",)"
                       R"("adWhere":"Reward_PanelGameplay_Hint","level":7,)"),
              1);
}
